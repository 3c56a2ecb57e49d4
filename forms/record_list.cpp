#include "forms/record_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/video.h"
#include "base/windows.h"
#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/shared_block.h"
#include "base/sound.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "forms/attribute_file.h"
#include "forms/field_editor.h"
#include "forms/pictures.h"

void (*brw_read_hook)(int16_t file) = nullptr;
void (*brw_line_hook)(char* text, char kind, int16_t file, int16_t index) = nullptr;
void (*brw_key_hook)(char* key, int16_t file, int16_t index, char* key_text) = nullptr;
uint8_t brw_esc_refused = 0;
const brw_rules* brw_rules_in_use = nullptr;
uint8_t brw_show_all_keys = 1;
int32_t* brw_record_numbers = nullptr;

namespace {

// Keys of the list.
enum : uint8_t {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESC = 27,
    KEY_SHIFT_TAB = 143,
    KEY_ALT_R = 147,
    KEY_ALT_Z = 172,
    KEY_ALT_B = 176,
    KEY_ALT_M = 178,
    KEY_F10 = 196,
    KEY_UP = 200,
    KEY_PGUP = 201,
    KEY_LEFT = 203,
    KEY_RIGHT = 205,
    KEY_DOWN = 208,
    KEY_PGDN = 209,
    KEY_CTRL_LEFT = 243,
    KEY_CTRL_RIGHT = 244,
};
constexpr uint8_t DIRECTION_NONE = ' ';
constexpr int MIN_WIDTH = 44;  // the help line's length
constexpr int BUFFER_WIDTH = 78;
constexpr int BEEP_REFUSED = 2;
constexpr int BEEP_ESC_REFUSED = 3;
constexpr uint8_t LIST_FILL = 15, LIST_BORDER = 31, LIST_SHADOW = 8;
constexpr uint8_t BOX_ATTRIBUTE = 0x1F;
const uint8_t SINGLE_BORDER[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
const char* const TITLE = " List of Records ";
const char* const HELP_TEXT = "Alt: B>rief Z>oom R>esize M>ove \x11\xC4\xD9 = Select";
constexpr uint8_t BAR = 0xB3;


bool initialised = false;
std::unique_ptr<brw_row[]> ring;
int32_t own_record_numbers[256];

// The list state (one list at a time).
struct list_state {
    int16_t file = 0, index = 0;
    idx_file_block* block = nullptr;
    int column = 2, row = 2, width = MIN_WIDTH, height = BRW_MIN_ROWS;
    int top = 1, middle = 3, above = 0, below = 0;
    uint8_t direction = DIRECTION_NONE;
    int offset = 1;
    bool brief = false;
    char typed[BRW_KEY_SIZE] = {};
    char prefix[BRW_KEY_SIZE] = {};
    char key[BRW_KEY_SIZE] = {};
    char heading[BRW_TEXT_SIZE] = {};
    char blank_row[BRW_TEXT_SIZE] = {};
    bool redraw = false;
    int repeat = 0;
    uint8_t repeat_key = 0;
    bool done = false;
    int keep_row = 0;
    int full_height = 21;
    int remembered[4] = {};  // column, row, width, height
    int32_t result = -1;
    win_record* window = nullptr;
} s;

int32_t& current_record() {
    int32_t* numbers = brw_record_numbers != nullptr ? brw_record_numbers : own_record_numbers;
    return numbers[static_cast<uint8_t>(s.file)];
}

// The found test after every index step inside the list.
bool found_test() {
    bool found = eng_ok != 0;
    if (!brw_show_all_keys) {
        const size_t n = std::strlen(s.prefix);
        found = found && (n == 0 || std::strncmp(s.key, s.prefix, n) == 0);
    }
    eng_ok = found ? 1 : 0;
    return found;
}

bool step_next() {
    idx_next_key(s.block, &current_record(), s.key);
    return found_test();
}

bool step_prev() {
    idx_prev_key(s.block, &current_record(), s.key);
    return found_test();
}

int highlighted() { return ((s.top + s.middle - 2) % s.height) + 1; }

void padded_key(char* text) {
    std::memset(text, ' ', BUFFER_WIDTH);
    text[BUFFER_WIDTH] = '\0';
    std::memcpy(text, s.key, std::min<size_t>(std::strlen(s.key), BUFFER_WIDTH));
}

void clear_row(int e) {
    ring[e].record = 0;
    std::memcpy(ring[e].text, s.blank_row, sizeof ring[e].text);
}

void fill_row(int e) {
    brw_row& r = ring[e];
    r.record = current_record();
    if (s.brief) {
        padded_key(r.text);
        return;
    }
    brw_read_hook(s.file);
    if (eng_read_around_lock) r.record = -std::abs(r.record);
    r.text[0] = '\0';
    brw_line_hook(r.text, BRW_DETAIL, s.file, s.index);
    r.text[BRW_TEXT_SIZE - 1] = '\0';
    if (r.text[0] == '\0') {
        padded_key(r.text);
        s.brief = true;
    }
}

// Writes n cells of text (raw characters, no codes) at (column, row).
void put_cells(const char* text, int n, uint8_t attribute, int column, int row) {
    if (n <= 0) return;
    char attrs[BRW_TEXT_SIZE];
    std::memset(attrs, attribute, static_cast<size_t>(n));
    win_write_cells(column, row, n, text, attrs, s.window);
}

// The text from the horizontal offset, cut or padded to the width.
void shown_part(const char* text, char* out) {
    const size_t length = std::strlen(text);
    std::memset(out, ' ', static_cast<size_t>(s.width));
    out[s.width] = '\0';
    const size_t from = static_cast<size_t>(s.offset - 1);
    if (from < length) std::memcpy(out, text + from, std::min(length - from, static_cast<size_t>(s.width)));
}

void write_help_line() {
    char line[BRW_TEXT_SIZE];
    std::memset(line, ' ', static_cast<size_t>(s.width));
    const int n = std::min(static_cast<int>(std::strlen(HELP_TEXT)), s.width);
    std::memcpy(line + (s.width - n) / 2, HELP_TEXT, static_cast<size_t>(n));
    put_cells(line, s.width, cfg_attributes.edit, 1, s.height + 2);
}

void write_blank_rows(int from, int to) {
    char line[BRW_TEXT_SIZE];
    std::memset(line, ' ', sizeof line);
    const size_t n = std::min(std::strlen(s.blank_row), static_cast<size_t>(s.width));
    std::memcpy(line, s.blank_row, n);
    for (int r = from; r <= to; ++r) put_cells(line, s.width, cfg_attributes.active, 1, r);
}

// Reloads the rows around the highlighted record (or the keep row).
void fill_rows() {
    const int k = s.keep_row != 0 ? s.keep_row : highlighted();
    // Back onto that record, against the direction of the steps made; a
    // record that is gone (another station deleted it) stops the walk.
    if (s.direction != DIRECTION_NONE) {
        const int32_t wanted = std::abs(ring[k].record);
        for (int guard = 0; current_record() != wanted && guard <= BRW_RING_SIZE; ++guard) {
            const bool found = s.direction == KEY_DOWN ? step_prev() : step_next();
            if (!found) {
                if (s.direction == KEY_DOWN) step_next(); else step_prev();
                break;
            }
        }
    }
    s.heading[0] = '\0';
    brw_line_hook(s.heading, BRW_HEADING, s.file, s.index);
    s.heading[BRW_TEXT_SIZE - 1] = '\0';
    std::strcpy(s.blank_row, s.heading);
    for (char* p = s.blank_row; *p != '\0'; ++p)
        if (static_cast<uint8_t>(*p) != BAR) *p = ' ';

    s.top = 1;
    int first = s.middle;
    bool found = true;
    do {
        found = step_prev();
        if (found) --first;
    } while (found && first > 1);
    // Undone, a step that found nothing comes back onto the first key;
    // nothing there means an empty index, and no record is shown (a stale
    // current-record number must never come back as the choice).
    const bool on_a_key = found || step_next();
    for (int e = 1; e < first; ++e) clear_row(e);
    if (on_a_key) fill_row(first); else clear_row(first);
    int last = first;
    found = true;
    while (found && last < s.height) {
        found = step_next();
        if (found) fill_row(++last);
    }
    if (!found) step_prev();
    for (int e = last + 1; e <= s.height; ++e) clear_row(e);
    s.above = s.middle - first;
    s.below = last - s.middle;
    s.direction = KEY_DOWN;
    if (s.brief) write_blank_rows(1, s.height + 1);
    write_help_line();
    s.redraw = true;
}

void draw() {
    char line[BRW_TEXT_SIZE];
    if (s.redraw) {
        shown_part(s.heading, line);
        put_cells(line, s.width, cfg_attributes.inactive, 1, 1);
        for (int i = 1; i <= s.height; ++i) {
            const int row = ((i - s.top + s.height) % s.height) + 2;
            const uint8_t locked = ring[i].record < 0 ? 0x80 : 0;
            const uint8_t attribute = row == s.middle + 1 ? cfg_attributes.edit : cfg_attributes.active;
            shown_part(ring[i].text, line);
            put_cells(line, s.width, static_cast<uint8_t>(attribute | locked), 1, row);
        }
        s.redraw = false;
    }
    // The typed text on the bottom border, the border character after it.
    char bottom[BRW_KEY_SIZE + 8];
    const int n = static_cast<int>(std::strlen(s.typed));
    const int fill = std::max(s.window->view_width - 2 - n, 0);
    std::snprintf(bottom, sizeof bottom, "%s\xFF\x01%c%c", s.typed, static_cast<char>(fill),
                  static_cast<char>(s.window->border[WIN_BORDER_BOTTOM]));
    if (fill == 0) bottom[n] = '\0';
    win_write(bottom, 0, s.window->view_x + 1, s.window->view_y + s.window->view_height, nullptr);
}

void step_up() {
    if (s.above <= 0) {
        snd_beep(BEEP_REFUSED);
        s.repeat = 0;
        return;
    }
    s.top = ((s.top + s.height - 2) % s.height) + 1;
    if (s.direction != KEY_UP) {
        s.direction = KEY_UP;
        for (int i = 0; i < s.above + s.below; ++i) step_prev();
    }
    if (step_prev()) {
        fill_row(s.top);
    } else {
        --s.above;
        clear_row(s.top);
        step_next();
    }
    if (s.below < s.middle - 1) ++s.below;
    s.redraw = true;
}

void step_down() {
    if (s.below <= 0) {
        snd_beep(BEEP_REFUSED);
        s.repeat = 0;
        return;
    }
    if (s.direction != KEY_DOWN) {
        s.direction = KEY_DOWN;
        for (int i = 0; i < s.above + s.below; ++i) step_next();
    }
    if (step_next()) {
        fill_row(s.top);
    } else {
        --s.below;
        clear_row(s.top);
        step_prev();
    }
    s.top = (s.top % s.height) + 1;
    if (s.above < s.middle - 1) ++s.above;
    s.redraw = true;
}

void typed_search(uint8_t key) {
    if (kbd_last_extended) return;
    size_t n = std::strlen(s.typed);
    if (key == KEY_BACKSPACE) {
        if (n > 0) s.typed[--n] = '\0';
    } else if (n < BRW_KEY_SIZE - 1) {
        s.typed[n++] = static_cast<char>(key);
        s.typed[n] = '\0';
    }
    std::strcpy(s.key, n > 0 ? s.typed : s.prefix);
    if (brw_key_hook != nullptr) brw_key_hook(s.key, s.file, s.index, s.key);
    s.key[BRW_KEY_SIZE - 1] = '\0';
    idx_search_key(s.block, &current_record(), s.key);
    if (!eng_ok) idx_prev_key(s.block, &current_record(), s.key);
    s.direction = DIRECTION_NONE;
    s.keep_row = 0;
    std::memcpy(s.prefix, s.key, n);
    s.prefix[n] = '\0';
    fill_rows();
}

void remember_placement() {
    s.remembered[0] = s.column;
    s.remembered[1] = s.row;
    s.remembered[2] = s.width;
    s.remembered[3] = s.height;
}

// Gives the view the width and list height asked for.
void set_view(int width, int height) {
    win_resize(0, 0, width - s.window->view_width, height + 2 - s.window->view_height, s.window);
    s.width = width;
    s.height = height;
}

void zoom() {
    win_set_visible(0, s.window);
    s.keep_row = highlighted();
    if (s.window->view_width == BUFFER_WIDTH && s.window->view_height == s.full_height + 2) {
        s.column = s.remembered[0];
        s.row = s.remembered[1];
        win_move_to(s.column, s.row, s.window);
        set_view(s.remembered[2], s.remembered[3]);
    } else {
        s.column = 2;
        s.row = 2;
        win_move_to(2, 2, s.window);
        set_view(BUFFER_WIDTH, s.full_height);
    }
    s.middle = s.height / 2 + 1;
    fill_rows();
    s.keep_row = 0;
    win_set_visible(1, s.window);
}

// The small box of Resize and Move; null when it cannot be opened.
win_record* open_arrow_box(const char* title) {
    if (!win_open(0, static_cast<int16_t>(s.column + 1), static_cast<int16_t>(s.row + 1), 19, 2, BOX_ATTRIBUTE,
                  BOX_ATTRIBUTE, LIST_SHADOW, SINGLE_BORDER, 1, title))
        return nullptr;
    win_record* box = win_top;
    const char* lines[2] = {"Use \x1B\x1A\x18\x19", " \x11\xC4\xD9 when finished."};
    for (int i = 0; i < 2; ++i) {
        const int n = static_cast<int>(std::strlen(lines[i]));
        char attrs[32];
        std::memset(attrs, BOX_ATTRIBUTE, sizeof attrs);
        win_write_cells((19 - n) / 2 + 1, i + 1, n, lines[i], attrs, box);
    }
    win_set_visible(1, box);
    win_refresh(box);
    return box;
}

uint8_t read_arrow() { return kbd_upcase(kbd_read_hook()); }

void resize() {
    s.keep_row = highlighted();
    const int old_height = s.height;
    win_record* box = open_arrow_box(" Resize ");
    while (true) {
        const uint8_t key = read_arrow();
        if (key == KEY_UP) {
            if (s.height > 6) set_view(s.width, s.height - 2);
        } else if (key == KEY_DOWN) {
            if (s.row + s.height < s.full_height) {
                set_view(s.width, s.height + 2);
                write_blank_rows(s.height, s.height + 2);
            }
        } else if (key == KEY_LEFT) {
            if (s.width > MIN_WIDTH) set_view(s.width - 1, s.height);
        } else if (key == KEY_RIGHT) {
            if (s.column + s.width - 1 < BUFFER_WIDTH) {
                set_view(s.width + 1, s.height);
                for (int r = 2; r <= s.height + 2; ++r) put_cells(" ", 1, cfg_attributes.active, s.width, r);
            }
        } else {
            break;
        }
    }
    if (s.height != old_height) s.middle = s.height / 2 + 1;
    fill_rows();
    s.keep_row = 0;
    if (box != nullptr) win_close(&box);
    remember_placement();
}

int move_down_extra() { return brw_rules_in_use != nullptr ? brw_rules_in_use->move_down_extra : 0; }

void move() {
    win_record* box = open_arrow_box(" Move ");
    while (true) {
        const uint8_t key = read_arrow();
        int direction = -1;
        if (key == KEY_UP && s.row > 2) {
            direction = WIN_UP;
            --s.row;
        } else if (key == KEY_DOWN && s.row + s.height < s.full_height + move_down_extra()) {
            direction = WIN_DOWN;
            ++s.row;
        } else if (key == KEY_LEFT && s.column > 2) {
            direction = WIN_LEFT;
            --s.column;
        } else if (key == KEY_RIGHT && s.column + s.width < vid_columns) {
            direction = WIN_RIGHT;
            ++s.column;
        } else if (key != KEY_UP && key != KEY_DOWN && key != KEY_LEFT && key != KEY_RIGHT) {
            break;
        }
        if (direction >= 0) {
            win_move_step(direction, s.window);
            if (box != nullptr) win_move_step(direction, box);
        }
    }
    if (box != nullptr) win_close(&box);
    remember_placement();
}

void horizontal(uint8_t key) {
    const int before = s.offset;
    if (!s.brief) {
        if (key == KEY_LEFT && s.offset > 1) {
            --s.offset;
        } else if (key == KEY_RIGHT && s.offset + s.width < 255) {
            ++s.offset;
        } else if ((key == KEY_TAB || key == KEY_CTRL_RIGHT) && s.offset + s.width < 255) {
            s.offset = s.offset + s.width < 245 ? s.offset + 10 : 255 - s.width;
        } else if ((key == KEY_SHIFT_TAB || key == KEY_CTRL_LEFT) && s.offset > 1) {
            s.offset = s.offset > 10 ? s.offset - 10 : 1;
        }
    }
    if (s.offset == before) snd_beep(BEEP_REFUSED);
    else s.redraw = true;
}

void key_loop() {
    while (!s.done) {
        draw();
        if (s.repeat > 0) {
            if (s.repeat_key == KEY_UP || s.repeat_key == KEY_PGUP) step_up(); else step_down();
            if (s.repeat > 0) --s.repeat;
            continue;
        }
        const uint8_t key = kbd_read_hook();
        if (kbd_last_extended || key == KEY_ENTER) s.typed[0] = '\0';
        const bool extended = kbd_last_extended != 0;
        switch (extended ? key : (key == KEY_ENTER || key == KEY_ESC || key == KEY_TAB ? key : 0)) {
        case KEY_UP:
        case KEY_DOWN:
            s.repeat = 1;
            s.repeat_key = key;
            break;
        case KEY_PGUP:
        case KEY_PGDN:
            s.repeat = 10;
            s.repeat_key = key;
            break;
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_TAB:
        case KEY_CTRL_RIGHT:
        case KEY_SHIFT_TAB:
        case KEY_CTRL_LEFT:
            horizontal(key);
            break;
        case KEY_ENTER:
        case KEY_F10:
            s.result = std::abs(ring[highlighted()].record);
            s.done = true;
            break;
        case KEY_ESC:
            if (brw_esc_refused) {
                snd_beep(BEEP_ESC_REFUSED);
            } else {
                s.result = 0;
                s.done = true;
            }
            break;
        case KEY_ALT_B:
            s.brief = !s.brief;
            fill_rows();
            s.offset = 1;
            break;
        case KEY_ALT_Z:
            zoom();
            break;
        case KEY_ALT_R:
            resize();
            break;
        case KEY_ALT_M:
            move();
            break;
        default:
            typed_search(key);
            break;
        }
    }
}

}  // namespace

char* brw_format_line(char* text, const fld_table* table) {
    // The line holds at most 255 characters: a field that would pass 252
    // is cut there, and the line is full once past it.
    constexpr size_t FULL = 252;
    const char* const separator = " \xB3 ";
    const int level = gv_level();
    std::string line;
    size_t total = 0;
    for (uint16_t i = 0; table != nullptr && i < table->field_count && total <= FULL; ++i) {
        const fld_descriptor& field = table->fields[i];
        if (field.type == FLD_TYPE_MEMO || field.access_level > level) continue;
        char formatted[PIC_BUFFER * 2] = {};
        const char* picture = field.picture != nullptr ? field.picture : "";
        // The field's own characters only: a record whose field lacks its
        // NUL is not read past the field.
        const std::string value = field.value != nullptr
                                      ? std::string(field.value, strnlen(field.value, fld_width(field.type, picture)))
                                      : std::string();
        fld_format(formatted, value.c_str(), field.type, 1, 0, picture);
        size_t length = std::strlen(formatted);
        if (total + length > FULL) length = FULL - total;
        line += separator;
        line.append(formatted, length);
        total += length + 3;
    }
    std::memcpy(text, line.c_str(), line.size() + 1);
    return text;
}

int brw_full_height(int screen_rows) {
    int full = std::min(screen_rows - 4, BRW_MAX_ROWS);
    if (full % 2 == 0) --full;
    return std::max(full, BRW_MIN_ROWS);
}

void brw_init() {
    if (initialised) return;
    initialised = true;
    cur_init();
    kbd_init();
    eng_init();
    brw_init_list();
}

void brw_init_list() {
    if (!ring) ring = std::make_unique<brw_row[]>(BRW_RING_SIZE);
    brw_read_hook = nullptr;
    brw_line_hook = nullptr;
    brw_key_hook = nullptr;
}

int32_t brw_list_records(int16_t file, int16_t index, const char* start_text, idx_file_block* index_block,
                         const uint8_t placement[4]) {
    // A program that started the list itself (brw_init, or another
    // runtime's start-up through brw_init_list) keeps its hooks.
    if (!ring) brw_init();
    s = list_state{};
    s.file = file;
    s.index = index;
    s.block = index_block;
    const char* start = start_text != nullptr ? start_text : "";
    std::snprintf(s.key, sizeof s.key, "%s", start);
    std::snprintf(s.prefix, sizeof s.prefix, "%s", start);
    for (size_t n = std::strlen(s.prefix); n > 0 && s.prefix[n - 1] == ' ';) s.prefix[--n] = '\0';

    // Placement, clamped in this order.
    const int columns = vid_columns, rows = vid_rows;
    s.full_height = brw_full_height(rows);
    int column = placement[0], row = placement[1], width = placement[2], height = placement[3];
    if (height % 2 == 0) --height;
    if (height < BRW_MIN_ROWS) height = BRW_MIN_ROWS;
    if (height > rows - 4) height = 21;
    // However tall the screen, the list never outgrows the ring.
    if (height > s.full_height) height = s.full_height;
    if (width < MIN_WIDTH) width = MIN_WIDTH;
    if (width > columns - 2) width = columns - 2;
    if (column < 2) column = 2;
    if (column > columns - 4) column = columns - 4;
    if (row < 2) row = 2;
    if (row > rows - 4) row = rows - 4;
    if (column + width > columns) column = 2;
    if (row + height > rows) row = 2;
    s.column = column;
    s.row = row;
    s.width = width;
    s.height = height;
    remember_placement();
    s.middle = s.height / 2 + 1;

    if (brw_read_hook == nullptr || brw_line_hook == nullptr) return -1;
    if (!win_open(0, static_cast<int16_t>(column), static_cast<int16_t>(row), BUFFER_WIDTH,
                  static_cast<uint8_t>(s.full_height + 2), LIST_FILL, LIST_BORDER, LIST_SHADOW, SINGLE_BORDER, 1,
                  TITLE))
        return -1;
    s.window = win_top;
    win_resize(0, 0, s.width - BUFFER_WIDTH, s.height - s.full_height, s.window);
    win_set_visible(1, s.window);
    fill_rows();
    snd_delay(100);
    kbd_console_input();
    key_loop();
    win_close(&s.window);
    return s.result;
}
