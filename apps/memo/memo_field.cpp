// Memo fields in a form: the display, the editor's key loop with its page
// and scroll bar, and the edit that loads, edits and stores a memo.
#include "apps/memo/memo_field.h"

#include <string>

#include "apps/memo/memo_text.h"
#include "base/charset.h"
#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "forms/attribute_file.h"
#include "forms/context_help.h"
#include "forms/field_editor.h"
#include "forms/field_table.h"
#include "forms/startup.h"

// Shared by the display, the page drawing and the editor. memo_display sets just the window,
// place, width and colour; memo_draw_page and memo_draw_mark also read page_lines, length,
// scroll_bar and mark_row, which memo_edit sets before it draws.
memo_view_state memo_view{};
uint32_t memo_block_marker = 0;

namespace {

bool g_started = false;

// Since 0 asks for the form's active attribute, 255 is the way to ask for attribute 0 itself.
uint8_t resolve_colour(uint8_t colour) {
    if (colour == 0) return cfg_attributes.active;
    if (colour == 255) return 0;
    return colour;
}

// One line as text for win_write: a character 0xFF would start a run code
// there, so it is written as a run of one.
std::string coded_line(const char* line, int width) {
    std::string out;
    out.reserve(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) {
        if (static_cast<uint8_t>(line[i]) == 0xFF) out += "\xFF\x01\x01\xFF";
        else out += line[i] == 0 ? ' ' : line[i];
    }
    return out;
}

void write_lines(const char* text, int first_line, int lines, int available_lines) {
    for (int i = 0; i < lines; ++i) {
        const int line = first_line + i;
        std::string shown = line <= available_lines
                                ? coded_line(text + static_cast<size_t>(line - 1) * memo_view.width,
                                             memo_view.width)
                                : std::string(static_cast<size_t>(memo_view.width), ' ');
        win_write(shown.c_str(), memo_view.colour, memo_view.column, memo_view.row + i,
                  memo_view.window);
    }
}

void set_mark_cell(int row, uint8_t character, uint8_t attribute) {
    char c[2] = {static_cast<char>(character), 0};
    char a[2] = {static_cast<char>(attribute), 0};
    win_write_cells(1, row, 1, c, a, memo_view.scroll_bar);
}

void open_scroll_bar() {
    memo_view.scroll_bar = nullptr;
    // The column just right of the text. Window x and column both count from 1: x 10, column 5 and
    // width 60 put the text in screen columns 14 to 73 and the bar in 74.
    const int x = (memo_view.window ? memo_view.window->x : 1) + memo_view.column - 1 + memo_view.width;
    const int y = (memo_view.window ? memo_view.window->y : 1) + memo_view.row - 1;
    const uint8_t border[WIN_BORDER_CHARS] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const uint8_t iv = cfg_attributes.inactive;
    // The height is passed as 8 bits, and a larger one would be cut. Without a bar scroll_bar
    // stays null, which memo_draw_mark takes as nothing to draw, so editing goes on.
    if (memo_view.page_lines > 255) return;
    if (!win_open(0, int16_t(x), int16_t(y), 1, uint8_t(memo_view.page_lines), iv, iv, 0, border, 1,
                  ""))
        return;
    // The new window is picked up from win_top, so no other window may be opened between win_open
    // and this line.
    memo_view.scroll_bar = win_top;
    win_set_visible(1, memo_view.scroll_bar);
    vid_fill_cells(size_t(memo_view.page_lines), MEMO_BAR_CHAR, memo_view.scroll_bar->fill_attr,
                   memo_view.scroll_bar->cells);
    win_refresh(memo_view.scroll_bar);
}

// The keys the editor handles itself although the field editor ends on
// them.
constexpr int EDITOR_KEYS[] = {KEY_ENTER, KEY_UP,       KEY_DOWN,     KEY_PGUP,
                               KEY_PGDN,  KEY_CTRL_END, KEY_CTRL_HOME};

// The extended flag is part of the key: the same code can mean another key without it. Among
// extended keys fld_exit_keys decides too, which is why memo_editor first takes the keys it
// handles itself out of that set.
bool ends_editor(uint8_t key, bool extended) {
    if (!extended) return key == KEY_ESC || key == KEY_TAB || key == KEY_CTRL_ENTER;
    return key == KEY_CTRL_PGUP || key == KEY_CTRL_PGDN || key == KEY_SHIFT_TAB ||
           set_contains(&fld_exit_keys, key);
}

void set_insert_shape() {
    cur_record shape = cur_insert_mode ? cur_shape_block : cur_shape_normal;
    cur_control(CUR_SET_SHAPE, &shape);
}

// The line first_line lands on screen_row. The text must already be scrolled so that the cursor's
// line is on the page, since the row is stored in 8 bits and a line above the page could wrap.
void place_cursor(int screen_column, int screen_row, const memo_text& t) {
    cur_record where{};
    where.column = uint8_t(screen_column + memo_column_of(t, t.position) - 1);
    where.row = uint8_t(screen_row + memo_line_of(t, t.position) - t.first_line);
    cur_control(CUR_MOVE, &where);
}

}  // namespace

