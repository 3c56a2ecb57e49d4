/*
 * Refreshes two status texts while a key is awaited, writing only what differs from the text last
 * shown. dep_place_clock_and_locks supplies the places first; until then their column is 0 and
 * nothing is written. The last texts are kept in static buffers between calls.
 */
#include "apps/entry/common/idle_display.h"

#include <cstdio>
#include <cstring>

#include "base/dates.h"
#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "menus/menu_file.h"

dep_status_place dep_clock_place;
dep_status_place dep_lock_place;

namespace {

void show_status_text(const dep_status_place& place, const char* text, char* last, size_t size) {
    if (place.column == 0 || std::strncmp(last, text, size) == 0) return;
    std::snprintf(last, size, "%s", text);
    int column = place.column;
    int row = place.row;
    uint8_t attribute = VID_BRIGHT_WHITE;
    if (place.window != nullptr) {
        // The menu file's places count from the screen's corner, window writes from the window's:
        // column 10 in a window at x 5 becomes 6.
        column = place.column - place.window->x + 1;
        row = place.row - place.window->y + 1;
        attribute = place.window->fill_attr;
    }
    win_write(text, attribute, column, row, place.window);
}

char shown_clock[16];
char shown_locks[20];

}  // namespace

void dep_place_clock_and_locks(const mnu_context& ctx) {
    dep_clock_place = {ctx.clock_field.column, ctx.clock_field.row, ctx.clock_field.option, ctx.header};
    dep_lock_place = {ctx.lock_field.column, ctx.lock_field.row, ctx.lock_field.option, ctx.footer};
}

void dep_idle_while_editing() {
    char text[20];
    dt_time_text(text, dep_clock_place.option);
    show_status_text(dep_clock_place, text, shown_clock, sizeof shown_clock);
    // The buffer can be reused because show_status_text has copied the clock text.
    kbd_lock_indicator(text);
    show_status_text(dep_lock_place, text, shown_locks, sizeof shown_locks);
}
