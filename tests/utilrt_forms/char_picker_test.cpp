// The utility character picker's window colour.
#include "utilrt/forms/char_picker.h"

#include <gtest/gtest.h>

#include "base/windows.h"
#include "forms/char_picker.h"
#include "tests/forms/screen_shots_fixture.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/forms/rules.h"

namespace {

using forms_profile = profile_guard<ut::forms_rules_install>;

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
        pick_last_column = 8;
        pick_last_row = 1;
        keys("<Right><Enter>");
        uint8_t key = 0;
        EXPECT_EQ(ut::fld_pick_character(&key, c.colour, 0), 1);
        EXPECT_EQ(key, 179);
        ASSERT_EQ(shots.size(), 2u);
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

} // namespace
