#include "forms/colour_chooser.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/keyboard.h"

namespace {

constexpr uint8_t M = 1;  // marks a key from the mouse in the tables below

struct colour_case {
    const char* what;
    int mode;
    uint8_t start;
    std::vector<std::pair<uint8_t, uint8_t>> keys;  // key, M when from the mouse
    uint8_t expected;
    bool background_changing;
};

TEST(ColourChooser, Stepping) {
    const colour_case cases[] = {
        {"attribute 0 starts on 15 on 0", CLR_BOTH, 0x00, {}, 0x0F, false},
        {"right wraps the foreground", CLR_BOTH, 0x1F, {{KEY_RIGHT, 0}}, 0x10, false},
        {"left steps down", CLR_BOTH, 0x1E, {{KEY_LEFT, 0}}, 0x1D, false},
        {"0 on 0 becomes 1 on 0", CLR_BOTH, 0x01, {{KEY_LEFT, 0}}, 0x01, false},
        {"stepping through 0 on 0", CLR_BOTH, 0x02, {{KEY_LEFT, 0}, {KEY_LEFT, 0}}, 0x01, false},
        {"down changes the background", CLR_BOTH, 0x1F, {{KEY_DOWN, 0}, {KEY_RIGHT, 0}}, 0x2F, true},
        {"up goes back to the foreground", CLR_BOTH, 0x1F, {{KEY_DOWN, 0}, {KEY_UP, 0}, {KEY_RIGHT, 0}}, 0x10, false},
        {"background wraps", CLR_BOTH, 0x07, {{KEY_DOWN, 0}, {KEY_LEFT, 0}}, 0xF7, true},
        {"background to 0 with foreground 0", CLR_BOTH, 0x10, {{KEY_DOWN, 0}, {KEY_LEFT, 0}}, 0x01, true},
        {"mode 0: up and down change nothing", CLR_FOREGROUND_ONLY, 0x1F, {{KEY_DOWN, 0}, {KEY_RIGHT, 0}}, 0x10, false},
        {"mouse: every third down counts", CLR_BOTH, 0x1F, {{KEY_DOWN, M}, {KEY_DOWN, M}, {KEY_RIGHT, 0}}, 0x10, false},
        {"mouse: the third down switches", CLR_BOTH, 0x1F, {{KEY_DOWN, M}, {KEY_DOWN, M}, {KEY_DOWN, M}, {KEY_RIGHT, 0}}, 0x2F, true},
        {"mouse: up on the foreground is ignored and restarts", CLR_BOTH, 0x1F,
         {{KEY_DOWN, M}, {KEY_DOWN, M}, {KEY_UP, M}, {KEY_DOWN, M}, {KEY_RIGHT, 0}}, 0x10, false},
        {"mouse: up from the background", CLR_BOTH, 0x1F,
         {{KEY_DOWN, 0}, {KEY_UP, M}, {KEY_UP, M}, {KEY_UP, M}}, 0x1F, false},
        {"mouse sideways steps at once", CLR_BOTH, 0x1F, {{KEY_RIGHT, M}}, 0x10, false},
    };
    for (const colour_case& c : cases) {
        clr_state s = clr_start(c.mode, c.start);
        for (auto [key, mouse] : c.keys) clr_step(&s, key, mouse == M);
        EXPECT_EQ(clr_attribute(s), c.expected) << c.what;
        EXPECT_EQ(s.background_changing, c.background_changing) << c.what;
    }
}

}  // namespace
