// The built-in help windows' descriptions: sizes, places and the texts that
// carry the operating instructions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/help_windows.h"

TEST(HelpWindows, EveryLineFitsItsWindow) {
    for (hlp_profile p : {HLP_PROFILE_LIBRARY, HLP_PROFILE_UTILITY}) {
        for (int id = 0; id < HLP_WINDOW_COUNT; ++id) {
            const hlp_window_def* d = hlp_window_definition(static_cast<hlp_window_id>(id), p);
            if (d == nullptr) continue;
            SCOPED_TRACE(d->title);
            EXPECT_EQ(std::strlen(d->border), 8u);
            EXPECT_LE(d->column + d->width + 1, 81);
            EXPECT_LE(d->row + d->height + 1, 26);
            for (int r = 0; r < d->height; ++r) EXPECT_EQ(std::strlen(d->lines[r]), d->width) << r + 1;
            for (size_t i = 0; i < d->run_count; ++i) {
                EXPECT_LE(d->runs[i].column + d->runs[i].count - 1, d->width);
                EXPECT_LE(d->runs[i].row, d->height);
            }
        }
    }
}

TEST(HelpWindows, PlacesAndProfiles) {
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
        {HLP_PICK_CHARACTER, HLP_PROFILE_UTILITY, 12, 17, 57, 4, 47, 46, 1},
        {HLP_DIRECTORY, HLP_PROFILE_UTILITY, 6, 14, 71, 9, 47, 46, 1},
        {HLP_MANUAL_COMMANDS, HLP_PROFILE_UTILITY, 4, 9, 73, 11, 47, 46, 1},
        {HLP_CHOOSE, HLP_PROFILE_UTILITY, 20, 10, 40, 6, 47, 46, 1},
    };
    for (const fixture& c : cases) {
        const hlp_window_def* d = hlp_window_definition(c.id, c.profile);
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
    EXPECT_EQ(hlp_window_definition(HLP_PALETTE_CHART, HLP_PROFILE_UTILITY), nullptr);
    EXPECT_EQ(hlp_window_definition(HLP_FILE_RECOVERY, HLP_PROFILE_UTILITY), nullptr);
}

TEST(HelpWindows, UtilityTextsDifferWhereTheyShould) {
    const hlp_window_def* lib = hlp_window_definition(HLP_DIRECTORY, HLP_PROFILE_LIBRARY);
    const hlp_window_def* zn = hlp_window_definition(HLP_DIRECTORY, HLP_PROFILE_UTILITY);
    EXPECT_EQ(std::string(zn->lines[0]).substr(0, 33),
              " Use the cursor \030,\031,\032,\033,  keys to");
    EXPECT_EQ(std::string(lib->lines[0]).substr(0, 25), " Use the cursor \030\031\032\033 keys");
    for (int r = 0; r < 9; ++r) {
        std::string a = lib->lines[r];
        std::string b = zn->lines[r];
        if (r == 0) continue;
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
    int foreground[33] = {};
    int background[33] = {};
    for (int c = 17; c <= 32; ++c) background[c] = d->fill_attr;
    for (size_t i = 0; i < d->run_count; ++i) {
        (d->runs[i].row == 3 ? foreground : background)[d->runs[i].column] = d->runs[i].attr;
    }
    for (int colour = 0; colour < 16; ++colour) {
        int f = foreground[17 + colour];
        EXPECT_EQ(f & 0x0F, colour);
        EXPECT_EQ(f >> 4, colour == 0 ? 1 : 0);  // colour 0 on blue
        EXPECT_EQ(background[17 + colour] >> 4, colour);
    }
    // Backgrounds 8 to 15 stand under "Blink".
    EXPECT_EQ(std::string(d->lines[7]).find("Blink") + 1, 27u);
    EXPECT_EQ(std::string(d->lines[5]).substr(24, 8), std::string(8, '\376'));
}
