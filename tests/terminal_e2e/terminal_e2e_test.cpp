// The key-echo program run whole: headless with a key script, and in a real
// terminal under tmux, where it must leave the terminal as it found it when
// it is killed with SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

// How a terminal run is started.
struct how {
    std::string settings; // shell assignments before the program
    std::string server;   // tmux options, one a line
    bool hold = false;    // the program starts once dir/start exists
    bool probe = false;   // and before, the keys up to "x" are read into dir/typed.before
};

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
            end_server();
        }
        Run::TearDown();
    }
    // Ends the tmux server and removes its socket, which tmux leaves.
    void end_server() {
        tmux("kill-server 2>/dev/null");
        const char* base = std::getenv("TMUX_TMPDIR");
        std::remove(((base != nullptr && *base != '\0' ? base : "/tmp") + std::string("/tmux-") +
                     std::to_string(getuid()) + "/" + session_)
                        .c_str());
    }
    int tmux(const std::string& args) { return tmux_command(session_, args); }
    void keys(const std::string& keys) { tmux("send-keys -t " + session_ + " " + keys); }
    std::string capture() { return tmux_capture(session_, dir_ + "/pane"); }
    // The pane with its colours (SGR sequences), as text.
    std::string capture_colours() {
        tmux("capture-pane -p -e -t " + session_ + " > '" + dir_ + "/pane.e'");
        return read_file(dir_ + "/pane.e");
    }
    // The modes tmux keeps for the pane: mouse reporting, its SGR form, the
    // alternate screen, the cursor shown.
    std::string pane_modes() {
        tmux("display -p -t " + session_ +
             " '#{mouse_any_flag} #{mouse_sgr_flag} #{alternate_on} #{cursor_flag}' > '" + dir_ + "/modes'");
        return read_file(dir_ + "/modes");
    }
    // Waits until the pane shows the text (or about 5 s pass).
    bool wait_for(const std::string& text) {
        return wait_until([&] { return capture().find(text) != std::string::npos; });
    }
    bool wait_for_file(const std::string& path) {
        return wait_until([&] { return !read_file(path).empty(); });
    }
    // Starts a shell in a terminal of the size that runs the program in the
    // background (so the test knows its pid), then records how it ended,
    // the terminal's settings, and the bytes of the keys typed after it up
    // to an "x" (dir/typed.after).
    void start(int columns, int rows, const how& h = how()) {
        const std::string script = dir_ + "/run.sh";
        const std::string d = "'" + dir_ + "'";
        std::string text = "typed() {\n old=$(stty -g); stty raw -echo; s=''\n"
                           " while c=$(dd bs=1 count=1 2>/dev/null | od -An -tx1); [ \"$c\" != ' 78' ]; do "
                           "s=\"$s$c\"; done\n stty \"$old\"; printf '%s.' \"$s\" > \"$1\"\n}\n";
        text += "stty -a > " + d + "/stty.before\n";
        if (h.hold) {
            text += "echo 'The shell before the program'\n";
            if (h.probe) text += "typed " + d + "/typed.before\n";
            text += "while [ ! -e " + d + "/start ]; do sleep 0.05; done\n";
        }
        // A loaded machine may hand a key's escape sequence over in pieces:
        // the ESC delay is made generous so that they still make one key.
        text += h.settings + " QK_ESC_DELAY=300 '" + std::string(QK_KEY_ECHO) + "' " + d + "/go 2> " + d +
                "/stderr & echo $! > " + d + "/pid\nwait $!\necho $? > " + d + "/rc\nstty -a > " + d +
                "/stty.after\ntyped " + d + "/typed.after\nsleep 30\n";
        write_file(script, text);
        write_file(dir_ + "/tmux.conf", h.server);
        ASSERT_EQ(tmux("-f '" + dir_ + "/tmux.conf' new-session -d -s " + session_ + " -x " +
                       std::to_string(columns) + " -y " + std::to_string(rows) + " 'sh " + script + "'"),
                  0);
    }
    // Ends this terminal and its server, and clears the files of its run,
    // for the next run of the same test under a server of its own.
    void next_run() {
        end_server();
        session_ = "qk_e2e_" + std::to_string(getpid()) + "_" + std::to_string(++runs_);
        for (const char* f : {"stty.after", "rc", "start", "typed.after", "stderr"}) {
            std::remove((dir_ + "/" + f).c_str());
        }
    }
    int exit_code() {
        EXPECT_TRUE(wait_for_file(dir_ + "/stty.after"));
        const std::string rc = read_file(dir_ + "/rc");
        return rc.empty() ? -1 : std::stoi(rc);
    }
    std::string session_;
    int runs_ = 0;
};

