/*
 * Drives the editing of one record through callbacks, any of which may be left null. Each round
 * edits a field, takes the exit key from fld_exit_key, lets the exit hook override it, then
 * handles help, checking and redisplay in that order before moving on. Values are edited in place
 * through the field descriptors, so leaving with Esc does not restore them here.
 */
#include "apps/entry/common/field_loop.h"

#include <cstring>

#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/context_help.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"

namespace {

win_record* open_help_line() {
    const int width = int(std::strlen(DEP_TEXT_HELP_LINE));
    const uint8_t no_border[WIN_BORDER_CHARS] = {};
    // Set against the right edge: the 36 characters on an 80-column screen start at column 45.
    // When the window cannot be opened, editing goes on without the line.
    if (!win_open(0, int16_t(vid_columns - width + 1), int16_t(vid_rows), uint8_t(width), 1,
                  DEP_HELP_LINE_ATTR, DEP_HELP_LINE_ATTR, 0, no_border, 255, "")) {
        return nullptr;
    }
    win_record* line = win_top;
    win_write(DEP_TEXT_HELP_LINE, DEP_HELP_LINE_ATTR, 1, 1, line);
    win_set_visible(1, line);
    return line;
}

bool may_edit(const dep_field_loop& loop, int field) {
    return loop.editable == nullptr || loop.editable(field);
}

// The next field the operator may edit from field in the direction (+1 or
// -1); field itself when there is none that way.
int step(const dep_field_loop& loop, int field, int direction) {
    for (int n = 1; n <= loop.count; ++n) {
        int next = field + direction * n;
        if (direction < 0 && next < 1) return field;
        // Forward steps wrap: from field 4 of 5, n = 2 gives 6, which becomes 1. At n = count the
        // search is back at the starting field.
        if (next > loop.count) next = (next - 1) % loop.count + 1;
        if (may_edit(loop, next)) return next;
    }
    return field;
}

}  // namespace

uint8_t dep_edit_fields(const dep_field_loop& loop, int first) {
    int field = first <= 0 ? 1 : first;
    if (loop.editable != nullptr) {
        bool any = false;
        for (int n = 1; n <= loop.count; ++n) any = any || loop.editable(n);
        if (!any) {
            // Without this test the loop would edit a field the operator may not touch, since step
            // returns its starting field when it finds no other.
            msg_alert(DEP_TEXT_NO_FIELDS);
            return KEY_ESC;
        }
        if (!may_edit(loop, field)) field = step(loop, field, +1);
    }
    win_record* help_line = open_help_line();
    uint8_t last = KEY_ESC;
    for (;;) {
        const dep_screen_field& place = loop.fields[field - 1];
        fld_edit(place.column, place.row + loop.row_offset, place.field->value, place.field->type,
                 place.field->picture, 0, 0, loop.window);
        uint8_t key = fld_exit_key;
        if (loop.exit_hook != nullptr && loop.exit_hook(field)) key = KEY_ESC;
        if (key == KEY_F1) {
            hlp_edit_menu(loop.help != nullptr ? loop.help(field) : nullptr);
            continue;
        }
        // F10 counts as leaving too, so a record is not accepted from a field that fails its
        // check.
        const bool leaving = key != KEY_ESC && key != KEY_UP;
        if (leaving && loop.check != nullptr && !loop.check(field)) continue;
        if (leaving) win_message_line(nullptr, "");
        if (loop.show != nullptr) loop.show(field);
        if (key == KEY_ESC || key == KEY_F10) {
            last = key;
            break;
        }
        // Any key other than Up, Esc, F10 and F1 moves forward, not just Enter.
        field = step(loop, field, key == KEY_UP ? -1 : +1);
    }
    if (help_line != nullptr) win_close(&help_line);
    return last;
}
