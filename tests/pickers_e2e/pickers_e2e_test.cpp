// The pickers' demo program run whole and headless: the screen saver
// starting on the program's own key waits, its box on a blank screen, the
// waking key swallowed and the screen back as it was; the Choose box.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/process_helpers.h"

namespace {

using namespace test_support;

class PickersDemo : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/qk_pickers_e2e.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    int run(const std::string& script) {
        std::ofstream(dir_ + "/keys", std::ios::binary) << script;
        return run_program({{QK_PICKERS_DEMO}, headless_env(dir_), "", dir_ + "/stderr", ""});
    }
    std::string dump(const std::string& name, const char* ext = "txt") {
        return read_file(dir_ + "/" + name + "." + ext);
    }
    std::string dir_;
};

TEST_F(PickersDemo, TheSaverBlanksTheIdleScreenAndGivesItBackExactly) {
    // a, then y after 4 idle seconds (too few for the saver), then x after
    // 20 seconds (the saver starts after 6 and x wakes it), then b.
    ASSERT_EQ(run("a<Wait 4000>y<Dump typed><Wait 20000>x<Dump woken>b<Dump after>q"), 0)
        << read_file(dir_ + "/stderr");
    EXPECT_NE(dump("typed").find("key 121"), std::string::npos);

    const std::string saver = dump("saver");
    EXPECT_NE(saver.find("Screen Save Activated"), std::string::npos) << saver;
    EXPECT_NE(saver.find("Press Any Key to Continue"), std::string::npos);
    EXPECT_EQ(saver.find("key"), std::string::npos) << "the screen is blank behind the box";
    const std::string moved = dump("moved");
    EXPECT_NE(moved.find("Screen Save Activated"), std::string::npos) << moved;
    EXPECT_NE(moved, saver) << "the box moves";

    EXPECT_EQ(dump("woken"), dump("typed")) << "the screen comes back as it was";
    EXPECT_EQ(dump("woken", "attr"), dump("typed", "attr"));
    const std::string after = dump("after");
    EXPECT_EQ(after.find("key 120"), std::string::npos) << "the waking x reaches no one";
    EXPECT_NE(after.find("key  98"), std::string::npos);
}

TEST_F(PickersDemo, TheChooseBoxAndTheSaverInsideIt) {
    // The box waits; the saver comes and goes (Esc swallowed, which the box
    // would refuse anyway); G chooses GREEN.
    ASSERT_EQ(run("c<Dump box><Wait 30000><Esc><Dump back>g<Dump chosen>q"), 0)
        << read_file(dir_ + "/stderr");
    const std::string box = dump("box");
    EXPECT_NE(box.find("Choose"), std::string::npos) << box;
    EXPECT_NE(box.find("GREEN"), std::string::npos);
    EXPECT_NE(dump("saver").find("Screen Save Activated"), std::string::npos);
    EXPECT_EQ(dump("back"), box);
    EXPECT_EQ(read_file(dir_ + "/tones"), "") << "the swallowed Esc did not beep";
    EXPECT_NE(dump("chosen").find("chose GREEN"), std::string::npos) << dump("chosen");
}

// A real terminal under tmux, on the real clock: the saver after one idle
// second (the demo's argument), woken by a key that the program never sees.
class PickersTmux : public PickersDemo {
protected:
    void SetUp() override {
        PickersDemo::SetUp();
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
        session_ = "qk_pickers_e2e_" + std::to_string(getpid());
    }
    void TearDown() override {
        if (!session_.empty()) tmux("kill-session -t " + session_ + " 2>/dev/null");
        PickersDemo::TearDown();
    }
    int tmux(const std::string& args) { return tmux_command(session_, args); }
    std::string capture() { return tmux_capture(session_, dir_ + "/pane"); }
    // Waits until the pane shows (or no longer shows) the text, about 10 s.
    bool wait_for(const std::string& text, bool shown = true) {
        return wait_until([&] { return (capture().find(text) != std::string::npos) == shown; }, 200);
    }
    std::string session_;
};

TEST_F(PickersTmux, TheSaverInATerminal) {
    const std::string script = dir_ + "/run.sh";
    // In the test's directory: the demo dumps the saver's screens where it runs.
    std::ofstream(script) << "cd '" << dir_ << "' || exit 1\n'" << QK_PICKERS_DEMO << "' 1 2> '" << dir_ << "/stderr'\necho $? > '"
                          << dir_ << "/rc'\nsleep 30\n";
    ASSERT_EQ(tmux("-f /dev/null new-session -d -s " + session_ + " -x 80 -y 25 'sh " + script + "'"), 0);
    ASSERT_TRUE(wait_for("Keys")) << capture();
    tmux("send-keys -t " + session_ + " a");
    ASSERT_TRUE(wait_for("key  97")) << capture();
    const std::string before = capture();
    ASSERT_TRUE(wait_for("Screen Save Activated")) << capture();
    EXPECT_EQ(capture().find("key  97"), std::string::npos) << "the screen is blank behind the box";
    tmux("send-keys -t " + session_ + " x");
    ASSERT_TRUE(wait_for("Screen Save Activated", false)) << capture();
    EXPECT_EQ(capture(), before) << "the screen is back as it was";
    tmux("send-keys -t " + session_ + " q");
    for (int i = 0; i < 100 && read_file(dir_ + "/rc").empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(read_file(dir_ + "/rc"), "0\n") << read_file(dir_ + "/stderr");
}

}  // namespace
