// The key-echo program run whole: headless with a key script, and in a real
// terminal under tmux, where it must leave the terminal as it found it when
// it is killed with SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "tests/support/process_helpers.h"

namespace {

using namespace test_support;

class Run : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/qk_e2e.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override {
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    // Runs the program headless with the script and extra settings; returns
    // its exit code.
    int run_headless(const std::string& script, const std::vector<std::string>& settings = {}) {
        write_file(dir_ + "/keys", script);
        std::vector<std::string> env = headless_env(dir_);
        env.insert(env.end(), settings.begin(), settings.end());
        return run_program({{QK_KEY_ECHO}, env, "", dir_ + "/stderr", ""});
    }

    std::string dir_;
};

TEST_F(Run, HeadlessScriptDumpsAndEndsWithCode3) {
    const int rc = run_headless("ab<F1><Ctrl-Enter>\n<Dump keys><F3><Wait 2000>x<F2><Shift-Tab>");
    EXPECT_EQ(rc, 3);
    const std::vector<std::string> keys = lines_of(read_file(dir_ + "/keys.txt"));
    ASSERT_EQ(keys.size(), 25u);
    EXPECT_EQ(keys[0], "╔═════════════════════════════ Key codes ══════════════════════════════════════╗");
    EXPECT_EQ(keys[2], "║  key  97 plain                                                               ║");
    EXPECT_EQ(keys[4], "║  key 187 extended                                                            ║");
    EXPECT_EQ(keys[5], "║  key  10 plain                                                               ║");
    EXPECT_EQ(keys[6], "║                                                                              ║")
        << "the dump comes when the program asks for the key after Ctrl-Enter";
    const std::vector<std::string> final_text = lines_of(read_file(dir_ + "/final.txt"));
    ASSERT_EQ(final_text.size(), 25u);
    EXPECT_NE(final_text[1].find("got 120 at 10:00:02"), std::string::npos)
        << "the key after <Wait 2000> ends the 4-second wait at 2 s of virtual time";
    EXPECT_NE(final_text[8].find("key 143 extended"), std::string::npos);
    const std::vector<std::string> attr = lines_of(read_file(dir_ + "/final.attr"));
    ASSERT_EQ(attr.size(), 25u);
    EXPECT_EQ(attr[0].size(), 160u);
    EXPECT_EQ(attr[0].substr(0, 4), "1F1F");
    EXPECT_EQ(attr[0].substr(60, 4), "1E1E") << "the title";
    EXPECT_EQ(read_file(dir_ + "/tones"), "897 500\n");
}

TEST_F(Run, EscEndsNormallyWithoutAFinalDump) {
    EXPECT_EQ(run_headless("<Esc>"), 0);
    EXPECT_FALSE(std::ifstream(dir_ + "/final.txt").good());
}

TEST_F(Run, RowsSetting) {
    EXPECT_EQ(run_headless("", {"QK_ROWS=50"}), 3);
    EXPECT_EQ(lines_of(read_file(dir_ + "/final.txt")).size(), 50u);
    EXPECT_EQ(run_headless("", {"QK_ROWS=51"}), 2);
    EXPECT_NE(read_file(dir_ + "/stderr").find("QK_ROWS=51"), std::string::npos);
}

TEST_F(Run, ABadScriptIsRefusedWithTheLine) {
    EXPECT_EQ(run_headless("ab\n<Bogus>"), 2);
    EXPECT_NE(read_file(dir_ + "/stderr").find("line 2: unknown token <Bogus>"), std::string::npos);
}

// tmux: a real terminal.
class Tmux : public Run {
protected:
    void SetUp() override {
        Run::SetUp();
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
        session_ = "qk_e2e_" + std::to_string(getpid());
    }
    void TearDown() override {
        if (!session_.empty()) {
            tmux("kill-session -t " + session_ + " 2>/dev/null");
        }
        Run::TearDown();
    }
    int tmux(const std::string& args) { return tmux_command(session_, args); }
    std::string capture() { return tmux_capture(session_, dir_ + "/pane"); }
    // Waits until the pane shows the text (or about 5 s pass).
    bool wait_for(const std::string& text) {
        return wait_until([&] { return capture().find(text) != std::string::npos; });
    }
    bool wait_for_file(const std::string& path) {
        return wait_until([&] { return !read_file(path).empty(); });
    }
    // Starts a shell in a terminal of the size that runs the program in the
    // background (so the test knows its pid), then records how it ended and
    // the terminal's settings.
    void start(int columns, int rows) {
        const std::string script = dir_ + "/run.sh";
        // A loaded machine may hand a key's escape sequence over in pieces:
        // the ESC delay is made generous so that they still make one key.
        write_file(script, "stty -a > '" + dir_ + "/stty.before'\nQK_ESC_DELAY=300 '" + std::string(QK_KEY_ECHO) +
                               "' 2> '" + dir_ + "/stderr' & echo $! > '" + dir_ + "/pid'\nwait $!\necho $? > '" +
                               dir_ + "/rc'\nstty -a > '" + dir_ + "/stty.after'\nsleep 30\n");
        ASSERT_EQ(tmux("-f /dev/null new-session -d -s " + session_ + " -x " + std::to_string(columns) + " -y " +
                       std::to_string(rows) + " 'sh " + script + "'"),
                  0);
    }
    std::string session_;
};

TEST_F(Tmux, KeysScreenAndRestorationAfterSigterm) {
    start(100, 30);
    ASSERT_TRUE(wait_for("Key codes")) << capture();
    tmux("send-keys -t " + session_ + " a F1 C-j BTab");
    ASSERT_TRUE(wait_for("key 143 extended")) << capture();
    const std::string pane = capture();
    EXPECT_NE(pane.find("key  97 plain"), std::string::npos);
    EXPECT_NE(pane.find("key 187 extended"), std::string::npos);
    EXPECT_NE(pane.find("key  10 plain"), std::string::npos);
    EXPECT_NE(pane.find("╚"), std::string::npos) << "code page 437 drawn as UTF-8";
    tmux("send-keys -t " + session_ + " M-x Escape");
    ASSERT_TRUE(wait_for("key 173 extended")) << capture();
    const std::string pid = read_file(dir_ + "/pid");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(kill(std::stoi(pid), SIGTERM), 0);
    ASSERT_TRUE(wait_for_file(dir_ + "/stty.after"));
    EXPECT_EQ(read_file(dir_ + "/rc"), "143\n") << "ended by SIGTERM";
    EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"))
        << "the terminal modes are as they were";
}

TEST_F(Tmux, TooSmallATerminalIsRefused) {
    start(70, 20);
    // The terminal's settings are written last, after the exit code.
    ASSERT_TRUE(wait_for_file(dir_ + "/stty.after"));
    EXPECT_EQ(read_file(dir_ + "/rc"), "1\n");
    EXPECT_NE(read_file(dir_ + "/stderr").find("needs at least 80 by 25"), std::string::npos);
    EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"));
}

} // namespace
