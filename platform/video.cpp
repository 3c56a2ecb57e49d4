/*
 * Keeps the text screen, cursor and attribute in one shared state and offers them through
 * BIOS-style calls. The bios_ calls that use that state first run console_start, while
 * video_setup, video_cells and video_paint_cursor work on it directly. Teletype output writes into
 * the same cells that programs reach through bios_screen_memory.
 */
#include "platform/video.h"

#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/speaker.h"

namespace {

struct video_state {
    // Character and attribute alternate, so the size is even; empty until video_setup runs.
    std::vector<uint8_t> cells;
    int rows = BIOS_MIN_ROWS;
    uint8_t mode = 3;
    uint8_t cursor_start = 6;
    uint8_t cursor_end = 7;
    uint8_t cursor_row = 0;
    uint8_t cursor_column = 0;
    uint8_t text_attribute = 0x07;
};

video_state g_video;

void clear_cells(uint8_t attribute) {
    for (size_t i = 0; i < g_video.cells.size(); i += 2) {
        g_video.cells[i] = ' ';
        g_video.cells[i + 1] = attribute;
    }
}

// With 25 rows, the upper 3840 of 4000 bytes are replaced by what lay one line (160 bytes) lower,
// and the last line is blanked in the current text attribute. The ranges overlap, hence memmove.
void scroll_up() {
    const size_t line = BIOS_COLUMNS * 2;
    std::memmove(g_video.cells.data(), g_video.cells.data() + line, g_video.cells.size() - line);
    for (size_t i = g_video.cells.size() - line; i < g_video.cells.size(); i += 2) {
        g_video.cells[i] = ' ';
        g_video.cells[i + 1] = g_video.text_attribute;
    }
}

} // namespace

void video_setup(int rows) {
    g_video.rows = rows;
    // This may reallocate, so pointers to the cells taken earlier must be fetched again.
    g_video.cells.assign(static_cast<size_t>(rows) * BIOS_COLUMNS * 2, 0);
    clear_cells(0x07);
}

const uint8_t* video_cells() {
    return g_video.cells.data();
}

void video_paint_cursor(paint_cursor* out) {
    // The stored position may lie off the screen, because the setter takes any byte; it is clamped
    // here for painting and left as stored.
    out->row = g_video.cursor_row < g_video.rows ? g_video.cursor_row : g_video.rows - 1;
    out->column = g_video.cursor_column < BIOS_COLUMNS ? g_video.cursor_column : BIOS_COLUMNS - 1;
    // Start line with bit 5 set hides the cursor; a shape of four or more
    // scan lines is a block, a thinner one an underline.
    out->visible = (g_video.cursor_start & 0x20) == 0 && (g_video.cursor_start & 0x1F) <= 15;
    const int height = (g_video.cursor_end & 0x1F) - (g_video.cursor_start & 0x1F) + 1;
    out->block = height >= 4;
}

uint8_t* bios_screen_memory() {
    console_start();
    return g_video.cells.data();
}

size_t bios_screen_bytes() {
    console_start();
    return g_video.cells.size();
}

int bios_screen_columns() {
    return BIOS_COLUMNS;
}

int bios_screen_rows() {
    console_start();
    return g_video.rows;
}

uint8_t bios_video_mode() {
    console_start();
    return g_video.mode;
}

void bios_set_video_mode(uint8_t mode) {
    console_start();
    // Setting a mode clears the screen and sets the mode's cursor.
    g_video.mode = mode;
    // The cells get attribute 07h, but the attribute used by teletype output keeps its value.
    clear_cells(0x07);
    g_video.cursor_row = 0;
    g_video.cursor_column = 0;
    if (mode == 7) {
        g_video.cursor_start = 11;
        g_video.cursor_end = 12;
    } else {
        g_video.cursor_start = 6;
        g_video.cursor_end = 7;
    }
}

void bios_cursor_shape(uint8_t* start_line, uint8_t* end_line) {
    console_start();
    *start_line = g_video.cursor_start;
    *end_line = g_video.cursor_end;
}

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    console_start();
    g_video.cursor_start = start_line;
    g_video.cursor_end = end_line;
}

void bios_cursor_position(uint8_t* row, uint8_t* column) {
    console_start();
    *row = g_video.cursor_row;
    *column = g_video.cursor_column;
}

void bios_set_cursor_position(uint8_t row, uint8_t column) {
    console_start();
    g_video.cursor_row = row;
    g_video.cursor_column = column;
}

uint8_t bios_text_attribute() {
    console_start();
    return g_video.text_attribute;
}

void bios_set_text_attribute(uint8_t attribute) {
    console_start();
    g_video.text_attribute = attribute;
}

void bios_console_write(const char* text, size_t length) {
    console_start();
    console_note(text, length);
    // Clamped before use, since the cell index below is computed from row and column without a
    // further check.
    int row = g_video.cursor_row < g_video.rows ? g_video.cursor_row : g_video.rows - 1;
    int column = g_video.cursor_column < BIOS_COLUMNS ? g_video.cursor_column : BIOS_COLUMNS - 1;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        // The cases that cannot change the row continue with the next character; the others break,
        // to reach the scroll check below. A line feed keeps the column, so text needs CR as well
        // to start at the left.
        switch (c) {
        case '\r':
            column = 0;
            continue;
        case '\n':
            ++row;
            break;
        case '\b':
            if (column > 0) --column;
            continue;
        case 7:
            speaker_bell();
            continue;
        default: {
            uint8_t* cell = &g_video.cells[(static_cast<size_t>(row) * BIOS_COLUMNS + column) * 2];
            cell[0] = c;
            cell[1] = g_video.text_attribute;
            // Wrapping happens as soon as column 79 is filled, so a character in the bottom right
            // cell scrolls the screen at once.
            if (++column == BIOS_COLUMNS) {
                column = 0;
                ++row;
            }
            break;
        }
        }
        // A character moves the row down by one at most, so testing for equality and scrolling
        // once is enough.
        if (row == g_video.rows) {
            scroll_up();
            row = g_video.rows - 1;
        }
    }
    g_video.cursor_row = static_cast<uint8_t>(row);
    g_video.cursor_column = static_cast<uint8_t>(column);
}
