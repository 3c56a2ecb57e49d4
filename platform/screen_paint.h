// Painting screen memory on a terminal: only the cells that changed since
// the last paint are sent, with cursor moves and SGR colours; the BIOS
// cursor's position and shape follow.
//
// The painter is pure: it compares the cells with what it last sent and
// appends the bytes to send, so it is tested without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct paint_cursor {
    int row = 0;       // 0-based
    int column = 0;
    bool visible = true;
    bool block = false; // block or underline
};

struct screen_painter {
    int rows = 25;
    int columns = 80;
    std::vector<uint8_t> shown; // the cells the terminal shows (empty: unknown)
    int pen_attr = -1;          // the SGR attribute in force (-1: unknown)
    int pen_row = -1;           // where the terminal's cursor is (-1: unknown)
    int pen_column = -1;
    int cursor_shape = -1;      // 1 block, 0 underline, -1 unknown
    int cursor_visible = -1;    // 1, 0, -1 unknown
};

// Forgets what the terminal shows, so that the next paint is complete.
void paint_invalidate(screen_painter* p);

// Appends the bytes that bring the terminal from what it shows to cells
// (rows x columns, 2 bytes a cell) with the cursor as given.
void paint_screen(screen_painter* p, const uint8_t* cells, const paint_cursor& cursor,
                  std::string* out);

// The SGR sequence that switches from attribute `from` (-1: unknown) to `to`.
void paint_sgr(int from, int to, std::string* out);
