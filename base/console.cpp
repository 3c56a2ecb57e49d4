/*
 * Clears one console row by writing straight to screen memory, ignoring rows off the screen.
 */
#include "base/console.h"

#include "platform/video.h"

void vid_clear_line(uint8_t row) {
    const int rows = bios_screen_rows();
    if (row < 1 || row > rows) {
        return;
    }
    // The BIOS counts rows and columns from 0.
    bios_set_cursor_position(static_cast<uint8_t>(row - 1), 0);
    uint8_t* cell = bios_screen_memory() + static_cast<size_t>(row - 1) * BIOS_COLUMNS * 2;
    const uint8_t attribute = bios_text_attribute();
    for (int c = 0; c < BIOS_COLUMNS; ++c) {
        cell[c * 2] = ' ';
        cell[c * 2 + 1] = attribute;
    }
}
