/*
 * Checks the character picker in two layers: first the table of codes with its cell lookup and
 * arrow movement as plain data, then the window itself, driven by scripted keys and judged by its
 * result and by screen shots. The window starts on the cell held in pick_last_column and
 * pick_last_row and stores the new one when a key is picked or handed on. These globals outlive a
 * call, so the window tests set them beforehand.
 */
#include "forms/char_picker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CharacterPickerTable, Layout) {
    pick_table t;
    pick_fill_table(&t);
    // From row 9 on, a code sits in every second column. In row 9 the code is column / 2, so
    // column 64 holds 32. Row 10 starts at 128 and each later row 32 higher: row 12 starts at 192,
    // and its column 64 holds 192 + 31 = 223. The last cell of row 13 breaks the series with 127
    // where 255 would follow.
    struct cell_case {
        int column, row;
        int code;
    } cases[] = {
        {8, 1, 196},  {20, 1, 179}, {56, 1, 254}, {7, 1, ' '},  {6, 3, 218},  {10, 3, 191},
        {46, 3, 187}, {56, 3, 220}, {54, 5, 221}, {58, 5, 222}, {44, 7, 202}, {8, 2, ' '},
        {2, 9, 1},    {64, 9, 32},  {65, 9, ' '}, {2, 10, 128}, {64, 12, 223}, {62, 13, 254},
        {64, 13, 127}, {1, 13, ' '},
    };
    for (const cell_case& c : cases) {
        EXPECT_EQ(pick_cell(t, c.column, c.row), c.code) << c.column << "," << c.row;
    }
    // strlen stops at a zero byte, so this also proves that blank cells hold spaces and not zeros.
    for (const auto& row : t.rows) EXPECT_EQ(std::strlen(row), static_cast<size_t>(PICK_COLUMNS));
}

TEST(CharacterPickerTable, ArrowsSkipBlanksAndStopAtTheEdges) {
    pick_table t;
    pick_fill_table(&t);
    // Keys 200, 203, 205 and 208 are up, left, right and down. A move runs on over blanks until it
    // meets a filled cell, as from column 8 to 20 in row 1; if it reaches the edge first, the
    // position stays as it was.
    struct move_case {
        int column, row;
        uint8_t key;
        int to_column, to_row;
    } cases[] = {
        {64, 9, 205, 64, 9},   // column 65 holds nothing
        {8, 1, 208, 8, 3},     // down past the blank row 2
        {8, 3, 200, 8, 1},
        {6, 3, 200, 6, 3},     // row 1 is blank above: undone
        {8, 1, 205, 20, 1},    // right past the blanks
        {2, 9, 203, 2, 9},     // column 1 is blank
        {56, 7, 208, 56, 9},
        {64, 13, 208, 64, 13}, // the last row
        {8, 1, 200, 8, 1},     // the first row
        {8, 1, 13, 8, 1},      // not an arrow
    };
    for (const move_case& c : cases) {
        int column = c.column, row = c.row;
        pick_move(t, c.key, &column, &row);
        EXPECT_EQ(column, c.to_column) << c.column << "," << c.row << " key " << int(c.key);
        EXPECT_EQ(row, c.to_row) << c.column << "," << c.row << " key " << int(c.key);
    }
}

}  // namespace

#include "base/windows.h"
#include "screen_shots_fixture.h"

