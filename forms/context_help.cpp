/*
 * Shows a help window, or a notice in its place, and reads keys until one ends the help.
 * hlp_edit_menu puts a key hint on the screen and then runs hlp_context_help, which does the
 * showing and the key loop. F1 hides the window, calls the viewer through man_view_hook and comes
 * back to a window the caller supplied. The notice text and the handling of other keys come from
 * hlp_rules_in_use. A supplied window is only hidden at the end, while the notice and the hint are
 * closed by the function that opened them.
 */
#include "forms/context_help.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/cursor.h"
#include "base/keyboard.h"
#include "forms/message_boxes.h"
#include "base/video.h"
#include "base/windows.h"
#include "base/numbers.h"
#include "base/strings.h"

int16_t man_state = 0;
void (*man_view_hook)() = nullptr;

namespace {

constexpr const char* MANUAL_MARK = "\335F1-Online Manual\336";
constexpr const char* HINT_TITLE = " Edit Menu ";
constexpr const char* HINT_TEXT =
    "Esc-Exit F10-Save&Exit F5-Clear Line (Memos : Ctrl+PgUp/PgDn-Prev/Next Field)";

constexpr uint8_t DOUBLE_TOP_BORDER[WIN_BORDER_CHARS] = {0xCD, 0xB8, 0xB3, 0xBE, 0xCD, 0xD4, 0xB3, 0xD5};
constexpr uint8_t SINGLE_BORDER[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
constexpr uint8_t NOTICE_FILL = 0x2F;
constexpr uint8_t NOTICE_BORDER = 0x2E;
constexpr uint8_t HINT_ATTR = 0x3F;
constexpr uint8_t SHADOW_ATTR = 0x08;


void show_with_manual_mark(win_record* window) {
    win_set_visible(1, window);
    win_refresh(window);
    bool bordered = window->border[WIN_BORDER_TOP] != 0;
    // The mark is 18 characters long, so the window must be at least 21 wide to carry it.
    if (hlp_manual_available() && bordered && int(std::strlen(MANUAL_MARK)) < window->width - 2) {
        // On the bottom border line, one column right of the window's left edge.
        win_write(MANUAL_MARK, 0, window->view_x, window->view_y + window->view_height, nullptr);
    }
}

}  // namespace

const hlp_rules hlp_standard_rules = {"No 'Context Sensitive Help' has been defined for this item.", nullptr};
const hlp_rules* hlp_rules_in_use = &hlp_standard_rules;

bool hlp_manual_available() { return man_state == 1 || man_state == 2; }

void hlp_context_help(win_record* help_window) {
    win_record* notice = nullptr;
    win_record* window = help_window;
    if (window) {
        win_to_top(window);
    } else {
        const char* text = hlp_rules_in_use->no_help_text;
        int length = int(std::strlen(text));
        // The standard text has 59 characters, which gives column 10 and width 61.
        if (!msg_open_window(0, int16_t((80 - length) / 2), 12, uint8_t(length + 2), 1, NOTICE_FILL,
                      NOTICE_BORDER, SHADOW_ATTR, DOUBLE_TOP_BORDER, 1, ""))
            return;
        notice = window = win_top;
        win_write(text, 0, 2, 1, window);
    }
    for (;;) {
        show_with_manual_mark(window);
        uint8_t key = kbd_read_hook();
        bool extended = kbd_last_extended != 0;
        bool (*extra)(uint8_t, bool, win_record*) = hlp_rules_in_use->extra_key;
        // F1 is not offered to extra_key; it drops out of this loop to the manual call below.
        while (!(key == KEY_F1 && extended) && extra && extra(key, extended, window)) {
            key = kbd_read_hook();
            extended = kbd_last_extended != 0;
        }
        bool f1 = key == KEY_F1 && extended;
        win_set_visible(0, window);
        if (!f1) break;
        if (man_view_hook) man_view_hook();
        // The notice is not shown again after the manual.
        if (!help_window) break;
    }
    if (notice) win_close(&notice);
}

void hlp_edit_menu(win_record* help_window) {
    cur_record where{};
    cur_control(CUR_READ, &where);
    // With 25 rows, a cursor row below 22 puts the hint on row 24 and any other puts it on row 2,
    // so the hint does not cover the cursor's row.
    int row = where.row < vid_rows - 3 ? vid_rows - 1 : 2;
    win_record* hint = nullptr;
    if (msg_open_window(0, 2, int16_t(row), 78, 1, HINT_ATTR, HINT_ATTR, SHADOW_ATTR, SINGLE_BORDER, 1, HINT_TITLE)) {
        hint = win_top;
        char line[256];
        win_write(str_centre(line, HINT_TEXT, 78), HINT_ATTR, 1, 1, hint);
        win_set_visible(1, hint);
        win_refresh(hint);
    }
    hlp_context_help(help_window);
    if (hint) win_close(&hint);
}
