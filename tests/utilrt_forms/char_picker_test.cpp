// The utility character picker's window colour.
#include "utilrt/forms/char_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/windows.h"
#include "forms/char_picker.h"
#include "forms/help_windows.h"
#include "tests/forms/screen_shots_fixture.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/forms/rules.h"

namespace {

using forms_profile = profile_guard<ut::forms_rules_install>;

// Runs the picker under the utility forms rules. SetUp puts the remembered position back after the
// base class has set up the screen, so a test does not start on the cell where an earlier one left
// the highlight.
class UtilityCharacterPicker : public ShotScreen {
protected:
    forms_profile profile;

    void SetUp() override {
        ShotScreen::SetUp();
        pick_last_column = 8;
        pick_last_row = 1;
    }
};

TEST_F(UtilityCharacterPicker, TheWindowTakesTheColourAndZeroMeansThirtyOne) {
    const struct {
        uint16_t colour;
        uint8_t shown;
    } cases[] = {{0, 31}, {0x4E, 0x4E}};
    for (const auto& c : cases) {
        shots.clear();
        // Each pick moves the remembered position, so it is set again per case: both cases expect
        // the highlight to go from screen column 14 to column 26 of row 3.
        pick_last_column = 8;
        pick_last_row = 1;
        keys("<Right><Enter>");
        uint8_t key = 0;
        EXPECT_EQ(ut::fld_pick_character(&key, c.colour, 0), 1);
        EXPECT_EQ(key, 179);
        // One shot for each key read: shots[0] is the screen before <Right>, shots[1] the screen
        // before <Enter>.
        ASSERT_EQ(shots.size(), 2u);
        // The window is gone once the call returns, so the shot is put in place of the screen for
        // attr to read.
        screen = shots[0];
        EXPECT_EQ(attr(7, 2), c.shown) << "the border";
        EXPECT_EQ(attr(26, 3), c.shown) << "a cell";
        EXPECT_EQ(attr(14, 3), PICK_HIGHLIGHT);
        screen = shots[1];
        EXPECT_EQ(attr(14, 3), c.shown) << "the cell put back after the highlight";
        EXPECT_EQ(attr(26, 3), PICK_HIGHLIGHT);
        EXPECT_EQ(win_top, nullptr);
    }
}

TEST_F(UtilityCharacterPicker, AltF1OpensThisPickerAndItsF1TheUtilityPickCharacterWindow) {
    // What stands on top while each key is read: the help window's title
    // and its title position.
    static std::vector<std::pair<std::string, int>> tops;
    tops.clear();
    kbd_read_hook = []() -> uint8_t {
        if (win_top != nullptr) tops.emplace_back(win_top->title, win_top->title_pos);
        return scripted_key();
    };
    for (ut::rt_profile p : {ut::rt_profile::utility, ut::rt_profile::main}) {
        profile.use(p);
        // The utility pass calls through the pointer as it stands; the main pass aims it at the
        // main library's picker, so the same keys give title position 1, then 0.
        fld_character_picker = p == ut::rt_profile::utility ? fld_character_picker : ::fld_pick_character;
        tops.clear();
        keys("<F1>x<Esc>");
        uint8_t key = 0;
        EXPECT_EQ(fld_character_picker(&key, 0, 0), 0);
        // Three reads: F1 with the picker on top, x with the help window on top, Esc back in the
        // picker. Hence tops[1] is the help window.
        ASSERT_EQ(tops.size(), 3u);
        EXPECT_EQ(tops[1].first, "\264 Pick Character \303");
        EXPECT_EQ(tops[1].second, p == ut::rt_profile::utility ? 1 : 0) << "the utility window's title position";
    }
}

TEST_F(UtilityCharacterPicker, BoxCharactersHelpWindow) {
    win_record* w = hlp_box_characters();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 9);
    EXPECT_EQ(w->y, 18);
    EXPECT_EQ(w->width, 66);
    EXPECT_EQ(w->height, 2);
    EXPECT_STREQ(w->title, "\264 Box Characters \303");
    // The window is made visible before its text is read back from the screen; its two rows are 18
    // and 19, each 66 characters from column 9.
    win_set_visible(1, w);
    EXPECT_EQ(text(9, 18, 66), " Use the cursor left,  and right  arrow keys to highlight the box ");
    EXPECT_EQ(text(9, 19, 66), " character you desire, then press <Enter>.  Press <Esc> to abort. ");
    win_close(&w);
}

} // namespace
