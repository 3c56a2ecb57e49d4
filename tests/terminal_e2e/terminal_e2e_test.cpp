// The key-echo program run whole: headless with a key script, and in a real
// terminal under tmux, where it must leave the terminal as it found it when
// it is killed with SIGTERM.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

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
        std::vector<std::string> env = {"QK_KEYS=" + dir_ + "/keys", "QK_SCREEN=" + dir_,
                                        "QK_NOW=2026-12-31 10:00:00", "QK_TONES=" + dir_ + "/tones",
                                        "PATH=/usr/bin:/bin"};
        env.insert(env.end(), settings.begin(), settings.end());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = QK_KEY_ECHO;
        char* argv[] = {program.data(), nullptr};
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (dir_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "tmux is not installed";
        }
        session_ = "qk_e2e_" + std::to_string(getpid());
    }
    void TearDown() override {
        if (!session_.empty()) {
            tmux("kill-session -t " + session_ + " 2>/dev/null");
        }
        Run::TearDown();
    }
    int tmux(const std::string& args) {
        return std::system(("tmux -L " + session_ + " " + args).c_str());
    }
    std::string capture() {
        const std::string file = dir_ + "/pane";
        tmux("capture-pane -p -t " + session_ + " > '" + file + "'");
        return read_file(file);
    }
    // Waits until the pane shows the text (or about 5 s pass).
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (capture().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool wait_for_file(const std::string& path) {
        for (int i = 0; i < 100; ++i) {
            if (!read_file(path).empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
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
    ASSERT_TRUE(wait_for_file(dir_ + "/rc"));
    EXPECT_EQ(read_file(dir_ + "/rc"), "1\n");
    EXPECT_NE(read_file(dir_ + "/stderr").find("needs at least 80 by 25"), std::string::npos);
    EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"));
}

} // namespace
