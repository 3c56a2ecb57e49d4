// The built-in help windows' descriptions: sizes, places and the texts that
// carry the operating instructions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/help_windows.h"

// Each window id is tried under both profiles. A null definition means that the profile has no
// such window, so it is skipped instead of failing the test.
TEST(HelpWindows, EveryLineFitsItsWindow) {
    for (hlp_profile p : {HLP_PROFILE_LIBRARY, HLP_PROFILE_UTILITY}) {
        for (int id = 0; id < HLP_WINDOW_COUNT; ++id) {
            const hlp_window_def* d = hlp_window_definition(static_cast<hlp_window_id>(id), p);
            if (d == nullptr) continue;
            SCOPED_TRACE(d->title);
            EXPECT_EQ(std::strlen(d->border), 8u);
            // Column and row name the first cell inside the border, so column + width is the right
            // border's column and must not pass 80. File recovery just fits: 2 + 78 + 1 = 81
            // across and 2 + 23 + 1 = 26 down.
            EXPECT_LE(d->column + d->width + 1, 81);
            EXPECT_LE(d->row + d->height + 1, 26);
            // The length must match exactly, not just fit: each line is padded with blanks to the
            // full width. The number added on failure is the row counted from 1.
            for (int r = 0; r < d->height; ++r) EXPECT_EQ(std::strlen(d->lines[r]), d->width) << r + 1;
            for (size_t i = 0; i < d->run_count; ++i) {
                // Run columns and rows count from 1, so a run of 3 cells from column 27 ends at 27
                // + 3 - 1 = 29.
                EXPECT_LE(d->runs[i].column + d->runs[i].count - 1, d->width);
                EXPECT_LE(d->runs[i].row, d->height);
            }
        }
    }
}

TEST(HelpWindows, PlacesAndProfiles) {
    // The expected values, in the order of the fields below. Colours are text attributes,
    // background * 16 + foreground: 47 is 2 * 16 + 15. Position 0 starts the title at the border's
    // second character, 1 centres it.
    struct fixture {
        hlp_window_id id;
        hlp_profile profile;
        int column, row, width, height, fill, border, position;
    };
    const fixture cases[] = {
        {HLP_PALETTE_CHART, HLP_PROFILE_LIBRARY, 17, 7, 48, 8, 31, 30, 0},
        {HLP_PALETTE, HLP_PROFILE_LIBRARY, 12, 16, 58, 6, 47, 46, 0},
        {HLP_PICK_CHARACTER, HLP_PROFILE_LIBRARY, 12, 17, 57, 4, 47, 46, 0},
        {HLP_DIRECTORY, HLP_PROFILE_LIBRARY, 6, 14, 71, 9, 47, 46, 0},
        {HLP_MANUAL_COMMANDS, HLP_PROFILE_LIBRARY, 4, 9, 73, 11, 47, 46, 0},
        {HLP_FILE_RECOVERY, HLP_PROFILE_LIBRARY, 2, 2, 78, 23, 63, 62, 0},
        {HLP_CHOOSE, HLP_PROFILE_LIBRARY, 20, 10, 40, 6, 47, 46, 1},
        {HLP_BOX_CHARACTERS, HLP_PROFILE_LIBRARY, 9, 18, 66, 2, 47, 46, 0},
        {HLP_PICK_CHARACTER, HLP_PROFILE_UTILITY, 12, 17, 57, 4, 47, 46, 1},
        {HLP_DIRECTORY, HLP_PROFILE_UTILITY, 6, 14, 71, 9, 47, 46, 1},
        {HLP_MANUAL_COMMANDS, HLP_PROFILE_UTILITY, 4, 9, 73, 11, 47, 46, 1},
        {HLP_CHOOSE, HLP_PROFILE_UTILITY, 20, 10, 40, 6, 47, 46, 1},
    };
    for (const fixture& c : cases) {
        const hlp_window_def* d = hlp_window_definition(c.id, c.profile);
        // Stops the test here on null, because the next lines read through the pointer.
        ASSERT_NE(d, nullptr);
        SCOPED_TRACE(d->title);
        EXPECT_EQ(d->column, c.column);
        EXPECT_EQ(d->row, c.row);
        EXPECT_EQ(d->width, c.width);
        EXPECT_EQ(d->height, c.height);
        EXPECT_EQ(d->fill_attr, c.fill);
        EXPECT_EQ(d->border_attr, c.border);
        EXPECT_EQ(d->shadow, 8);
        EXPECT_EQ(d->title_position, c.position);
    }
    // These two windows belong to the library profile alone; asking for them under the other one
    // gives null, not a fallback.
    EXPECT_EQ(hlp_window_definition(HLP_PALETTE_CHART, HLP_PROFILE_UTILITY), nullptr);
    EXPECT_EQ(hlp_window_definition(HLP_FILE_RECOVERY, HLP_PROFILE_UTILITY), nullptr);
}

