/*
 * One global record holds the pointer, the button bits, the limits and the counters; terminal
 * reports change it and the queries read it. mouse_feed turns the distance between two reports
 * into pointer pixels and button changes into counts. The queries for state, presses and releases
 * pump the console input first, so that waiting reports are taken in before the answer is given.
 * Until mouse_install has run, reports are dropped and a reset answers 0.
 */
#include "platform/mouse.h"

#include "platform/console.h"

namespace {

struct mouse_driver {
    bool installed = false;
    int columns = 80;
    int rows = 25;
    int buttons = 0;
    int x = 0;
    int y = 0;
    int x_low = 0, x_high = 639, y_low = 0, y_high = 199;
    int last_column = -1; // the terminal's pointer at the last report
    int last_row = -1;
    int presses[3] = {0, 0, 0};
    int releases[3] = {0, 0, 0};
    bool visible = false;
    int screen_mask = 0x77FF, cursor_mask = 0x7700;
    int ratio_h = 8, ratio_v = 16;
};

mouse_driver g_mouse;

int clamp(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

void reset_limits() {
    g_mouse.x_low = 0;
    g_mouse.x_high = g_mouse.columns * 8 - 1;
    g_mouse.y_low = 0;
    g_mouse.y_high = g_mouse.rows * 8 - 1;
}

} // namespace

bool mouse_driver_installed() {
    // Starting the console is what may install the driver, so the flag is read only after it.
    console_start();
    return g_mouse.installed;
}

void mouse_install(int columns, int rows) {
    // The fresh record also forgets the last reported cell, so the first report afterwards sets a
    // reference point and moves nothing.
    g_mouse = mouse_driver{};
    g_mouse.installed = true;
    g_mouse.columns = columns;
    g_mouse.rows = rows;
    reset_limits();
    mouse_reset();
}

void mouse_install_for_test(int columns, int rows) {
    mouse_install(columns, rows);
}

int mouse_reset() {
    if (!g_mouse.installed) {
        return 0;
    }
    g_mouse.buttons = 0;
    reset_limits();
    // The middle of the screen: 80 columns by 25 rows give x = 320, y = 100. The last reported
    // cell is kept, so the next report still moves the pointer by a difference.
    g_mouse.x = g_mouse.columns * 4;
    g_mouse.y = g_mouse.rows * 4;
    g_mouse.visible = false;
    for (int i = 0; i < 3; ++i) {
        g_mouse.presses[i] = g_mouse.releases[i] = 0;
    }
    return 3;
}

void mouse_show() {
    g_mouse.visible = true;
}

void mouse_hide() {
    g_mouse.visible = false;
}

void mouse_state(int* buttons, int* x, int* y) {
    console_pump_input();
    *buttons = g_mouse.buttons;
    *x = g_mouse.x;
    *y = g_mouse.y;
}

void mouse_place(int x, int y) {
    g_mouse.x = clamp(x, g_mouse.x_low, g_mouse.x_high);
    g_mouse.y = clamp(y, g_mouse.y_low, g_mouse.y_high);
}

int mouse_presses(int button) {
    console_pump_input();
    if (button < 0 || button > 2) return 0;
    const int n = g_mouse.presses[button];
    // Reading a count clears it, for this button only.
    g_mouse.presses[button] = 0;
    return n;
}

int mouse_releases(int button) {
    console_pump_input();
    if (button < 0 || button > 2) return 0;
    const int n = g_mouse.releases[button];
    g_mouse.releases[button] = 0;
    return n;
}

void mouse_xlimits(int low, int high) {
    // Limits given in the wrong order are swapped, because clamp needs low <= high. Placing the
    // pointer again then pulls it inside the new range.
    g_mouse.x_low = low < high ? low : high;
    g_mouse.x_high = low < high ? high : low;
    mouse_place(g_mouse.x, g_mouse.y);
}

void mouse_ylimits(int low, int high) {
    g_mouse.y_low = low < high ? low : high;
    g_mouse.y_high = low < high ? high : low;
    mouse_place(g_mouse.x, g_mouse.y);
}

void mouse_text_cursor(int screen_mask, int cursor_mask) {
    g_mouse.screen_mask = screen_mask;
    g_mouse.cursor_mask = cursor_mask;
}

void mouse_ratio(int horizontal, int vertical) {
    g_mouse.ratio_h = horizontal;
    g_mouse.ratio_v = vertical;
}

void mouse_feed(const mouse_report& report) {
    if (!g_mouse.installed) {
        return;
    }
    if (g_mouse.last_column >= 0) {
        // Going from column 10 to column 12 adds 16 pixels. What the limits cut off is lost, not
        // saved up for the way back.
        mouse_place(g_mouse.x + (report.column - g_mouse.last_column) * 8,
                    g_mouse.y + (report.row - g_mouse.last_row) * 8);
    }
    g_mouse.last_column = report.column;
    g_mouse.last_row = report.row;
    // A motion report has done its work by now; a button number above 2 has no entry in the table
    // below.
    if (report.motion || report.button > 2) {
        return;
    }
    // Terminals number the buttons left, middle, right; the driver's bits
    // are left 01h, right 02h, middle 04h.
    static const int k_bit[3] = {0, 2, 1};
    const int bit = k_bit[report.button];
    if (report.press) {
        // Only a change from up to down counts, so a repeated press report adds nothing. Terminal
        // button 1 (middle) becomes bit 2, mask 04h, and the same bit number indexes the counters.
        if ((g_mouse.buttons & (1 << bit)) == 0) ++g_mouse.presses[bit];
        g_mouse.buttons |= 1 << bit;
    } else {
        if (g_mouse.buttons & (1 << bit)) ++g_mouse.releases[bit];
        g_mouse.buttons &= ~(1 << bit);
    }
}
