// The colour-palette chooser's window and key loop, on the colour chart.
#include <algorithm>
#include <string>

#include "base/keyboard.h"
#include "base/numbers.h"
#include "base/windows.h"
#include "forms/colour_chooser.h"
#include "forms/context_help.h"
#include "forms/file_chooser.h"
#include "forms/field_editor.h"
#include "forms/help_windows.h"

namespace {

constexpr int BAR_COLUMN = 17;       // cell 17 + k shows colour k
constexpr int FOREGROUND_ROW = 3;
constexpr int FOREGROUND_MARK_ROW = 4;
constexpr int BACKGROUND_MARK_ROW = 5;
constexpr int BACKGROUND_ROW = 6;
constexpr int SAMPLE_COLUMN = 35;
constexpr int SAMPLE_WIDTH = 13;
constexpr int VALUE_COLUMN = 43;
constexpr int DECIMAL_ROW = 1;
constexpr int HEX_ROW = 8;
constexpr uint8_t FULL_BLOCK = 219;
constexpr uint8_t SMALL_SQUARE = 254;
constexpr uint8_t MARK_UP = 0x18;
constexpr uint8_t MARK_DOWN = 0x19;
constexpr uint8_t BLINK = 0x80;
constexpr int BACKGROUND_BAR_ROWS = 3;  // the chart's last rows, left blank in mode 0
constexpr int LABEL_WIDTH = 15;

void put(uint8_t character, uint8_t attribute, int column, int row, win_record* w) {
    const char text[] = {static_cast<char>(character), '\0'};
    win_write(text, attribute, column, row, w);
}

void colour_bars(win_record* w) {
    for (int k = 1; k <= 15; ++k) put(FULL_BLOCK, static_cast<uint8_t>(k), BAR_COLUMN + k, FOREGROUND_ROW, w);
    // Colour k fills the high four bits and 15 the low four, so k = 9 gives 159, or 9Fh. From 8 on
    // the attribute has bit 7 set, the bit that BLINK names, and the cell shows a small square
    // instead of a blank.
    for (int k = 0; k <= 15; ++k) {
        put(k < 8 ? ' ' : SMALL_SQUARE, static_cast<uint8_t>(16 * k + 15), BAR_COLUMN + k,
            BACKGROUND_ROW, w);
    }
}

// Mode 0: the background bar and its labels disappear, straight on the
// screen.
void hide_background(win_record* w) {
    // Without the clamp a view narrower than LABEL_WIDTH would give a negative count, which turns
    // into an enormous one as size_t.
    std::string blanks(static_cast<size_t>(std::max(w->view_width - LABEL_WIDTH, 0)), ' ');
    for (int r = 0; r < BACKGROUND_BAR_ROWS; ++r) {
        win_write(blanks.c_str(), w->fill_attr, w->view_x,
                  w->view_y + w->view_height - BACKGROUND_BAR_ROWS + r, nullptr);
    }
}

// Draws or blanks the marks for the given state. Blanking needs the same state the marks were
// drawn with, since their columns come from it.
void markers(const clr_state& s, win_record* w, bool erase) {
    const uint8_t fill = w->fill_attr;
    // The sum is cut to eight bits, so it flips bit 7 of the fill: 70h becomes F0h, and a fill
    // that already has the bit loses it.
    const uint8_t changing = static_cast<uint8_t>(fill + BLINK);
    put(erase ? ' ' : MARK_UP, erase || s.background_changing ? fill : changing,
        BAR_COLUMN + s.foreground, FOREGROUND_MARK_ROW, w);
    if (s.mode == CLR_BOTH) {
        put(erase ? ' ' : MARK_DOWN, erase || !s.background_changing ? fill : changing,
            BAR_COLUMN + s.background, BACKGROUND_MARK_ROW, w);
    }
}

void sample(const clr_state& s, win_record* w) {
    const uint8_t attribute = clr_attribute(s);
    for (int r = FOREGROUND_ROW; r <= BACKGROUND_ROW; ++r) {
        win_set_attr_run(SAMPLE_WIDTH, attribute, SAMPLE_COLUMN, r, w);
    }
    char number[16];
    win_write(str_format_long(number, attribute, 3), 0, VALUE_COLUMN, DECIMAL_ROW, w);
    win_write(str_hex_dollar(number, attribute, 3), 0, VALUE_COLUMN, HEX_ROW, w);
}

void help(uint8_t help_colour) { fch_show_help(hlp_palette(), help_colour); }

}  // namespace

// Returns the attribute it was given on Esc or when there is no chart; in the second case
// fld_exit_key is left as it was.
uint8_t cfg_choose_colour(int mode, uint8_t attribute, uint8_t chart_colour, uint8_t help_colour) {
    win_record* chart = hlp_palette_chart();
    if (chart == nullptr) return attribute;
    if (chart_colour != 0) win_set_border_colour(chart, chart_colour);
    colour_bars(chart);
    win_set_visible(1, chart);
    // This writes to the screen and not into the window, so the chart has to be visible first, or
    // showing it would draw over the blanks.
    if (mode == CLR_FOREGROUND_ONLY) hide_background(chart);

    clr_state state = clr_start(mode, attribute);
    uint8_t key = 0;
    for (;;) {
        markers(state, chart, false);
        sample(state, chart);
        key = kbd_read_hook();
        // Erased before clr_step can move the colours, and before the exit test so that leaving
        // the loop clears the marks too.
        markers(state, chart, true);
        if (key == KEY_ENTER || key == KEY_ESC) break;
        // F1 counts only with the extended flag; the same code without it goes to clr_step.
        if (key == KEY_F1 && kbd_last_extended) {
            help(help_colour);
        } else {
            clr_step(&state, key, kbd_from_mouse != 0);
        }
    }
    fld_exit_key = key;
    win_close(&chart);
    return key == KEY_ESC ? attribute : clr_attribute(state);
}
