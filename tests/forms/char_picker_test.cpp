#include "forms/char_picker.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CharacterPickerTable, Layout) {
    pick_table t;
    pick_fill_table(&t);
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
    for (const auto& row : t.rows) EXPECT_EQ(std::strlen(row), static_cast<size_t>(PICK_COLUMNS));
}

TEST(CharacterPickerTable, ArrowsSkipBlanksAndStopAtTheEdges) {
    pick_table t;
    pick_fill_table(&t);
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