void memo_init() {
    if (g_started) return;
    g_started = true;
    str_init();
    kbd_init();
    eng_init();
    lib_init();
    vid_init();
    memo_block_marker = MEMO_BLOCK_MARKER;
}

int memo_display(int column, int row, uint8_t colour, int record_length,
                 const fld_descriptor* field, rec_file_block* block, win_record* window) {
    int width = 0;
    int lines = 0;
    if (!memo_parse_picture(field->picture, &width, &lines)) return 0;
    (void)record_length;  // the block's own record length rules the chain
    memo_view.window = window;
    memo_view.column = column;
    memo_view.row = row;
    memo_view.width = width;
    memo_view.colour = resolve_colour(colour);
    char text[MEMO_BUFFER_BYTES];
    const int length = memo_text_length(width);
    // Limits the read to what the picture shows, so that a long memo costs only the blocks on
    // view: 60*10 asks for at most 600 characters.
    const int shown = lines * width < length ? lines * width : length;
    memo_read_chain(block, memo_field_value(field->value), text, length, shown);
    write_lines(text, 1, lines, length / width);
    return lines;
}

void memo_draw_mark(int first_line) {
    if (memo_view.scroll_bar == nullptr) return;
    // The old mark is painted over before mark_row changes; afterwards its row would be lost and
    // the mark would stay on the screen.
    set_mark_cell(memo_view.mark_row, MEMO_BAR_CHAR, cfg_attributes.inactive);
    memo_view.mark_row =
        memo_mark_row(first_line, memo_view.page_lines, memo_view.length, memo_view.width);
    set_mark_cell(memo_view.mark_row, MEMO_MARK_CHAR, MEMO_MARK_ATTR);
}

void memo_draw_page(int first_line, const char* text) {
    write_lines(text, first_line, memo_view.page_lines, memo_view.length / memo_view.width);
    memo_draw_mark(first_line);
}

uint8_t memo_editor(int screen_column, int screen_row, int width, int page_chars, int length,
                    int* cursor_column, int* cursor_row, win_record* window, char* text) {
    memo_text t{text, width, page_chars / width, length, 1, memo_view.first_line};
    if (t.first_line < 1) t.first_line = 1;
    t.position = (t.first_line + *cursor_row - 2) * width + *cursor_column;
    if (t.position < 1 || t.position > length) {
        t.position = 1;
        t.first_line = 1;
    }
    // Remembers which of these keys were in the shared exit set, so that the end of the function
    // puts back those and adds no others. A new way out of the key loop must also pass that
    // restoring loop.
    bool had[sizeof EDITOR_KEYS / sizeof EDITOR_KEYS[0]];
    for (size_t i = 0; i < sizeof EDITOR_KEYS / sizeof EDITOR_KEYS[0]; ++i) {
        had[i] = set_contains(&fld_exit_keys, EDITOR_KEYS[i]) != 0;
        set_remove(&fld_exit_keys, EDITOR_KEYS[i]);
    }
    set_insert_shape();

    uint8_t ended = 0;
    for (;;) {
        place_cursor(screen_column, screen_row, t);
        const uint8_t key = kbd_read_hook();
        const bool extended = kbd_last_extended != 0;
        if (ends_editor(key, extended)) {
            ended = key;
            if (!extended && key == KEY_TAB) ended = KEY_CTRL_PGDN;
            // Shift-Tab leaves as Ctrl-PgUp, the key memo_edit tests to set fld_went_back.
            if (extended && key == KEY_SHIFT_TAB) ended = KEY_CTRL_PGUP;
            if (!extended && key == KEY_CTRL_ENTER) {
                ended = KEY_F10;
                // Ctrl-Enter came in as a plain key but leaves as F10, an extended one, so the
                // flag has to change with the code.
                kbd_last_extended = 1;
            }
            break;
        }
        if (extended && key == KEY_INS) {
            cur_record shape{};
            cur_toggle_insert(&shape);
            continue;
        }
        const int old_position = t.position;
        const int old_first = t.first_line;
        const int result = memo_apply_key(&t, key, extended, cur_insert_mode != 0);
        bool redraw = result == MEMO_KEY_CHANGED;
        // memo_follow_cursor is repeated while it reports a change; the guard ends the loop after
        // as many rounds as the text has lines.
        for (int guard = 0; guard < memo_line_count(t) && memo_follow_cursor(&t); ++guard)
            redraw = true;
        if (t.first_line != old_first) redraw = true;
        if (redraw) {
            memo_draw_page(t.first_line, text);
        } else if (result == MEMO_KEY_ECHO) {
            // Only the typed character is redrawn, at the position before the key, as the cursor
            // may have moved on. first_line is unchanged here, because a scroll would have taken
            // the full redraw above.
            const int line = memo_line_of(t, old_position) - t.first_line;
            const std::string coded = coded_line(text + old_position - 1, 1);
            win_write(coded.c_str(), memo_view.colour,
                      memo_view.column + memo_column_of(t, old_position) - 1, memo_view.row + line,
                      memo_view.window);
        }
    }

    for (size_t i = 0; i < sizeof EDITOR_KEYS / sizeof EDITOR_KEYS[0]; ++i)
        if (had[i]) set_add(&fld_exit_keys, EDITOR_KEYS[i]);
    if (window != nullptr) cur_control(CUR_SET_SHAPE, &window->cursor);
    *cursor_column = memo_column_of(t, t.position);
    *cursor_row = memo_line_of(t, t.position) - t.first_line + 1;
    // Together with the cursor column and row this lets the next call resume at the same place, as
    // memo_edit needs after the F1 help.
    memo_view.first_line = t.first_line;
    fld_exit_key = ended;
    return ended;
}

