// The sample run of the suite (what `make run` starts) in a real terminal
// under tmux, as a person would use it: the run script makes the sample
// data directory and the sample master password, startzn and ZN bring up
// the site menu, CHIEF logs on with the sample password, KINREC starts
// from its item on the sample practice and comes back, and the suite ends
// with the terminal as it was.
#include <regex>

#include "tests/apps/menu/zn_fixture.h"
#include "tests/support/sample_run.h"

namespace zn_test {
namespace {

class SampleRunTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(place_.make("qk_zn_sample", ZN_PROGRAM));
        dir_ = place_.dir;
        pane_ = std::make_unique<terminal_pane>(dir_);
    }
    void TearDown() override {
        pane_.reset();
        if (!HasFailure()) place_.remove();
    }
    // Starts the run script; true once the site menu shows.
    bool start() {
        return pane_->start("qk_zn_sample", place_.command(QK_SOURCE_DIR, QK_BINARY_DIR)) && pane_->until("Main Menu");
    }
    int blocks() const { return blocks_left(dir_ + "/run"); }
    sample_run_dir place_;
    std::string dir_;
    std::unique_ptr<terminal_pane> pane_;
};

TEST_F(SampleRunTerminal, TheSuiteStartsOnTheSampleAndKinrecComesBackToTheMenu) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    terminal_pane& pane = *pane_;
    ASSERT_TRUE(start()) << pane.capture() << pane.stderr_text();
    EXPECT_NE(pane.capture().find("Family Members"), std::string::npos) << pane.capture();
    EXPECT_TRUE(exists(dir_ + "/data/OFFICE.MEN"));
    struct stat st {};
    ASSERT_EQ(::stat((dir_ + "/bin/ZN.CFG").c_str(), &st), 0) << "the sample master password is set";
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    // CHIEF with the sample password is level 9: Alt-U offers the choice.
    pane.keys("M-l");
    EXPECT_TRUE(pane.until("Security Logon (Esc-Abort)")) << pane.capture();
    pane.type("CHIEF");
    pane.keys("Enter");
    pane.type("CHANGEME");
    pane.keys("Enter");
    pane.keys("M-u");
    EXPECT_TRUE(pane.until("2-Update Master")) << pane.capture();
    pane.keys("Escape");
    EXPECT_TRUE(pane.gone("2-Update Master")) << pane.capture();
    // Family Members: KINREC lists the sample's family members (a name,
    // then a birth date), then back to the menu.
    pane.keys("Enter");
    EXPECT_TRUE(pane.until("First Name            Birth Date")) << pane.capture();
    const std::regex member_row("║\\S.{20} \\d\\d/\\d\\d/\\d\\d");
    const auto listed = [&] { return std::regex_search(pane.capture(), member_row); };
    EXPECT_TRUE(wait_until(listed, 400, std::chrono::milliseconds(25))) << pane.capture();
    for (const char* file : {"DR1.DAT", "KINREC1.DAT", "PATIEN1.DAT", "PATIEN2.DAT"}) {
        EXPECT_TRUE(exists(dir_ + "/data/" + file)) << file << ": the sample is a whole practice";
    }
    EXPECT_EQ(blocks(), 1);
    pane.keys("M-x");
    EXPECT_TRUE(pane.until("Quit Database")) << pane.capture();
    pane.keys("Enter");
    EXPECT_TRUE(pane.until("Main Menu")) << pane.capture();
    pane.keys("Escape");
    EXPECT_TRUE(pane.until("Quit Program")) << pane.capture();
    pane.keys("Enter");
    EXPECT_TRUE(pane.ended()) << pane.capture();
    EXPECT_EQ(pane.rc(), "0\n") << pane.stderr_text();
    EXPECT_EQ(pane.modes("after"), pane.modes("before"));
    EXPECT_EQ(blocks(), 0);
}

} // namespace
} // namespace zn_test