TEST_F(Tmux, KeysScreenAndRestorationAfterSigterm) {
    start(100, 30);
    ASSERT_TRUE(wait_for("Key codes")) << capture();
    keys("a F1 C-j BTab");
    ASSERT_TRUE(wait_for("key 143 extended")) << capture();
    const std::string pane = capture();
    EXPECT_NE(pane.find("key  97 plain"), std::string::npos);
    EXPECT_NE(pane.find("key 187 extended"), std::string::npos);
    EXPECT_NE(pane.find("key  10 plain"), std::string::npos);
    EXPECT_NE(pane.find("╚"), std::string::npos) << "code page 437 drawn as UTF-8";
    keys("M-x Escape");
    ASSERT_TRUE(wait_for("key 173 extended")) << capture();
    const std::string pid = read_file(dir_ + "/pid");
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(kill(std::stoi(pid), SIGTERM), 0);
    EXPECT_EQ(exit_code(), 143) << "ended by SIGTERM";
    EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"))
        << "the terminal modes are as they were";
    EXPECT_EQ(pane_modes(), "0 0 0 1\n") << "mouse reports off, the user's screen back, the cursor shown";
}

// Too small at start: the program asks for room and waits; Esc or Ctrl-C
// while it waits ends it with its message and exit code 1.
TEST_F(Tmux, TooSmallATerminalWaitsThenStartsWhenEnlarged) {
    start(80, 24);
    ASSERT_TRUE(wait_for("Please enlarge the terminal, or press Esc to end.")) << capture();
    EXPECT_NE(capture().find("The terminal is 80 columns by 24 rows; this program needs at least 80 by 25."),
              std::string::npos);
    write_file(dir_ + "/pane-waiting.txt", capture());
    ASSERT_EQ(tmux("resize-window -t " + session_ + " -x 80 -y 25"), 0);
    ASSERT_TRUE(wait_for("Key codes")) << capture();
    const std::string pane = capture();
    write_file(dir_ + "/pane-started.txt", pane);
    EXPECT_EQ(pane.find("Please enlarge"), std::string::npos);
    EXPECT_EQ(lines_of(pane).size(), 25u);
    keys("Escape");
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(read_file(dir_ + "/stderr"), "");
}

TEST_F(Tmux, EscOrCtrlCWhileWaitingForRoomEndsTheProgram) {
    const struct {
        int columns, rows;
        const char* key;
    } k_cases[] = {{80, 24, "Escape"}, {70, 20, "C-c"}, {79, 30, "Escape"}};
    for (const auto& c : k_cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " " + c.key);
        start(c.columns, c.rows);
        ASSERT_TRUE(wait_for("or press Esc to end")) << capture();
        keys(c.key);
        EXPECT_EQ(exit_code(), 1);
        EXPECT_EQ(read_file(dir_ + "/stderr"), "The terminal is " + std::to_string(c.columns) + " columns by " +
                                                   std::to_string(c.rows) +
                                                   " rows; this program needs at least 80 by 25.\n");
        EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"));
        EXPECT_EQ(pane_modes(), "0 0 0 1\n");
        next_run();
    }
}