// field->value must lie inside record: memo_store_chain changes the field and then writes record
// under record_number. With a number of 0 or a null record no record is written, and the new first
// block stands in the caller's memory alone.
void memo_edit(int column, int row, uint8_t colour, int record_length, fld_descriptor* field,
               char* record, win_record* window, win_record* help, rec_file_block* block,
               int32_t record_number) {
    (void)record_length;
    int width = 0;
    int lines = 0;
    if (!memo_parse_picture(field->picture, &width, &lines)) return;
    memo_view.window = window;
    memo_view.column = column;
    memo_view.row = row;
    memo_view.width = width;
    memo_view.page_lines = lines;
    memo_view.length = memo_text_length(width);
    memo_view.first_line = 1;
    char text[MEMO_BUFFER_BYTES];
    memo_read_chain(block, memo_field_value(field->value), text, memo_view.length,
                    memo_view.length);

    memo_view.colour = cfg_attributes.edit;
    // A valid row is needed before the first memo_draw_page, because memo_draw_mark repaints this
    // cell before it works out the new one.
    memo_view.mark_row = 1;
    open_scroll_bar();
    memo_draw_page(1, text);
    int cursor_column = 1;
    int cursor_row = 1;
    cur_record saved{};
    cur_control(CUR_READ, &saved);

    const int screen_column = (window ? window->x : 1) + column - 1;
    const int screen_row = (window ? window->y : 1) + row - 1;
    uint8_t key;
    // Text and cursor live outside the loop, so F1 opens the help menu and then returns to the
    // same unsaved text.
    for (;;) {
        key = memo_editor(screen_column, screen_row, width, width * lines, memo_view.length,
                          &cursor_column, &cursor_row, window, text);
        if (key != KEY_F1) break;
        hlp_edit_menu(help);
    }

    if (memo_view.scroll_bar != nullptr) win_close(&memo_view.scroll_bar);
    // Null before the last memo_draw_page, so that its call of memo_draw_mark does not write to
    // the closed bar.
    memo_view.scroll_bar = nullptr;
    cur_control(CUR_SET_SHAPE, &saved);
    cur_control(CUR_MOVE, &saved);
    memo_view.colour = resolve_colour(colour);
    memo_draw_page(1, text);
    fld_exit_key = key;
    // Esc returns before the store: the field's value, the owning record and the memo blocks stay
    // as they were, and fld_went_back is not touched.
    if (key == KEY_ESC) return;
    fld_went_back = key == KEY_CTRL_PGUP;
    // The owning record is written between the new chain and the release
    // of the old one, so that it always holds a whole text.
    memo_store_chain(block, field->value, text, memo_view.length, record_number, record);
}