TEST(HelpWindows, UtilityTextsDifferWhereTheyShould) {
    const hlp_window_def* lib = hlp_window_definition(HLP_DIRECTORY, HLP_PROFILE_LIBRARY);
    const hlp_window_def* zn = hlp_window_definition(HLP_DIRECTORY, HLP_PROFILE_UTILITY);
    // The octal codes 030 to 033 are the up, down, right and left arrows of the PC character set.
    // The utility text puts commas between them, the library text does not.
    EXPECT_EQ(std::string(zn->lines[0]).substr(0, 33),
              " Use the cursor \030,\031,\032,\033,  keys to");
    EXPECT_EQ(std::string(lib->lines[0]).substr(0, 25), " Use the cursor \030\031\032\033 keys");
    for (int r = 0; r < 9; ++r) {
        std::string a = lib->lines[r];
        std::string b = zn->lines[r];
        // The first row differs in its wording and was compared above.
        if (r == 0) continue;
        // These two rows differ only in their quotation marks. Once the library's single quotes
        // are doubled the rows must agree, and the inequality proves that there was a quote to
        // change.
        if (r == 4 || r == 6) {
            for (char& c : a) if (c == '\'') c = '"';
            EXPECT_NE(a, lib->lines[r]);
        }
        EXPECT_EQ(a, b) << r + 1;
    }
    EXPECT_EQ(std::string(hlp_window_definition(HLP_MANUAL_COMMANDS, HLP_PROFILE_UTILITY)->lines[0])
                  .substr(0, 5),
              " \030,\031 ");
    EXPECT_EQ(std::string(hlp_window_definition(HLP_MANUAL_COMMANDS, HLP_PROFILE_LIBRARY)->lines[10]),
              " ESC ..................... Leave the Online Manual.                      ");
}

TEST(HelpWindows, ColourChartShowsEveryColour) {
    const hlp_window_def* d = hlp_window_definition(HLP_PALETTE_CHART, HLP_PROFILE_LIBRARY);
    // Both arrays are indexed by window column counted from 1; colour n stands in column 17 + n,
    // so 32 is the last index needed.
    int foreground[33] = {};
    int background[33] = {};
    // A column without a run of its own shows the window's fill, so that is the starting value.
    // Fill 31 has background 31 >> 4 = 1, which lets colour 1 do without a run.
    for (int c = 17; c <= 32; ++c) background[c] = d->fill_attr;
    for (size_t i = 0; i < d->run_count; ++i) {
        (d->runs[i].row == 3 ? foreground : background)[d->runs[i].column] = d->runs[i].attr;
    }
    for (int colour = 0; colour < 16; ++colour) {
        int f = foreground[17 + colour];
        // The low four bits hold the foreground, the high four the background. Colour 0 has
        // attribute 16, black on blue, since black on black could not be seen.
        EXPECT_EQ(f & 0x0F, colour);
        EXPECT_EQ(f >> 4, colour == 0 ? 1 : 0);  // colour 0 on blue
        EXPECT_EQ(background[17 + colour] >> 4, colour);
    }
    // Backgrounds 8 to 15 stand under "Blink".
    EXPECT_EQ(std::string(d->lines[7]).find("Blink") + 1, 27u);
    // Offset 24 is column 25, where colour 8 begins; the eight squares reach column 32, colour 15.
    EXPECT_EQ(std::string(d->lines[5]).substr(24, 8), std::string(8, '\376'));
}

