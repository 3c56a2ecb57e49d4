/*
 * Drives the keyboard layer by queuing BIOS keys or mouse reports and reading them back through
 * the poll and read hooks. A read returns one byte and leaves its details, such as whether the key
 * was extended or came from the mouse, in globals that a later read overwrites, so those are
 * checked straight after it. The fixture resets the queue and hooks before each test. Bodies
 * expected to end the program run in a child process, and mouse tests can feed reports in during
 * the reader's own waits.
 */
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <functional>
#include <vector>

#include "base/dates.h"
#include "base/sound.h"
#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/mouse.h"
#include "tests/base/terminal_test_env.h"

namespace {

void type(const char* name) {
    bios_key key;
    ASSERT_TRUE(key_by_name(name, &key)) << name;
    bios_type_key(key);
}

void type_char(uint8_t c) {
    bios_type_key(bios_key{c, 0, 0});
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        kbd_init();
        bios_keyboard_clear();
        kbd_mouse_present = 0;
        kbd_idle_hook = nullptr;
        kbd_last_extended = 0;
    }
};

TEST_F(Keyboard, ExtendedAndPlainCodesAndTheUpcaseTable) {
    type("F1");
    type_char(160); // Alt+160 on the keypad: a plain character
    EXPECT_EQ(kbd_read_hook(), KEY_F1);
    EXPECT_EQ(kbd_last_extended, 1);
    // kbd_upcase goes by kbd_last_extended as the last read left it, so it must be called before
    // the next read. F1 passes unchanged, while the plain 160 further down becomes 0x41, the
    // letter A.
    EXPECT_EQ(kbd_upcase(KEY_F1), KEY_F1) << "an extended key is not upper-cased";
    EXPECT_EQ(kbd_read_hook(), 160);
    EXPECT_EQ(kbd_last_extended, 0);
    EXPECT_EQ(kbd_upcase(160), 0x41);
}

TEST_F(Keyboard, CtrlAndAltDownAreRecordedWithTheKey) {
    // All three keys are queued before the first read, so the flags must come from the key being
    // read and not from the last one typed.
    type("Ctrl-Left");
    type("Alt-X");
    type_char('a');
    EXPECT_EQ(kbd_read_hook(), KEY_CTRL_LEFT);
    EXPECT_EQ(kbd_ctrl_down, 1);
    EXPECT_EQ(kbd_read_hook(), KEY_ALT_X);
    EXPECT_EQ(kbd_alt_down, 1);
    EXPECT_EQ(kbd_ctrl_down, 0);
    EXPECT_EQ(kbd_read_hook(), 'a');
    EXPECT_EQ(kbd_alt_down, 0);
}

TEST_F(Keyboard, StandardFunctionsGiveTheSameGreyKeyCodes) {
    kbd_parse_switch_list({"PROG", "x", "/k"});
    EXPECT_EQ(kbd_enhanced, 0);
    for (const char* name : {"Up", "Left", "Right", "Down"}) type(name);
    EXPECT_EQ(kbd_read_hook(), KEY_UP);
    EXPECT_EQ(kbd_read_hook(), KEY_LEFT);
    EXPECT_EQ(kbd_read_hook(), KEY_RIGHT);
    EXPECT_EQ(kbd_read_hook(), KEY_DOWN);
    kbd_enhanced = 1;
    kbd_parse_switch_list({"PROG", "-KX", "K"});
    EXPECT_EQ(kbd_enhanced, 1) << "only -K or /K";
}

