// The utility screen saver: when it starts, and that it leaves the screen
// and the heap as it found them.
#include "utilrt/forms/screen_saver.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/keyboard.h"
#include "forms/screen_saver.h"
#include "platform/clock.h"
#include "tests/forms/edit_screen_fixture.h"
#include "utilrt/base/heap.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/forms/rules.h"

namespace {

using forms_profile = profile_guard<ut::forms_rules_install>;

int draws = 0;
void counting_draw() { ++draws; }

class UtilitySaver : public EditScreen {
protected:
    forms_profile profile;

    void SetUp() override {
        EditScreen::SetUp();
        ut::ssv_init();
        ssv_draw_hook = counting_draw;
        draws = 0;
    }
    void TearDown() override {
        kbd_idle_hook = nullptr;
        ssv_draw_hook = nullptr;
        ssv_delay = SSV_DEFAULT_DELAY;
        EditScreen::TearDown();
    }
};

TEST_F(UtilitySaver, StartsOnTheFirstPollMoreThanTheDelayWithItsFraction) {
    EXPECT_EQ(kbd_idle_hook, &ut::ssv_idle);
    EXPECT_EQ(ssv_delay, SSV_DEFAULT_DELAY);
    const struct {
        int16_t delay;
        int64_t after_ms;
        bool started;
    } cases[] = {
        {5, 5000, false}, {5, 5010, true},  // the library waits for 6 whole seconds
        {150, 150500, true}, {0, 700000, false},
    };
    for (const auto& c : cases) {
        ssv_delay = c.delay;
        draws = 0;
        kbd_activity = 1;
        ut::ssv_idle();  // the idle period begins
        clock_advance_ms(c.after_ms);
        pending().clear();
        if (c.started) keys("x");  // the waking key
        ut::ssv_idle();
        EXPECT_EQ(draws, c.started ? 1 : 0) << c.delay << " after " << c.after_ms << " ms";
    }
    // The library's saver under its own rules still counts whole seconds.
    profile.use(ut::rt_profile::main);
    ssv_delay = 5;
    draws = 0;
    kbd_activity = 1;
    ssv_idle();
    clock_advance_ms(5500);
    ssv_idle();
    EXPECT_EQ(draws, 0);
}

TEST_F(UtilitySaver, TheScreenAndTheHeapComeBackAsTheyWere) {
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(1 + i % 200);
    const std::vector<uint8_t> before = screen;
    const uint32_t free_before = ut::heap_free_bytes();
    ssv_delay = 5;
    kbd_activity = 1;
    ut::ssv_idle();
    clock_advance_ms(5100);
    keys("x");  // the key that wakes the screen
    ut::ssv_idle();
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(pending().empty()) << "the waking key is consumed";
    EXPECT_EQ(screen, before);
    EXPECT_EQ(ut::heap_free_bytes(), free_before);
}

TEST_F(UtilitySaver, TheDelayCheckTakesZeroOrFiveToSixHundred) {
    const struct {
        const char* text;
        int accepted;
    } checks[] = {{"  0", 1}, {"  5", 1}, {"600", 1}, {"  4", 0}, {"601", 0}, {"abc", 1}};
    for (const auto& c : checks) EXPECT_EQ(ut::ssv_check_delay(c.text), c.accepted) << c.text;
}

} // namespace
