// The sample file set: made once with its family members, sound by the
// engine's checker, and left alone when the directory holds one already.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/file_check.h"
#include "platform/dos_path.h"
#include "tests/kinrec_data/file_bytes.h"

namespace {

class SampleData : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qk-sample-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        dos_path_reset(("C=/;D=" + root).c_str());
    }
    void TearDown() override {
        dos_path_reset(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    int make() { return std::system((std::string(KINREC_SAMPLE) + " " + root + " >/dev/null").c_str()); }
    std::string root;
};

TEST_F(SampleData, MakesASoundFileSetOnceAndLeavesItAfterwards) {
    ASSERT_EQ(make(), 0);
    // Eight family members: more than the six rows of the screen.
    EXPECT_EQ(std::filesystem::file_size(root + "/KINREC1.DAT"), 9u * 32);
    const chk_report report = chk_check_files("D:\\KINREC1.DAT", 32, {{"D:\\KINREC1.K1", 20, false, 11}});
    for (const chk_problem& p : report.problems) ADD_FAILURE() << chk_kind_name(p.kind) << ": " << p.text;
    EXPECT_EQ(report.live, 8);
    ASSERT_EQ(report.indexes.size(), 1u);
    EXPECT_EQ(report.indexes[0].keys, 8);

    const std::string data = file_bytes(root + "/KINREC1.DAT"), index = file_bytes(root + "/KINREC1.K1");
    ASSERT_EQ(make(), 0);
    EXPECT_EQ(file_bytes(root + "/KINREC1.DAT"), data);
    EXPECT_EQ(file_bytes(root + "/KINREC1.K1"), index);
}

}  // namespace
