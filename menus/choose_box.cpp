// The Choose box: a boxed column of cells beside the field being edited,
// walked with Up and Down or chosen by first letter.
#include "menus/choose_box.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/critical.h"
#include "base/cursor.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/attribute_file.h"
#include "forms/context_help.h"
#include "forms/field_editor.h"
#include "forms/file_chooser.h"
#include "forms/help_windows.h"
#include "menus/menu_engine.h"

uint8_t chs_esc_allowed = 0;
void (*chs_help_hook)() = chs_default_help;
int16_t* chs_field_counter = &fld_counter;
const chs_rules chs_default_rules{};
const chs_rules* chs_active_rules = &chs_default_rules;

namespace {

constexpr int BOX_MIN_WIDTH = 8;          // "Choose" and a blank each side
constexpr uint8_t MARK_UP = 24;
constexpr uint8_t MARK_DOWN = 25;
constexpr uint8_t MARK_NONE = 0xC4;
constexpr int BEEP_REFUSED = 3;

// The open box.
struct open_box {
    char shown[CHS_LIST_MAX + 1];
    int cell_width;
    int cells;
    int visible;
    int width;
    int current;  // from 1
    int first;    // the cell on visible row 1
    win_record* window;
};
open_box box;

int first_cell_width(const char* even) {
    const char* bar = std::strchr(even, '|');
    return static_cast<int>(bar ? bar - even : static_cast<ptrdiff_t>(std::strlen(even)));
}

// Cell n padded to the box width.
std::string cell_line(int n) {
    char cell[CHS_LIST_MAX + 1];
    chs_column_text(cell, box.shown, box.cell_width, n);
    std::string line = cell;
    line.resize(static_cast<size_t>(box.width), ' ');
    return line;
}

void draw_cell(int n, uint8_t attribute) {
    win_write(cell_line(n).c_str(), attribute, 1, n - box.first + 1, box.window);
}

// The up and down marks on the bottom border, while cells lie out of view.
void draw_marks() {
    if (box.cells <= box.visible) return;
    const int row = box.window->y + box.visible;
    const int column = box.window->x + 3;
    const char marks[] = {static_cast<char>(box.first > 1 ? MARK_UP : MARK_NONE),
                          static_cast<char>(box.first + box.visible - 1 < box.cells ? MARK_DOWN
                                                                                     : MARK_NONE),
                          '\0'};
    win_write(marks, 0, column, row, nullptr);
}

void place_box(int value_width, int* column, int* row) {
    cur_record cursor{};
    cur_control(CUR_READ, &cursor);
    *column = cursor.column + value_width + 1;
    if (*column + box.width + 1 > vid_columns) {
        *column = cursor.column - box.width - chs_active_rules->left_gap;
        if (*column < 2) *column = (vid_columns - box.width) / 2;
    }
    *row = cursor.row;
    if (cursor.row == 1 || *row + box.visible + 1 > vid_rows) *row = (vid_rows - box.visible) / 2;
}

void copy_out(char* out, size_t size, const std::string& text) {
    if (size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

void chs_draw(int first) {
    box.first = first;
    for (int r = 1; r <= box.visible; ++r) {
        const int n = first + r - 1;
        if (n > box.cells) break;
        draw_cell(n, CHS_FILL);
    }
}

bool chs_select_by_letter(uint8_t key) {
    for (int n = 1; n <= box.cells; ++n) {
        char cell[CHS_LIST_MAX + 1];
        chs_column_text(cell, box.shown, box.cell_width, n);
        const uint8_t first = static_cast<uint8_t>(chs_first_char(cell));
        if (first != 0 && kbd_upcase(first) == key) {
            box.current = n;
            return true;
        }
    }
    return false;
}

int chs_choose(char* out, const char* values, const char* display, char* result,
               size_t result_size) {
    if (out != nullptr) out[0] = '\0';
    char even_values[CHS_LIST_MAX + 1];
    chs_split_list(even_values, values);
    if (display != nullptr && display[0] != '\0') {
        chs_split_list(box.shown, display);
    } else {
        std::memcpy(box.shown, even_values, sizeof even_values);
    }
    box.cell_width = first_cell_width(box.shown);
    const int value_width = first_cell_width(even_values);
    box.cells = static_cast<int>(std::strlen(box.shown) + 1) / (box.cell_width + 1);
    box.visible = std::min(vid_rows - 2, box.cells);
    box.width = std::max(box.cell_width, BOX_MIN_WIDTH);
    int column = 0, row = 0;
    place_box(value_width, &column, &row);
    if (!win_open(0, static_cast<int16_t>(column), static_cast<int16_t>(row),
                  static_cast<uint8_t>(box.width), static_cast<uint8_t>(box.visible), CHS_FILL,
                  CHS_BORDER, FCH_SHADOW, FCH_SINGLE_BORDER, 1, CHS_TITLE)) {
        return 0;
    }
    box.window = win_top;
    win_set_visible(1, box.window);
    box.current = 1;
    chs_draw(1);

    bool chosen = false;
    uint8_t key = 0;
    for (;;) {
        draw_marks();
        draw_cell(box.current, cfg_attributes.active);
        key = kbd_read_hook();
        if (chs_active_rules->upcase_key != nullptr) {
            key = chs_active_rules->upcase_key(key);
        } else if (key >= 'a' && key <= 'z') {
            key = static_cast<uint8_t>(key - 'a' + 'A');
        }
        draw_cell(box.current, CHS_FILL);
        if (key == KEY_ENTER || key == KEY_F10) {
            chosen = true;
            break;
        }
        if (key == ' ') continue;
        if (key == KEY_F1) {
            if (chs_help_hook != nullptr) chs_help_hook();
        } else if (key == KEY_UP) {
            if (box.current > 1 && --box.current < box.first) chs_draw(box.current);
        } else if (key == KEY_DOWN) {
            if (box.current < box.cells && ++box.current > box.first + box.visible - 1) {
                chs_draw(box.current - box.visible + 1);
            }
        } else if (chs_select_by_letter(key)) {
            chosen = true;
            break;
        } else if (key == KEY_ESC && chs_esc_allowed) {
            break;
        } else {
            snd_beep(BEEP_REFUSED);
        }
    }
    if (chs_esc_allowed) fld_exit_key = key;
    win_close(&box.window);
    std::string value;
    if (chosen) {
        char cell[CHS_LIST_MAX + 1];
        chs_column_text(cell, even_values, value_width, box.current);
        value = cell;
    }
    copy_out(result, result_size, value);
    return result_size > 0 && result[0] != '\0' ? box.current : 0;
}

int chs_choose_check(char* out, const char* values, const char* display, char* field,
                     size_t field_size) {
    chs_choose(out, values, display, field, field_size);
    copy_out(out, CHS_MESSAGE_SIZE, CHS_CHECK_MESSAGE);
    if (chs_field_counter != nullptr) --*chs_field_counter;
    return 0;
}

int chs_choose_titled(int row, const char* title, const char* list, void (*help)(),
                      char* result, size_t result_size) {
    const int length = static_cast<int>(std::strlen(title));
    const int column = (vid_columns - length) / 2;
    win_record* title_box = nullptr;
    if (length > 0 && win_open(0, static_cast<int16_t>(column), static_cast<int16_t>(row),
                               static_cast<uint8_t>(length), 1, CHS_FILL, CHS_BORDER, FCH_SHADOW,
                               FCH_SINGLE_BORDER, 1, "")) {
        title_box = win_top;
        win_write(title, 0, 1, 1, title_box);
        win_set_visible(1, title_box);
    }
    char even[CHS_LIST_MAX + 1];
    chs_split_list(even, list);
    cur_record where{};
    cur_control(CUR_READ, &where);
    where.column = static_cast<uint8_t>(
        std::max(1, column + length - static_cast<int>(std::strlen(even))));
    where.row = static_cast<uint8_t>(row + 3);
    cur_control(CUR_MOVE, &where);

    const uint8_t esc_allowed = chs_esc_allowed;
    chs_esc_allowed = 1;
    chs_help_hook = help;
    char out[CHS_MESSAGE_SIZE];
    const int cell = chs_choose(out, list, list, result, result_size);
    chs_esc_allowed = esc_allowed;
    chs_help_hook = chs_default_help;
    win_close(&title_box);
    return cell;
}

void chs_default_help() {
    win_record* help = hlp_choose();
    hlp_context_help(help);
    win_close(&help);
}

void chs_init() {
    static bool done = false;
    if (done) return;
    done = true;
    crit_init();
    cur_init();
    str_init();
    mem_init();
    dt_init();
    kbd_init();
    vid_init();
    mnu_init();
    chs_esc_allowed = 0;
    chs_help_hook = chs_default_help;
}
