#include "forms/screen_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "base/cursor.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/windows.h"
#include "edit_screen_fixture.h"
#include "platform/clock.h"
#include "platform/dos_memory.h"

namespace {

// Keys that arrive after a pause (milliseconds since the key before was
// read), read through a poll that runs the idle hook as the keyboard does.
struct timed_key {
    uint8_t code;
    bool extended;
    int64_t after_ms;
};
std::deque<timed_key> timed;
int64_t last_read_ms = 0;
int polls = 0;

bool key_due() { return !timed.empty() && clock_now_ms() >= last_read_ms + timed.front().after_ms; }

int poll_with_idle() {
    ++polls;
    if (kbd_idle_hook != nullptr && !kbd_idle_busy) {
        kbd_idle_busy = 1;
        kbd_idle_hook();
        kbd_idle_busy = 0;
    }
    const bool due = key_due();
    if (due) kbd_activity = 1;
    return due ? 1 : 0;
}

uint8_t read_after_wait() {
    while (!kbd_poll_hook()) {
        if (timed.empty()) {
            ADD_FAILURE() << "no key left to wait for";
            return KEY_ESC;
        }
        clock_sleep_ms(100);
    }
    timed_key k = timed.front();
    timed.pop_front();
    last_read_ms = clock_now_ms();
    kbd_last_extended = k.extended ? 1 : 0;
    return k.code;
}

class ScreenSaver : public EditScreen {
protected:
    void SetUp() override {
        EditScreen::SetUp();
        timed.clear();
        last_read_ms = clock_now_ms();
        polls = 0;
        kbd_poll_hook = poll_with_idle;
        kbd_read_hook = read_after_wait;
        kbd_idle_hook = ssv_idle;
        kbd_idle_busy = 0;
        ssv_draw_hook = ssv_draw;
        ssv_delay = SSV_DEFAULT_DELAY;
        kbd_activity = 1;
        draws = 0;
    }
    void TearDown() override {
        kbd_idle_hook = nullptr;
        EditScreen::TearDown();
    }
    // A screen worth restoring: every cell different, and a window on it.
    void busy_screen() {
        for (size_t i = 0; i < screen.size(); i += 2) {
            screen[i] = static_cast<uint8_t>('A' + (i / 2) % 26);
            screen[i + 1] = static_cast<uint8_t>(1 + (i / 2) % 127);
        }
        static const uint8_t border[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
        ASSERT_EQ(win_open(0, 10, 5, 30, 6, 0x1F, 0x1E, 8, border, 1, "Open"), 1);
        win_write("a window that stays", 0, 2, 2, win_top);
        win_set_visible(1, win_top);
        move_cursor(17, 9);
    }
    static void counting_draw() {
        ++draws;
        // The screen is blank while the saver runs.
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                if (current->ch(c, r) != ' ') {
                    ADD_FAILURE() << "cell " << c << "," << r << " not blank";
                    return;
                }
            }
        }
    }
public:
    static int draws;
    static ScreenSaver* current;
};
int ScreenSaver::draws = 0;
ScreenSaver* ScreenSaver::current = nullptr;

// The idle routine polled once a second (as a waiting program does) until
// the saver has drawn or limit seconds have passed; the seconds waited.
int idle_until_drawn(int limit) {
    for (int s = 0; s < limit; ++s) {
        ssv_idle();
        if (ScreenSaver::draws > 0) return s;
        clock_advance_ms(1000);
    }
    return -1;
}