TEST_F(Keyboard, IdleHookRunsOnEveryPollButNeverNested) {
    static int runs = 0;
    static int nested_polls = 0;
    runs = 0;
    nested_polls = 0;
    // The hook is a plain function pointer, so the lambda captures nothing and counts in statics.
    // Its own poll must not call the hook again, or the two would recurse without end.
    kbd_idle_hook = [] {
        ++runs;
        kbd_poll_hook(); // a status display that polls itself
        ++nested_polls;
    };
    EXPECT_EQ(kbd_poll_hook(), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(nested_polls, 1);
    kbd_activity = 0;
    type_char('x');
    EXPECT_EQ(kbd_poll_hook(), 1);
    EXPECT_EQ(kbd_activity, 1);
    EXPECT_EQ(kbd_read_hook(), 'x');
    EXPECT_EQ(runs, 3) << "once for the poll, once for the read";
    kbd_idle_hook = nullptr;
}

TEST_F(Keyboard, WaitSecondsCountsStepsOnTheVirtualClock) {
    int64_t start = clock_now_ms();
    // Waits go in steps of 100 ms, and at least one is made: 0 and 0.05 seconds both take 100 ms,
    // 2.5 seconds takes 25 steps. The result is the key that ended the wait, or 0 when time ran
    // out.
    EXPECT_EQ(kbd_wait_seconds(0), 0);
    EXPECT_EQ(clock_now_ms() - start, 100) << "at least one step";
    start = clock_now_ms();
    EXPECT_EQ(kbd_wait_seconds(0.05), 0);
    EXPECT_EQ(clock_now_ms() - start, 100);
    start = clock_now_ms();
    EXPECT_EQ(kbd_wait_seconds(2.5), 0);
    EXPECT_EQ(clock_now_ms() - start, 2500);
    type_char('k');
    start = clock_now_ms();
    EXPECT_EQ(kbd_wait_seconds(4), 'k');
    EXPECT_LE(clock_now_ms() - start, 100);
    start = clock_now_ms();
    EXPECT_EQ(kbd_wait_ms(1000), 0);
    EXPECT_EQ(clock_now_ms() - start, 900) << "(1000 div 100) - 1 steps";
}

TEST_F(Keyboard, FlushDropsWaitingKeys) {
    type_char('a');
    type("F10");
    kbd_flush();
    EXPECT_EQ(kbd_poll_hook(), 0);
}

// Needed where the library is expected to end the process, which would otherwise take the whole
// test program with it.
int in_child(const std::function<void()>& body, std::vector<std::string>* final_rows) {
    return test_env_in_child(body, final_rows);
}

TEST_F(Keyboard, WaitsThatPollForAKeyEndAHeadlessRunWhoseScriptIsUsedUp) {
    std::vector<std::string> rows;
    // Polling between delays of its own: the run ends after an hour of
    // the clock without a key, never spinning on.
    EXPECT_EQ(in_child([] {
                  const int64_t start = clock_now_ms();
                  while (!kbd_poll_hook()) snd_delay(50);
                  std::printf("%lld\n", static_cast<long long>(clock_now_ms() - start));
              }, &rows), 3);
    ASSERT_EQ(rows.size(), 25u);

    // The clock shows itself until a key waits.
    rows.clear();
    EXPECT_EQ(in_child([] { dt_show_clock(70, 2, 0x1E, 1); }, &rows), 3);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_NE(rows[1].find(" 9:15 am"), std::string::npos) << rows[1];
    type_char('k');
    dt_show_clock(70, 2, 0x1E, 1);
    EXPECT_EQ(kbd_read_hook(), 'k') << "the key stays unread";
}

TEST_F(Keyboard, LockIndicatorAndShiftFlags) {
    char text[16];
    kbd_set_num_lock(1);
    // Each word keeps its own place and is blanked while its lock is off: 4 + 1 + 3 + 1 + 6 = 15
    // characters, so NUM starts at the sixth whichever locks are on.
    EXPECT_STREQ(kbd_lock_indicator(text), "     NUM       ");
    EXPECT_EQ(std::strlen(text), 15u);
    kbd_set_caps_lock(1);
    kbd_set_scroll_lock(1);
    EXPECT_STREQ(kbd_lock_indicator(text), "CAPS NUM SCROLL");
    EXPECT_EQ(kbd_shift_flags(0x40), 1);
    kbd_set_caps_lock(0);
    kbd_set_num_lock(0);
    kbd_set_scroll_lock(0);
    EXPECT_STREQ(kbd_lock_indicator(text), "               ");
    // 0x70 covers the BIOS bits for Scroll Lock (0x10), Num Lock (0x20) and Caps Lock (0x40). For
    // a set bit the result is 1, not the bit's value.
    EXPECT_EQ(kbd_shift_flags(0x70), 0);
}

TEST_F(Keyboard, ConsoleInputGivesZeroThenTheScanCode) {
    EXPECT_EQ(kbd_console_input(), 0x0600);
    type("F1");
    type_char('q');
    // The high byte stays 06. An extended key takes two calls, first a low byte of 0 and then its
    // scan code, 3B for F1; the first looks the same as no key at all.
    EXPECT_EQ(kbd_console_input(), 0x0600);
    EXPECT_EQ(kbd_console_input(), 0x063B);
    EXPECT_EQ(kbd_console_input(), 0x0600 | 'q');
}

TEST_F(Keyboard, CaseTables) {
    char text[32];
    EXPECT_STREQ(kbd_upcase_text(text, "abc\x81\x87\xa4z"), "ABC\x9a\x80\xa5Z");
    EXPECT_STREQ(kbd_downcase_text(text, "ABC\x9a\x80\xa5Z\x83"), "abc\x81\x87\xa4z\x83");
    // A flag left over from an extended key would make kbd_upcase leave letters alone, so
    // kbd_upcase_text has to clear it.
    kbd_last_extended = 1;
    kbd_upcase_text(text, "a");
    EXPECT_EQ(kbd_last_extended, 0);
}

TEST_F(Keyboard, PrintTranslation) {
    char text[32];
    // Simple turns the box lines into ASCII and the other high character and the tab into blanks;
    // extended replaces only the tab; complete passes all five bytes.
    EXPECT_STREQ(prn_text(text, "\xda\xc4\xc4\x82\t", PRN_SIMPLE), "+--  ");
    EXPECT_STREQ(prn_text(text, "\xda\xc4\xc4\x82\t", PRN_EXTENDED), "\xda\xc4\xc4\x82 ");
    EXPECT_STREQ(prn_text(text, "\xda\xc4\xc4\x82\t", PRN_COMPLETE), "\xda\xc4\xc4\x82\t");
    EXPECT_EQ(prn_char(0xB3, 0), '|');
    EXPECT_EQ(prn_char(0xBA, 0), '"');
    EXPECT_EQ(prn_char(0xCD, 0), '=');
    EXPECT_EQ(prn_char(0xDB, 0), '|');
    EXPECT_EQ(prn_char(0xDF, 0), '-');
    EXPECT_EQ(prn_char(0xE0, 0), ' ');
    EXPECT_EQ(prn_char(0xE0, 1), 0xE0);
}

TEST_F(Keyboard, PrinterReadyFollowsTheSetting) {
    unsetenv("QK_LPT1_STATUS");
    setenv("QK_LPT2_STATUS", "offline", 1);
    setenv("QK_LPT3_STATUS", "paper", 1);
    EXPECT_EQ(prn_ready(1), 1);
    EXPECT_EQ(prn_ready(2), 0);
    EXPECT_EQ(prn_ready(3), 0);
    setenv("QK_LPT1_STATUS", "offline", 1);
    EXPECT_EQ(prn_ready(0), 0) << "0 asks LPT1";
    EXPECT_EQ(prn_ready(4), 0) << "4 asks LPT1";
    setenv("QK_LPT2_STATUS", "ready", 1);
    EXPECT_EQ(prn_ready(2), 1) << "read on every call";
    unsetenv("QK_LPT1_STATUS");
    unsetenv("QK_LPT2_STATUS");
    unsetenv("QK_LPT3_STATUS");
}

// The mouse, with reports handed to the driver while the program waits.
class Mouse : public Keyboard {
protected:
    static std::vector<std::function<void()>>& during_waits() {
        static std::vector<std::function<void()>> steps;
        return steps;
    }
    // Runs before a wait of the clock and hands over one queued step each time, so reports arrive
    // while the reader is waiting. The step is copied and removed before it runs, so a step that
    // leads to another wait does not run itself again.
    static void on_wait() {
        auto& steps = during_waits();
        if (!steps.empty()) {
            auto step = steps.front();
            steps.erase(steps.begin());
            step();
        }
    }
    void SetUp() override {
        // Comes first, because it sets kbd_mouse_present to 0; the mouse is then set up on top of
        // that.
        Keyboard::SetUp();
        mouse_install_for_test(80, 25);
        kbd_mouse_present = 1;
        kbd_mouse_place(KBD_MOUSE_CENTRE_COLUMN, KBD_MOUSE_CENTRE_ROW);
        saved_hook_ = clock_before_wait_hook;
        clock_before_wait_hook = on_wait;
        during_waits().clear();
        // Gives the driver a starting position from which later motion is measured: row 13 to row
        // 10 is three rows up.
        report(0, false, true, 40, 13); // the terminal's pointer, where it was
    }
    void TearDown() override {
        clock_before_wait_hook = saved_hook_;
        kbd_mouse_present = 0;
        kbd_mouse_last_key = 0;
    }
    static void report(int button, bool press, bool motion, int column, int row) {
        mouse_report r;
        r.button = motion ? 3 : button;
        r.press = press;
        r.motion = motion;
        r.column = column;
        r.row = row;
        mouse_feed(r);
    }
    void (*saved_hook_)() = nullptr;
};

TEST_F(Mouse, MovementFromTheCentreGivesArrowsByTheLastMouseKey) {
    for (uint8_t last : {KEY_DOWN, KEY_RIGHT}) {
        kbd_mouse_last_key = last;
        // Two columns right and one row down from the centre (40, 13) fits both arrows, so the
        // last mouse key decides. The read then puts the pointer back on the centre.
        kbd_mouse_place(42, 14);
        EXPECT_EQ(kbd_read_hook(), last);
        EXPECT_EQ(kbd_last_extended, 1);
        EXPECT_EQ(kbd_from_mouse, 1);
        int buttons = 0, column = 0, row = 0;
        kbd_mouse_state(&buttons, &column, &row);
        EXPECT_EQ(column, 40);
        EXPECT_EQ(row, 13);
    }
}

TEST_F(Mouse, TerminalMotionMovesThePointer) {
    report(0, false, true, 40, 10); // three rows up
    EXPECT_EQ(kbd_poll_hook(), 1);
    EXPECT_EQ(kbd_read_hook(), KEY_UP);
    EXPECT_EQ(kbd_poll_hook(), 0) << "back on the centre";
}

TEST_F(Mouse, LeftClickIsEnterAndBothButtonsAreF1) {
    report(0, true, false, 40, 13);
    during_waits().push_back([] { report(0, false, false, 40, 13); }); // released within 50 ms
    EXPECT_EQ(kbd_read_hook(), KEY_ENTER);
    EXPECT_EQ(kbd_last_extended, 0);
    report(0, true, false, 40, 13);
    during_waits().push_back([] { report(2, true, false, 40, 13); }); // right joins within 50 ms
    during_waits().push_back([] {
        report(0, false, false, 40, 13);
        report(2, false, false, 40, 13);
    });
    EXPECT_EQ(kbd_read_hook(), KEY_F1);
    EXPECT_EQ(kbd_last_extended, 1);
    // Left went down twice in this test but counts once: the first click is no longer in the
    // count. The terminal's button 2, the right one, is button 1 here.
    EXPECT_EQ(kbd_mouse_pressed(0), 1);
    EXPECT_EQ(kbd_mouse_released(1), 1);
    EXPECT_EQ(kbd_mouse_released(1), 0) << "counts since the last call";
}

TEST_F(Mouse, AKeyWinsOverAStillMouse) {
    type("Esc");
    EXPECT_EQ(kbd_read_hook(), KEY_ESC);
    EXPECT_EQ(kbd_from_mouse, 0);
}

} // namespace
