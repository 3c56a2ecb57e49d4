// The character picker's window and key loop.
#include "base/keyboard.h"
#include "base/numbers.h"
#include "base/windows.h"
#include "forms/char_picker.h"
#include "forms/context_help.h"
#include "forms/file_chooser.h"
#include "forms/help_windows.h"

namespace {

constexpr int WINDOW_COLUMN = 7;
constexpr int WINDOW_ROW = 3;

// The extended flag is tested first because the same number means different keys with and without
// it; F2 is the one extended key that ends the picker.
bool ends_picker(uint8_t key, bool extended) {
    if (extended) return key == KEY_F2;
    return key == KEY_ENTER || key == KEY_ESC || (key >= 32 && key <= 126);
}

void help(uint8_t help_colour) { fch_show_help(hlp_pick_character(), help_colour); }

}  // namespace

int fld_pick_character(uint8_t* key, uint16_t, uint8_t help_colour) {
    return pick_character_coloured(key, PICK_ATTRIBUTE, help_colour);
}

// *key is written only when 1 is returned; a window that cannot be opened gives 0, the same as
// Esc.
int pick_character_coloured(uint8_t* key, uint8_t colour, uint8_t help_colour) {
    if (!win_open(0, WINDOW_COLUMN, WINDOW_ROW, PICK_COLUMNS, PICK_ROWS, colour,
                  colour, FCH_SHADOW, FCH_SINGLE_BORDER, 1, "")) {
        return 0;
    }
    win_record* w = win_top;
    win_set_visible(1, w);
    pick_table table;
    pick_fill_table(&table);
    for (int r = 1; r <= PICK_ROWS; ++r) win_write(table.rows[r - 1], colour, 1, r, w);

    int column = pick_last_column;
    int row = pick_last_row;
    uint8_t typed = 0;
    bool extended = false;
    for (;;) {
        char code[16];
        win_write(str_format_long(code, pick_cell(table, column, row), 3), 0, w->view_x,
                  w->view_y - 1, nullptr);
        win_set_attr_run(1, PICK_HIGHLIGHT, column, row, w);
        typed = kbd_read_hook();
        // Taken at once, before the help can read keys of its own and change the flag.
        extended = kbd_last_extended != 0;
        // The highlight comes off while column and row still name the old cell; after pick_move it
        // would stay behind there.
        win_set_attr_run(1, colour, column, row, w);
        if (ends_picker(typed, extended)) break;
        if (extended && typed == KEY_F1) {
            help(help_colour);
        } else if (extended) {
            pick_move(table, typed, &column, &row);
        }
    }
    win_close(&w);
    if (!extended && typed == KEY_ESC) return 0;
    // The cell is remembered after a typed character or F2 as well as Enter, but not after Esc, so
    // the next picker opens where this one was left.
    pick_last_column = static_cast<uint8_t>(column);
    pick_last_row = static_cast<uint8_t>(row);
    *key = !extended && typed == KEY_ENTER ? pick_cell(table, column, row) : typed;
    return 1;
}