// With tmux's extended-keys on, the keys a plain terminal cannot tell apart
// arrive as their BIOS codes; after quitting, the shell gets Ctrl-Enter as
// a plain Enter again and the modes are as before.
TEST_F(Tmux, ExtendedKeysArriveAndAreSwitchedOffAfterQuitting) {
    start(80, 25, {"", "set -s extended-keys on\n", true, true});
    ASSERT_TRUE(wait_for("The shell before the program")) << capture();
    const std::string modes_before = pane_modes();
    keys("C-Enter C-Tab M-x x");
    ASSERT_TRUE(wait_for_file(dir_ + "/typed.before"));
    write_file(dir_ + "/start", "go");
    ASSERT_TRUE(wait_for("Key codes")) << capture();
    keys("C-Enter C-Tab S-F1 C-F2 M-x");
    ASSERT_TRUE(wait_for("key 173 extended")) << capture();
    const std::string pane = capture();
    write_file(dir_ + "/pane-keys.txt", pane);
    EXPECT_NE(pane.find("key  10 plain"), std::string::npos) << "Ctrl-Enter";
    EXPECT_NE(pane.find("key 148 extended"), std::string::npos) << "Ctrl-Tab";
    EXPECT_NE(pane.find("key 212 extended"), std::string::npos) << "Shift-F1";
    EXPECT_NE(pane.find("key 223 extended"), std::string::npos) << "Ctrl-F2";
    EXPECT_EQ(pane.find("key  13 plain"), std::string::npos);
    EXPECT_EQ(pane_modes(), "1 1 1 1\n") << "mouse reports on in the SGR form, on the alternate screen";
    keys("Escape");
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(pane_modes(), modes_before);
    EXPECT_EQ(read_file(dir_ + "/stty.after"), read_file(dir_ + "/stty.before"));
    keys("C-Enter C-Tab M-x x");
    ASSERT_TRUE(wait_for_file(dir_ + "/typed.after"));
    EXPECT_EQ(read_file(dir_ + "/typed.after"), read_file(dir_ + "/typed.before"))
        << "the shell gets the keys as it did before the program ran";
}

// The mouse is asked for only where the terminal's description has one,
// unless QK_MOUSE says otherwise.
TEST_F(Tmux, MouseOnlyWhereTheDescriptionHasOne) {
    const struct {
        const char* settings;
        const char* mouse;
    } k_cases[] = {
        {"TERM=screen", "1"},
        {"TERM=vt100", "0"},
        {"TERM=vt100 QK_MOUSE=on", "1"},
        {"TERM=screen QK_MOUSE=off", "0"},
        {"TERM=qk-no-such-terminal", "0"},
    };
    for (const auto& c : k_cases) {
        SCOPED_TRACE(c.settings);
        start(80, 25, {c.settings, "", false});
        ASSERT_TRUE(wait_for("Key codes")) << capture();
        EXPECT_EQ(pane_modes().substr(0, 1), c.mouse);
        keys("Escape");
        EXPECT_EQ(exit_code(), 0);
        EXPECT_EQ(pane_modes().substr(0, 1), "0");
        next_run();
    }
}

// What a program shows before a long step reaches the terminal during the
// step, though the program neither waits nor reads a key.
TEST_F(Tmux, ABannerShownBeforeALongStepIsPaintedDuringIt) {
    start(80, 25);
    ASSERT_TRUE(wait_for("Key codes")) << capture();
    keys("F4");
    ASSERT_TRUE(wait_for("*** Working, Please Wait ***")) << capture();
    const std::string working = capture();
    write_file(dir_ + "/pane-working.txt", working);
    EXPECT_EQ(working.find("*** Work done ***"), std::string::npos) << "captured during the step";
    write_file(dir_ + "/go", "done");
    ASSERT_TRUE(wait_for("*** Work done ***")) << capture();
    keys("Escape");
    EXPECT_EQ(exit_code(), 0);
}

// After quitting, the shell's screen and colours are as they were, with a
// farewell the program wrote on its console as its last word below them.
TEST_F(Tmux, TheShellsScreenAndColoursComeBack) {
    start(80, 25, {"", "", true});
    ASSERT_TRUE(wait_for("The shell before the program")) << capture();
    const std::string before = capture_colours();
    write_file(dir_ + "/start", "go");
    ASSERT_TRUE(wait_for("Key codes")) << capture();
    EXPECT_EQ(capture().find("The shell before the program"), std::string::npos) << "on the alternate screen";
    keys("Escape");
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(capture_colours(), before);

    next_run();
    start(80, 25, {"", "", true});
    ASSERT_TRUE(wait_for("The shell before the program")) << capture();
    write_file(dir_ + "/start", "go");
    ASSERT_TRUE(wait_for("Key codes")) << capture();
    keys("a F5");
    EXPECT_EQ(exit_code(), 4);
    const std::vector<std::string> after = lines_of(capture());
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0], "The shell before the program");
    EXPECT_EQ(after[1], "");
    EXPECT_EQ(after[2], "Farewell from the console");
    EXPECT_EQ(capture_colours().find("\x1b["), std::string::npos) << "no colour left on the shell's screen";
}

} // namespace
