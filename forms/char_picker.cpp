/*
 * Builds the table of characters and moves a cell position through it. Positions are 1-based
 * everywhere outside; put and pick_cell turn them into array indexes and check no bounds. Filled
 * cells stand at even columns with blanks between them, and pick_move relies on those blanks to
 * find the next character.
 */
#include "forms/char_picker.h"

#include <cstring>

uint8_t pick_last_column = 8;
uint8_t pick_last_row = 1;

namespace {

constexpr uint8_t KEY_UP = 200;
constexpr uint8_t KEY_DOWN = 208;
constexpr uint8_t KEY_LEFT = 203;
constexpr uint8_t KEY_RIGHT = 205;

// One group of the fixed rows: characters at columns first, first + 2, ...
struct placed {
    int row;
    int column;
    uint8_t codes[3];
    int count;
};

// For example {3, 6, {218, 194, 191}, 3} puts its codes on row 3 at columns 6, 8 and 10.
constexpr placed FIXED[] = {
    {1, 8, {196}, 1},           {1, 20, {179}, 1},          {1, 32, {186}, 1},
    {1, 44, {205}, 1},          {1, 56, {254}, 1},          {3, 6, {218, 194, 191}, 3},
    {3, 18, {213, 209, 184}, 3}, {3, 30, {214, 210, 183}, 3}, {3, 42, {201, 203, 187}, 3},
    {3, 56, {220}, 1},          {5, 6, {195, 197, 180}, 3}, {5, 18, {198, 216, 181}, 3},
    {5, 30, {199, 215, 182}, 3}, {5, 42, {204, 206, 185}, 3}, {5, 54, {221, 219, 222}, 3},
    {7, 6, {192, 193, 217}, 3}, {7, 18, {212, 207, 190}, 3}, {7, 30, {211, 208, 189}, 3},
    {7, 42, {200, 202, 188}, 3}, {7, 56, {223}, 1},
};

void put(pick_table* t, int column, int row, uint8_t code) {
    t->rows[row - 1][column - 1] = static_cast<char>(code);
}

// Code 32 on row 9, column 64 looks just like a gap, so the arrows pass over it.
bool blank(const pick_table& t, int column, int row) { return pick_cell(t, column, row) == ' '; }

}  // namespace

void pick_fill_table(pick_table* table) {
    for (auto& row : table->rows) {
        std::memset(row, ' ', PICK_COLUMNS);
        row[PICK_COLUMNS] = '\0';
    }
    for (const placed& p : FIXED) {
        for (int i = 0; i < p.count; ++i) put(table, p.column + 2 * i, p.row, p.codes[i]);
    }
    // Rows 9 to 13: 1 to 32, 128 to 159, 160 to 191, 192 to 223, 224 to 254.
    const int starts[] = {1, 128, 160, 192, 224};
    for (int r = 0; r < 5; ++r) {
        for (int i = 0; i < 32; ++i) {
            int code = starts[r] + i;
            // Only the last cell of row 13 gets here (224 + 31 = 255), and it shows 127 instead.
            if (code == 255) code = 127;
            put(table, 2 + 2 * i, 9 + r, static_cast<uint8_t>(code));
        }
    }
}

uint8_t pick_cell(const pick_table& table, int column, int row) {
    return static_cast<uint8_t>(table.rows[row - 1][column - 1]);
}

void pick_move(const pick_table& table, uint8_t key, int* column, int* row) {
    int dc = 0, dr = 0;
    switch (key) {
    case KEY_UP: dr = -1; break;
    case KEY_DOWN: dr = 1; break;
    case KEY_LEFT: dc = -1; break;
    case KEY_RIGHT: dc = 1; break;
    default: return;
    }
    // Works on copies, so a move that finds no character leaves the caller's cell alone. From
    // column 8, row 1, Down passes the blank row 2 and stops on 194 in row 3.
    int c = *column, r = *row;
    auto inside = [](int cc, int rr) {
        return cc >= 1 && cc <= PICK_COLUMNS && rr >= 1 && rr <= PICK_ROWS;
    };
    // The loop steps before it looks, so the first step must be known to stay inside the table.
    if (!inside(c + dc, r + dr)) return;
    do {
        c += dc;
        r += dr;
    } while (blank(table, c, r) && inside(c + dc, r + dr));
    if (blank(table, c, r)) return;  // reached the edge on a blank cell: undone
    *column = c;
    *row = r;
}
