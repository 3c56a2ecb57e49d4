// The sample file set: made once with its family members, sound by the
// engine's checker, and left alone when the directory holds one already.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/kinrec_data/test_support.h"

namespace {

class SampleData : public ScratchDirTest {
protected:
    int make() { return std::system((std::string(KINREC_SAMPLE) + " " + root + " >/dev/null").c_str()); }
};

TEST_F(SampleData, MakesASoundFileSetOnceAndLeavesItAfterwards) {
    ASSERT_EQ(make(), 0);
    // Eight family members: more than the six rows of the screen.
    EXPECT_EQ(std::filesystem::file_size(root + "/KINREC1.DAT"), 9u * 32);
    expect_sound_file_set(root, 8);

    const std::string data = file_bytes(root + "/KINREC1.DAT"), index = file_bytes(root + "/KINREC1.K1");
    ASSERT_EQ(make(), 0);
    EXPECT_EQ(file_bytes(root + "/KINREC1.DAT"), data);
    EXPECT_EQ(file_bytes(root + "/KINREC1.K1"), index);
}

}  // namespace