#include <vector>

#include "base/windows.h"
#include "tests/menus/menu_screen_cells.h"

namespace {

// Gives each test a fresh 25-row screen and closes whatever windows it leaves open, even when an
// assertion ends it early.
class HelpWindowScreen : public ::testing::Test {
protected:
    void SetUp() override { screen.start(25); }
    void TearDown() override { win_close_all(); }
    uint8_t ch(int column, int row) const { return screen.ch(column, row); }
    uint8_t attr(int column, int row) const { return screen.attr(column, row); }
    std::string text(int column, int row, int count) const { return screen.text(column, row, count); }
    menu_fixture::screen_cells screen;
};

}  // namespace

TEST_F(HelpWindowScreen, OpensHiddenWithItsTextAndColours) {
    win_record* w = hlp_file_recovery();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, win_top);
    EXPECT_EQ(w->visible, 0);
    EXPECT_EQ(text(2, 2, 10), std::string(10, ' '));  // nothing shown yet
    win_set_visible(1, w);
    // Window cell (c, r) lies on screen at (c + 1, r + 1).
    EXPECT_EQ(text(2, 2, 30), "   This module will enable you");
    EXPECT_EQ(text(27 + 1, 23 + 1, 3), "Esc");
    EXPECT_EQ(attr(27 + 1, 23 + 1), 75);
    // "Esc" fills cells 27 to 29, so cell 30 shows that the highlight stops there and the fill
    // colour 63 returns.
    EXPECT_EQ(attr(30 + 1, 23 + 1), 63);
    EXPECT_EQ(attr(43 + 1, 23 + 1), 75);
    EXPECT_EQ(text(2 + 1, 18 + 1, 8), "Selected");
    EXPECT_EQ(attr(2 + 1, 18 + 1), 112);
    EXPECT_EQ(attr(11 + 1, 18 + 1), 31);
    EXPECT_EQ(attr(5 + 1, 5 + 1), 75);
    EXPECT_EQ(attr(22 + 1, 11 + 1), 31);
    EXPECT_EQ(attr(75 + 1, 11 + 1), 63);
    // The title on the top border, at position 0 (from the second character).
    EXPECT_EQ(text(2, 1, 17), "\304 File Recovery \304");
    // Closing takes the pointer's address and sets it to null, so the caller keeps no pointer to a
    // closed window.
    win_close(&w);
    EXPECT_EQ(w, nullptr);
}

TEST_F(HelpWindowScreen, EveryLibraryWindowOpens) {
    win_record* (*const operations[])() = {hlp_palette_chart, hlp_palette,        hlp_pick_character,
                                           hlp_directory,     hlp_manual_commands, hlp_file_recovery,
                                           hlp_choose};
    for (auto open : operations) {
        win_record* w = open();
        ASSERT_NE(w, nullptr);
        win_set_visible(1, w);
        win_close(&w);
    }
    win_record* chart = hlp_palette_chart();
    win_set_visible(1, chart);
    // The chart's inside starts at column 17, row 7, so cell (c, r) lies at (16 + c, 6 + r). Cell
    // 17 of row 3 is colour 0.
    EXPECT_EQ(attr(16 + 17, 6 + 3), 16);  // foreground 0 on blue
    EXPECT_EQ(attr(16 + 32, 6 + 3), 15);
    EXPECT_EQ(attr(16 + 18, 6 + 6), 31);  // the window's own colour: background 1
    EXPECT_EQ(text(17, 7, 19), "                  L");
    // Opened while the chart is still showing; the fixture's teardown closes both.
    win_record* choose = hlp_choose();
    win_set_visible(1, choose);
    // The text read is the whole top border: from column 20 - 1 = 19, 40 + 2 = 42 characters, on
    // row 10 - 1 = 9. The title's place, 29 / 2 = 14, counts from 1, hence offset 13.
    EXPECT_EQ(text(19, 9, 42).find("\304 Choose Help \304"), 13u);  // centred: (42 - 15 + 2) / 2
}
