/*
 * Checks the colour chooser in two layers: first the stepping alone, where a state is started from
 * an attribute, fed keys and turned back into an attribute, then the dialog on its chart, driven
 * by scripted keys and judged by its result and by screen shots. An attribute holds the background
 * in its high four bits and the foreground in the low four, so 0x1F is 15 on 1. Left and right
 * step one of the two, and up and down select which.
 */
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
    // Each half wraps on its own: right from 0x1F gives 0x10, and left on the background of 0x07
    // gives 0xF7. The result is never 0 on 0: 0x02 steps left to 0x01, and the next step would
    // reach 0x00 and ends on 0x01 again. Likewise 0x10 with its background stepped to 0 becomes
    // 0x01. Mouse downs are counted and the third one switches; an up in between starts the count
    // again, so down, down, up, down does not switch.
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
        // A single state runs through the whole key list of a row, so the mouse count carries over
        // from key to key.
        for (auto [key, mouse] : c.keys) clr_step(&s, key, mouse == M);
        EXPECT_EQ(clr_attribute(s), c.expected) << c.what;
        EXPECT_EQ(s.background_changing, c.background_changing) << c.what;
    }
}

}  // namespace

#include "screen_shots_fixture.h"

namespace {

// The chooser on its chart (48 x 8 from column 17, row 7): chart cell
// (c, r) is screen cell (16 + c, 6 + r).
class ColourChooserDialog : public ShotScreen {
protected:
    // Here k is the index of the shot; chart cell (1, 1) falls on screen cell (17, 7).
    uint8_t chart_ch(size_t k, int c, int r) const { return shot_ch(k, 16 + c, 6 + r); }
    uint8_t chart_attr(size_t k, int c, int r) const { return shot_attr(k, 16 + c, 6 + r); }
    std::string chart_text(size_t k, int c, int r, int n) const { return shot_text(k, 16 + c, 6 + r, n); }
};

TEST_F(ColourChooserDialog, ChoosesOnTheChart) {
    // Esc returns the starting attribute whatever was stepped before it: the dialog had reached
    // 0x2F and still gives 0x1F. In the help row the x is used up by the help, so the following
    // Right is the first step.
    struct dialog_case {
        const char* what;
        int mode;
        uint8_t start;
        const char* keys;
        uint8_t result;
    } cases[] = {
        {"attribute 0 starts on 15 on 0", CLR_BOTH, 0x00, "<Enter>", 0x0F},
        {"left twice", CLR_BOTH, 0x1F, "<Left><Left><Enter>", 0x1D},
        {"the background", CLR_BOTH, 0x1F, "<Down><Right><Enter>", 0x2F},
        {"Esc gives the attribute back", CLR_BOTH, 0x1F, "<Down><Right><Esc>", 0x1F},
        {"stepping onto 0 on 0", CLR_BOTH, 0x02, "<Left><Left><Enter>", 0x01},
        {"mode 0: down changes nothing", CLR_FOREGROUND_ONLY, 0x1F, "<Down><Right><Enter>", 0x10},
        {"help, then on", CLR_BOTH, 0x1F, "<F1>x<Right><Enter>", 0x10},
    };
    for (const dialog_case& c : cases) {
        keys(c.keys);
        EXPECT_EQ(cfg_choose_colour(c.mode, c.start, 0, 0), c.result) << c.what;
        EXPECT_TRUE(pending().empty()) << c.what;
        const std::string k = c.keys;
        // The returned attribute cannot always tell Esc from Enter, so the exit key is checked
        // too, with the expected one derived from the script.
        EXPECT_EQ(fld_exit_key, k.find("<Esc>") != std::string::npos ? KEY_ESC : KEY_ENTER) << c.what;
        EXPECT_EQ(win_top, nullptr) << c.what;
    }
}

TEST_F(ColourChooserDialog, MarkersSampleAndValues) {
    keys("<Down><Enter>");
    cfg_choose_colour(CLR_BOTH, 0x1E, 0, 0);
    // Shot 0 is the chart before Down, with the foreground selected, and shot 1 the chart after
    // it.
    ASSERT_EQ(shots.size(), 2u);
    // The foreground marker under colour 14, blinking while it is changed;
    // the background marker over colour 1.
    EXPECT_EQ(chart_ch(0, 17 + 14, 4), 0x18);
    // Colour n stands in chart column 17 + n. For 0x1E the foreground marker is at 17 + 14 = 31
    // and the background marker at 17 + 1 = 18. Adding 0x80 sets the blink bit, which moves to the
    // other marker once Down has changed the selection.
    EXPECT_EQ(chart_attr(0, 17 + 14, 4), 31 + 0x80);
    EXPECT_EQ(chart_ch(0, 17 + 1, 5), 0x19);
    EXPECT_EQ(chart_attr(0, 17 + 1, 5), 31);
    EXPECT_EQ(chart_attr(1, 17 + 14, 4), 31);
    EXPECT_EQ(chart_attr(1, 17 + 1, 5), 31 + 0x80);
    // The sample and the value in decimal and hexadecimal.
    EXPECT_EQ(chart_attr(0, 35, 3), 0x1E);
    EXPECT_EQ(chart_attr(0, 47, 6), 0x1E);
    EXPECT_EQ(chart_text(0, 43, 1, 3), " 30");
    EXPECT_EQ(chart_text(0, 43, 8, 3), "$1E");
    // The bars: foreground colours as blocks, backgrounds as squares.
    EXPECT_EQ(chart_ch(0, 17 + 5, 3), 219);
    EXPECT_EQ(chart_attr(0, 17 + 5, 3), 5);
    EXPECT_EQ(chart_ch(0, 17 + 9, 6), 254);
    // Background 9 under foreground 15 is 16 * 9 + 15 = 159.
    EXPECT_EQ(chart_attr(0, 17 + 9, 6), 16 * 9 + 15);
}

TEST_F(ColourChooserDialog, ModeZeroHidesTheBackgroundBar) {
    keys("<Enter>");
    cfg_choose_colour(CLR_FOREGROUND_ONLY, 0x1E, 0, 0);
    // The blanks reach from column 1 to 33, past the last colour at 17 + 15 = 32, so any label to
    // the left of the bar is covered as well.
    EXPECT_EQ(chart_text(0, 1, 6, 33), std::string(33, ' '));
    EXPECT_EQ(chart_attr(0, 17 + 9, 6), 31);
    EXPECT_EQ(chart_ch(0, 17 + 1, 5), ' ') << "no background marker";
}

}  // namespace
