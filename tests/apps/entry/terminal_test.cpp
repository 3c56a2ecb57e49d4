// KINREC once in a real terminal, as a person would use it: start, add a
// record, search for it, edit it, quit. The panes are captured along the way
// (pane-*.txt in the test directory, kept when the test fails).
#include <chrono>
#include <thread>

#include "tests/apps/entry/kinrec_fixture.h"
#include "tests/support/process_helpers.h"

namespace kinrec_test {
namespace {

class Terminal : public Station {
protected:
    void SetUp() override {
        Station::SetUp();
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        session_ = "qk_kinrec_" + std::to_string(getpid());
    }
    void TearDown() override {
        if (!session_.empty()) {
            // tmux leaves its socket behind: it goes with the server.
            tmux("kill-server 2>/dev/null");
            const char* base = std::getenv("TMUX_TMPDIR");
            std::remove(((base != nullptr && *base != '\0' ? base : "/tmp") + std::string("/tmux-") +
                         std::to_string(getuid()) + "/" + session_)
                            .c_str());
        }
        Station::TearDown();
    }
    int tmux(const std::string& args) { return test_support::tmux_command(session_, args); }
    void keys(const std::string& keys) { tmux("send-keys -t " + session_ + " " + keys); }
    std::string capture(const std::string& name) {
        const std::string file = dir_ + "/pane-" + name + ".txt";
        tmux("capture-pane -p -t " + session_ + " > '" + file + "'");
        return read_file(file);
    }
    // Waits until the pane shows the text, or (shown false) no longer
    // shows it (about 10 s at most).
    bool wait_for(const std::string& text, const std::string& name, bool shown = true) {
        for (int i = 0; i < 200; ++i) {
            if ((capture(name).find(text) != std::string::npos) == shown) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Starts KINREC in an 80x25 terminal of a tmux server with the options.
    void launch(const std::string& options) {
        const std::string script = dir_ + "/run.sh";
        // A terminal run: none of the headless settings other tests put in
        // this process's environment.
        write_file(script, "unset QK_KEYS QK_NOW QK_SCREEN\ncd '" + dir_ + "'\nQK_ESC_DELAY=300 './KINREC' '" + dos_path(data_dir()) + "' " +
                               make_block(9) + " 2> stderr\necho $? > rc\nsleep 30\n");
        write_file(dir_ + "/tmux.conf", options);
        ASSERT_EQ(tmux("-f '" + dir_ + "/tmux.conf' new-session -d -s " + session_ + " -x 80 -y 25 'sh " + script + "'"), 0);
    }
    // Adds Ann, born 01/02/90, through the add command.
    void add_ann() {
        keys("IC");
        ASSERT_TRUE(wait_for("Esc - Abort, F10 - Accept, F1 - Help", "adding")) << capture("adding");
        keys("ann Enter 010290 F10");
        ASSERT_TRUE(wait_for("Ann                   01/02/90", "added")) << capture("added");
    }
    // Quits through the menu; the program ends with 0 and Ann is now Amy.
    void quit_with_amy() {
        keys("M-x");
        ASSERT_TRUE(wait_for("Quit Database (Y/N)?", "quit")) << capture("quit");
        keys("Enter");
        for (int i = 0; i < 200 && read_file(dir_ + "/rc").empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(read_file(dir_ + "/rc"), "0\n") << read_file(dir_ + "/stderr");
        EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Amy", "010290"}}));
    }
    std::string session_;
};

TEST_F(Terminal, AddSearchEditAndQuit) {
    launch("");
    ASSERT_TRUE(wait_for("Family Members", "start")) << capture("start");

    add_ann();
    if (HasFatalFailure()) return;

    keys("M-s");
    ASSERT_TRUE(wait_for("for All, or ESC-Abort >", "search")) << capture("search");
    keys("ann Enter");
    ASSERT_TRUE(wait_for("for All, or ESC-Abort >", "found", false)) << capture("found");
    // A unique name is found at once: no list to choose from, so the next
    // key edits the record found.
    keys("C-j");
    ASSERT_TRUE(wait_for("Esc - Abort, F10 - Accept, F1 - Help", "editing")) << capture("editing");
    EXPECT_EQ(capture("editing").find("List of Records"), std::string::npos) << capture("editing");
    keys("F5 amy F10");
    ASSERT_TRUE(wait_for("Amy                   01/02/90", "edited")) << capture("edited");

    quit_with_amy();
    expect_sound();
}

// With tmux's extended-keys on, Ctrl-Enter itself (not its stand-in Ctrl-J)
// reaches KINREC and starts an edit.
TEST_F(Terminal, CtrlEnterEditsWithExtendedKeys) {
    launch("set -s extended-keys on\n");
    ASSERT_TRUE(wait_for("Family Members", "start")) << capture("start");
    add_ann();
    if (HasFatalFailure()) return;
    keys("C-Enter");
    ASSERT_TRUE(wait_for("Esc - Abort, F10 - Accept, F1 - Help", "editing")) << capture("editing");
    keys("F5 amy F10");
    ASSERT_TRUE(wait_for("Amy                   01/02/90", "edited")) << capture("edited");
    quit_with_amy();
}

}  // namespace
}  // namespace kinrec_test
