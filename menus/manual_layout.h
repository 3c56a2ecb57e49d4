// Screen pages of the manual's overview and index: how their records are
// laid out in the text window, where each screen page starts, and the page
// references of the index that the operator moves between. Pure layout over
// a checked manual (menus/manual_file.h); the viewer draws what it gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menus/manual_file.h"

// At most this many screen pages are recorded for the overview and for the
// index; text beyond the last cannot be reached.
constexpr int MAN_SCREEN_PAGES = 100;
// Attributes of overview and index text, and of the selected reference.
constexpr uint8_t MAN_LIST_ATTRIBUTE = 63;
constexpr uint8_t MAN_SELECT_ATTRIBUTE = 240;
// Index letter headings: the reverse of the list attribute, made intense.
constexpr uint8_t MAN_HEADING_ATTRIBUTE =
    static_cast<uint8_t>(((MAN_LIST_ATTRIBUTE << 4) | (MAN_LIST_ATTRIBUTE >> 4)) | 0x08);
constexpr uint8_t MAN_HEADING_OPEN = 0xAE;   // the characters around a heading letter
constexpr uint8_t MAN_HEADING_CLOSE = 0xAF;
// Greatest length of the index view's search text.
constexpr size_t MAN_SEARCH_MAX = 40;

// One overview screen page: a coded line per row (empty for a blank row)
// and the page number each row leads to (0 for none).
struct man_overview_screen {
    std::vector<std::string> lines;  // [0..rows-1]
    std::vector<int> pages;
    uint32_t next_offset = 0;        // where the next screen page starts
};

man_overview_screen man_overview_layout(const man_file& manual, uint32_t start, int rows, int width);

enum man_index_row_kind : uint8_t { MAN_ROW_BLANK, MAN_ROW_HEADING, MAN_ROW_ENTRY, MAN_ROW_CONTINUED };

struct man_index_row {
    std::string text;  // padded to the column width
    man_index_row_kind kind = MAN_ROW_BLANK;
};

// A page number of an index entry as laid out: column (0 left, 1 right),
// row (0-based), position of its first digit in the row text, its length.
struct man_index_ref {
    int column;
    int row;
    int position;
    int length;
    int page;
};

// One index entry on the screen page with its page references in order.
struct man_index_entry {
    int column;
    int row;  // the row it begins on
    std::vector<man_index_ref> refs;
};

struct man_index_screen {
    std::vector<man_index_row> rows[2];
    std::vector<man_index_entry> entries;  // in file order: left column, then right
    uint32_t next_offset = 0;
    char last_heading = 0;  // the last letter heading laid out, carried on
};

// Lays out the index screen page starting at the offset, given the letter
// heading in force before it. Each column is width / 2 characters.
man_index_screen man_index_layout(const man_file& manual, uint32_t start, int rows, int width, char heading_before);

// Where each screen page starts (0 past the last), and for the index the
// letter heading in force before each.
struct man_screen_table {
    uint32_t start[MAN_SCREEN_PAGES + 1] = {};  // [1..100]
    char heading_before[MAN_SCREEN_PAGES + 1] = {};
    int count = 0;
};

man_screen_table man_overview_table(const man_file& manual, int rows, int width);
man_screen_table man_index_table(const man_file& manual, int rows, int width);

// The index entry after (direction +1) or before (-1) the given spot in
// column order, as Up and Down move; -1 when the screen page has none.
int man_index_step(const man_index_screen& screen, int column, int row, int direction);

// The first entry whose row text (of the columns read top to bottom, left
// then right) compares equal to or above the search text and is no
// heading; -1 when none on this screen page.
int man_index_find(const man_index_screen& screen, const std::string& search);

// Breaks an index entry for a column of the width: the parts, the first as
// shown, the others each led by two blanks.
std::vector<std::string> man_index_break(const std::string& entry, int width);