TEST_F(ScreenSaver, StartsOnTheFirstPollMoreThanTheDelayAfterTheLastKey) {
    current = this;
    ssv_draw_hook = counting_draw;
    struct delay_case {
        int16_t delay;
        int started_after;  // seconds; -1: never
    } cases[] = {{5, 6}, {150, 151}, {600, 601}, {0, -1}, {-1, -1}};
    for (const delay_case& c : cases) {
        ssv_delay = c.delay;
        draws = 0;
        kbd_activity = 1;
        timed = {{'x', false, 0}};  // the waking key
        EXPECT_EQ(idle_until_drawn(700), c.started_after) << c.delay;
        if (c.started_after >= 0) {
            EXPECT_TRUE(timed.empty()) << "the waking key is read";
        }
    }
    // Part seconds do not count: 5.99 seconds after the key is not 6, and
    // 6.00 is 6 whatever hundredth of a second the key came at (times of
    // day whose difference in seconds falls just short of a whole one).
    ssv_delay = 5;
    for (int64_t key_at_ms : {10000, 2040, 5360, 60070}) {
        const int64_t now_ms = std::llround(dt_seconds_now() * 1000);
        clock_advance_ms((key_at_ms - now_ms + 86400000) % 86400000);
        draws = 0;
        kbd_activity = 1;
        ssv_idle();
        clock_advance_ms(5990);
        ssv_idle();
        EXPECT_EQ(draws, 0) << key_at_ms;
        clock_advance_ms(10);
        timed = {{'x', false, 0}};
        ssv_idle();
        EXPECT_EQ(draws, 1) << key_at_ms;
    }
}

TEST_F(ScreenSaver, AKeyBeginsANewIdlePeriod) {
    current = this;
    ssv_draw_hook = counting_draw;
    ssv_delay = 5;
    ssv_idle();
    clock_advance_ms(4000);
    kbd_activity = 1;  // a key was polled
    ssv_idle();
    clock_advance_ms(5000);
    ssv_idle();
    EXPECT_EQ(draws, 0);
    clock_advance_ms(1000);
    timed = {{'x', false, 0}};
    ssv_idle();
    EXPECT_EQ(draws, 1);
}

TEST_F(ScreenSaver, AnIdlePeriodRunningPastMidnightStartsItAtOnce) {
    current = this;
    ssv_draw_hook = counting_draw;
    ssv_delay = 600;
    // On to 23:59:50.
    clock_advance_ms(static_cast<int64_t>((86390 - dt_seconds_now()) * 1000));
    ssv_idle();
    clock_advance_ms(15000);
    timed = {{'x', false, 0}};
    ssv_idle();
    EXPECT_EQ(draws, 1);
}

TEST_F(ScreenSaver, TheBoxMovesOnABlankScreenAndTheScreenComesBackExactly) {
    busy_screen();
    const std::vector<uint8_t> before = screen;
    cur_record cursor_before{};
    cur_control(CUR_READ, &cursor_before);
    win_record* top_before = win_top;

    // While the saver runs: snapshots of the screen at some of its polls.
    static std::vector<std::vector<uint8_t>> snapshots;
    snapshots.clear();
    static ScreenSaver* self;
    self = this;
    kbd_poll_hook = [] () -> int {
        if (kbd_idle_busy && polls % 40 == 0) snapshots.push_back(self->screen);
        return poll_with_idle();
    };
    ssv_delay = 5;
    ssv_idle();
    clock_advance_ms(6000);
    timed = {{KEY_ESC, false, 30000}};  // pressed half a minute later
    kbd_poll_hook();  // the poll of a program waiting for a key

    EXPECT_TRUE(timed.empty()) << "the waking key is consumed";
    EXPECT_EQ(screen, before);
    cur_record cursor_after{};
    cur_control(CUR_READ, &cursor_after);
    EXPECT_EQ(cursor_after.row, cursor_before.row);
    EXPECT_EQ(cursor_after.column, cursor_before.column);
    EXPECT_EQ(win_top, top_before);
    EXPECT_EQ(win_restore_from_image, 1);

    ASSERT_GE(snapshots.size(), 3u);
    std::vector<std::pair<int, int>> places;
    for (const std::vector<uint8_t>& shot : snapshots) {
        screen = shot;
        // The box: border from (x - 1, y - 1), 27 x 3 inside.
        int box_row = 0, box_column = 0;
        for (int r = 1; r <= 25 && box_row == 0; ++r) {
            size_t at = line(r).find(SSV_LINE_1);
            if (at != std::string::npos) {
                box_row = r - 1;
                box_column = static_cast<int>(at) + 1 - 3;
            }
        }
        ASSERT_NE(box_row, 0) << "the box is shown";
        EXPECT_GE(box_column, 2);
        EXPECT_LE(box_column, 51);
        EXPECT_GE(box_row, 2);
        EXPECT_LE(box_row, 20);
        EXPECT_NE(line(box_row + 2).find(SSV_LINE_2), std::string::npos);
        places.push_back({box_column, box_row});
        // Everything outside the box and its border is blank.
        for (int r = 1; r <= 25; ++r) {
            for (int c = 1; c <= 80; ++c) {
                const bool in_box = c >= box_column - 1 && c <= box_column + 27 &&
                                    r >= box_row - 1 && r <= box_row + 3;
                if (!in_box && ch(c, r) != ' ') {
                    ADD_FAILURE() << "cell " << c << "," << r << " shows " << int(ch(c, r));
                    r = 26;
                    break;
                }
            }
        }
    }
    std::sort(places.begin(), places.end());
    EXPECT_GT(std::unique(places.begin(), places.end()) - places.begin(), 1) << "the box moves";
    screen = before;
}