namespace {

// The picker's window: 65 x 13 from column 7, row 3.
class CharacterPicker : public ShotScreen {
protected:
    void SetUp() override {
        ShotScreen::SetUp();
        pick_last_column = 8;
        pick_last_row = 1;
    }
};

TEST_F(CharacterPicker, PicksACharacterOrHandsTheKeyOn) {
    // A result of 1 comes with a key and updates the remembered cell, even when a typed character
    // is handed on after a move. Esc gives 0, leaves key alone and forgets the move. Four downs
    // from row 1 pass rows 3, 5 and 7 to row 9, where column 8 holds code 4.
    struct pick_case {
        const char* what;
        int column, row;  // the remembered cell
        const char* keys;
        int result;
        int key;
        int to_column, to_row;  // remembered afterwards
    } cases[] = {
        {"Enter on the remembered cell", 8, 1, "<Enter>", 1, 196, 8, 1},
        {"right past the blanks", 8, 1, "<Right><Enter>", 1, 179, 20, 1},
        {"down to the codes", 8, 1, "<Down><Down><Down><Down><Enter>", 1, 4, 8, 9},
        {"right from column 64 stays", 64, 9, "<Right><Enter>", 1, 32, 64, 9},
        {"a typed character is handed on", 8, 1, "<Right>x", 1, 'x', 20, 1},
        {"F2 is handed on", 8, 1, "<F2>", 1, KEY_F2, 8, 1},
        {"Esc picks nothing", 8, 1, "<Right><Esc>", 0, 0, 8, 1},
        {"help, then on", 8, 1, "<F1>q<Enter>", 1, 196, 8, 1},
    };
    for (const pick_case& c : cases) {
        pick_last_column = uint8_t(c.column);
        pick_last_row = uint8_t(c.row);
        // Compared as a std::string, since == on two char pointers would compare addresses. F2 is
        // queued directly instead of through the key script.
        if (std::string(c.keys) == "<F2>") {
            pending().push_back({KEY_F2, true});
        } else {
            keys(c.keys);
        }
        uint8_t key = 0;
        EXPECT_EQ(fld_pick_character(&key, 0, 0), c.result) << c.what;
        EXPECT_EQ(key, c.key) << c.what;
        EXPECT_EQ(pick_last_column, c.to_column) << c.what;
        EXPECT_EQ(pick_last_row, c.to_row) << c.what;
        // An empty queue shows that the picker took the whole script, and a null win_top that no
        // window, help included, stays open.
        EXPECT_TRUE(pending().empty()) << c.what;
        EXPECT_EQ(win_top, nullptr) << c.what;
    }
}

TEST_F(CharacterPicker, ShowsTheTableTheCodeAndTheCell) {
    keys("<Right><Enter>");
    uint8_t key = 0;
    fld_pick_character(&key, 0, 0);
    // One shot per key awaited: the first before Right takes effect, the second after it.
    ASSERT_EQ(shots.size(), 2u);
    screen = shots[0];
    EXPECT_EQ(text(7, 2, 3), "196") << "the code on the top border";
    // Table cell (c, r) is screen cell (6 + c, 2 + r), so cell (8, 1) is at (14, 3) and cell (20,
    // 1) at (26, 3).
    EXPECT_EQ(ch(14, 3), 196);
    EXPECT_EQ(attr(14, 3), PICK_HIGHLIGHT);
    EXPECT_EQ(attr(26, 3), PICK_ATTRIBUTE);
    EXPECT_EQ(ch(8, 11), 1) << "row 9 from code 1";
    EXPECT_EQ(ch(70, 15), 127);
    screen = shots[1];
    EXPECT_EQ(text(7, 2, 3), "179");
    EXPECT_EQ(attr(26, 3), PICK_HIGHLIGHT);
}

TEST_F(CharacterPicker, NoRoomForTheWindowPicksNothing) {
    // Two bytes per cell, character and attribute. At 40 columns the 65 wide window cannot open,
    // and key must keep its 7.
    std::vector<uint8_t> narrow(40 * 25 * 2, 0);
    vid_setup_state(3, 40, 25, narrow.data(), 0);
    win_setup_stack();
    uint8_t key = 7;
    EXPECT_EQ(fld_pick_character(&key, 0, 0), 0);
    EXPECT_EQ(key, 7);
    EXPECT_TRUE(shots.empty());
    // The video state still points into narrow, which dies at the end of this test, so the
    // 80-column buffer has to go back in first.
    vid_setup_state(3, 80, 25, screen.data(), 0);
    win_setup_stack();
}

}  // namespace
