// The sample run of the suite (what `make run` starts) in a real terminal
// under tmux, as a person would use it: the run script makes the sample
// data directory and the sample master password, startzn and ZN bring up
// the site menu, CHIEF logs on with the sample password, KINREC starts
// from its item on the sample and comes back, and the suite ends with the
// terminal as it was.
#include <dirent.h>
#include <sys/stat.h>

#include "tests/apps/menu/zn_fixture.h"

namespace zn_test {
namespace {

class SampleRunTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/qk_zn_sample.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        for (const char* sub : {"/bin", "/data", "/run"}) ::mkdir((dir_ + sub).c_str(), 0700);
        // A copy of ZN, so that the sample password goes into a settings
        // file of the test's own.
        ASSERT_EQ(std::system(("cp '" + std::string(ZN_PROGRAM) + "' '" + dir_ + "/bin/zn'").c_str()), 0);
    }
    void TearDown() override {
        if (started_) tmux("kill-server");
        if (!HasFailure()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    int tmux(const std::string& args) { return tmux_command(session_, args); }
    std::string capture() { return tmux_capture(session_, dir_ + "/pane"); }
    bool until(const std::string& text) {
        return wait_until([&] { return capture().find(text) != std::string::npos; }, 400,
                          std::chrono::milliseconds(25));
    }
    bool gone(const std::string& text) {
        return wait_until([&] { return capture().find(text) == std::string::npos; }, 400,
                          std::chrono::milliseconds(25));
    }
    bool ended() {
        return wait_until([&] { return !read_file(dir_ + "/stty.after").empty(); }, 400,
                          std::chrono::milliseconds(25));
    }
    void keys(const std::string& keys) { tmux("send-keys -t " + session_ + " " + keys); }
    void type(const std::string& text) { tmux("send-keys -l -t " + session_ + " '" + text + "'"); }
    int blocks_left() const {
        int n = 0;
        if (DIR* d = opendir((dir_ + "/run/qkgv").c_str())) {
            while (dirent* e = readdir(d)) n += std::strncmp(e->d_name, "gv-", 3) == 0;
            closedir(d);
        }
        return n;
    }
    // Starts the run script in a pane of 80 by 25; true once the site
    // menu shows.
    bool start() {
        session_ = "qk_zn_sample_" + std::to_string(getpid());
        std::string script = "stty -a > '" + dir_ + "/stty.before'\ncd '" + dir_ + "'\n";
        script += "XDG_RUNTIME_DIR='" + dir_ + "/run' ZN_PROGRAM='" + dir_ + "/bin/zn' QK_ESC_DELAY=300 sh '" +
                  QK_SOURCE_DIR + "/apps/menu/data/run-sample.sh' '" + QK_BINARY_DIR + "' '" + dir_ +
                  "/data' 2> '" + dir_ + "/stderr'\n";
        script += "echo $? > '" + dir_ + "/rc'\nstty -a > '" + dir_ + "/stty.after'\nsleep 30\n";
        write_file(dir_ + "/run.sh", script);
        started_ = tmux("-f /dev/null new-session -d -s " + session_ + " -x 80 -y 25 'sh " + dir_ + "/run.sh'") == 0;
        return started_ && until("Main Menu");
    }
    std::string dir_, session_;
    bool started_ = false;
};

TEST_F(SampleRunTerminal, TheSuiteStartsOnTheSampleAndKinrecComesBackToTheMenu) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(start()) << capture() << read_file(dir_ + "/stderr");
    EXPECT_TRUE(capture().find("Family Members") != std::string::npos) << capture();
    EXPECT_TRUE(exists(dir_ + "/data/OFFICE.MEN"));
    struct stat st {};
    ASSERT_EQ(::stat((dir_ + "/bin/ZN.CFG").c_str(), &st), 0) << "the sample master password is set";
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    // CHIEF with the sample password is level 9: Alt-U offers the choice.
    keys("M-l");
    EXPECT_TRUE(until("Security Logon (Esc-Abort)")) << capture();
    type("CHIEF");
    keys("Enter");
    type("CHANGEME");
    keys("Enter");
    keys("M-u");
    EXPECT_TRUE(until("2-Update Master")) << capture();
    keys("Escape");
    EXPECT_TRUE(gone("2-Update Master")) << capture();
    // Family Members: KINREC on the sample, then back to the menu.
    keys("Enter");
    EXPECT_TRUE(until("Daniel")) << capture();
    EXPECT_EQ(blocks_left(), 1);
    keys("M-x");
    EXPECT_TRUE(until("Quit Database")) << capture();
    keys("Enter");
    EXPECT_TRUE(until("Main Menu")) << capture();
    keys("Escape");
    EXPECT_TRUE(until("Quit Program")) << capture();
    keys("Enter");
    EXPECT_TRUE(ended()) << capture();
    EXPECT_EQ(read_file(dir_ + "/rc"), "0\n") << read_file(dir_ + "/stderr");
    EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"));
    EXPECT_EQ(blocks_left(), 0);
}

} // namespace
} // namespace zn_test