TEST_F(ScreenSaver, TheWakingKeyDoesNotReachTheWaitingDialog) {
    // The delay prompt waits; the saver starts; Esc wakes the screen and is
    // swallowed; the operator then types the new delay.
    ssv_delay = 5;
    timed = {{KEY_ESC, false, 20000}, {'6', false, 0}, {'0', false, 0}, {'0', false, 0},
             {KEY_ENTER, false, 0}};
    EXPECT_EQ(ssv_ask_delay(), 600);
    EXPECT_EQ(ssv_delay, 600);
    EXPECT_TRUE(timed.empty());
}

TEST_F(ScreenSaver, TheDelayPromptTakesZeroOrFiveToSixHundred) {
    kbd_idle_hook = nullptr;
    struct check_case {
        const char* text;
        int accepted;
    } checks[] = {{"  0", 1}, {"  5", 1}, {"150", 1}, {"600", 1},
                  {"  1", 0}, {"  4", 0}, {"601", 0}, {"999", 0}};
    for (const check_case& c : checks) EXPECT_EQ(ssv_check_delay(c.text), c.accepted) << c.text;

    struct ask_case {
        const char* typed;  // then Enter
        bool esc;           // Esc after it instead
        int16_t delay;
    } asks[] = {{"0", false, 0}, {"5", false, 5}, {"42", false, 42}, {"12", true, 150},
                {"601", true, 150}, {"4", true, 150}};
    for (const ask_case& c : asks) {
        ssv_delay = 150;
        timed.clear();
        for (const char* p = c.typed; *p; ++p) timed.push_back({uint8_t(*p), false, 0});
        // A refused value keeps the prompt open: Esc then leaves it.
        if (!c.esc) timed.push_back({KEY_ENTER, false, 0});
        if (c.esc && std::string(c.typed) != "12") timed.push_back({KEY_ENTER, false, 0});
        if (c.esc) timed.push_back({KEY_ESC, false, 0});
        EXPECT_EQ(ssv_ask_delay(), c.delay) << c.typed;
        EXPECT_EQ(ssv_delay, c.delay) << c.typed;
        EXPECT_TRUE(timed.empty()) << c.typed;
    }
}

TEST_F(ScreenSaver, WithoutMemoryForTheScreenCopyTheScreenStays) {
    current = this;
    ssv_draw_hook = counting_draw;
    ssv_delay = 5;
    ssv_idle();
    clock_advance_ms(6000);
    // 4000 bytes are needed for the 80 x 25 screen.
    dos_memory_set_budget(dos_memory_in_use() + 3000);
    ssv_idle();
    EXPECT_EQ(draws, 0);
    dos_memory_set_budget(dos_memory_in_use() + 4096);
    timed = {{'x', false, 0}};
    ssv_idle();
    dos_memory_set_budget(0);
    EXPECT_EQ(draws, 1);
    return;
    EXPECT_EQ(draws, 0);
}

}  // namespace
