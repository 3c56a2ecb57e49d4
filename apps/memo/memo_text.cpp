// The editing operations of the memo editor on its text buffer.
#include "apps/memo/memo_text.h"

#include <algorithm>
#include <cstring>

#include "base/keyboard.h"

namespace {

char* line_at(memo_text* t, int line) { return t->text + static_cast<size_t>(line - 1) * t->width; }

// Column of the last non-blank character of a line, 0 for a blank line.
int last_filled(const char* line, int width) {
    for (int c = width; c >= 1; --c)
        if (line[c - 1] != ' ') return c;
    return 0;
}

void blank(char* from, int count) {
    if (count > 0) std::memset(from, ' ', static_cast<size_t>(count));
}

// Opens a blank line after line: the lines below move down, the last one
// drops out.
void open_line_after(memo_text* t, int line) {
    const int lines = memo_line_count(*t);
    if (line >= lines) return;
    char* next = line_at(t, line + 1);
    const size_t moved = static_cast<size_t>(lines - line - 1) * t->width;
    std::memmove(next + t->width, next, moved);
    blank(next, t->width);
}

// Removes a line: the lines below move up, a blank line enters at the end.
void remove_line(memo_text* t, int line) {
    const int lines = memo_line_count(*t);
    char* at = line_at(t, line);
    const size_t moved = static_cast<size_t>(lines - line) * t->width;
    std::memmove(at, at + t->width, moved);
    blank(line_at(t, lines), t->width);
}

// The longest start of a line, at most room characters, that ends with a
// blank; 0 when none.
int fitting_start(const char* line, int room) {
    for (int k = room; k >= 1; --k)
        if (line[k - 1] == ' ') return k;
    return 0;
}

// Takes count characters off the start of a line: the rest moves left and
// is padded with blanks.
void take_start(char* line, int width, int count) {
    std::memmove(line, line + count, static_cast<size_t>(width - count));
    blank(line + width - count, count);
}

bool is_blank_line(const char* line, int width) { return last_filled(line, width) == 0; }

int move_lines(memo_text* t, int lines_to_move) {
    const int count = memo_line_count(*t);
    int moved = 0;
    for (int i = 0; i < std::abs(lines_to_move); ++i) {
        const int line = memo_line_of(*t, t->position);
        if (lines_to_move < 0 && line > 1) t->position -= t->width;
        else if (lines_to_move > 0 && line < count) t->position += t->width;
        else break;
        ++moved;
        memo_follow_cursor(t);
    }
    return moved > 0 ? MEMO_KEY_MOVED : MEMO_KEY_IGNORED;
}

int backspace(memo_text* t) {
    if (t->position == 1) return MEMO_KEY_IGNORED;
    const int w = t->width;
    const int line = memo_line_of(*t, t->position);
    const int column = memo_column_of(*t, t->position);
    char* current = line_at(t, line);
    if (column > 1) {
        std::memmove(current + column - 2, current + column - 1, static_cast<size_t>(w - column + 1));
        current[w - 1] = ' ';
        --t->position;
        return MEMO_KEY_CHANGED;
    }
    char* previous = line_at(t, line - 1);
    const int filled = last_filled(previous, w);
    const int fits = fitting_start(current, w - filled);
    if (fits == 0) {
        t->position = (line - 1) * w;  // last column of the previous line
        return MEMO_KEY_MOVED;
    }
    std::memcpy(previous + filled, current, static_cast<size_t>(fits));
    take_start(current, w, fits);
    if (is_blank_line(current, w) && line < memo_line_count(*t)) remove_line(t, line);
    t->position = (line - 2) * w + filled + 1;
    return MEMO_KEY_CHANGED;
}

int delete_key(memo_text* t) {
    const int w = t->width;
    const int line = memo_line_of(*t, t->position);
    const int column = memo_column_of(*t, t->position);
    char* current = line_at(t, line);
    if (last_filled(current, w) >= column) {
        std::memmove(current + column - 1, current + column, static_cast<size_t>(w - column));
        current[w - 1] = ' ';
        return MEMO_KEY_CHANGED;
    }
    if (line >= memo_line_count(*t)) return MEMO_KEY_IGNORED;
    char* next = line_at(t, line + 1);
    const int room = w - column + 1;
    const int fits = column == 1 ? w : fitting_start(next, room);
    if (fits == 0) return MEMO_KEY_IGNORED;
    std::memcpy(current + column - 1, next, static_cast<size_t>(fits));
    take_start(next, w, fits);
    if (is_blank_line(next, w) && line + 1 < memo_line_count(*t)) remove_line(t, line + 1);
    return MEMO_KEY_CHANGED;
}

// A non-blank character typed in the last column of a line that has a
// next line: the word before it goes to a new line below with it.
int wrap_word(memo_text* t, char c, bool insert_mode) {
    const int w = t->width;
    const int line = memo_line_of(*t, t->position);
    char* current = line_at(t, line);
    const char displaced = current[w - 1];
    open_line_after(t, line);
    char* fresh = line_at(t, line + 1);
    int brk = 0;  // column of the blank or '-' before the word
    for (int col = w - 1; col >= 1; --col) {
        if (current[col - 1] == ' ' || current[col - 1] == '-') {
            brk = col;
            break;
        }
    }
    // In insert mode the character that stood in the last column is kept:
    // it follows the typed one onto the new line.
    const bool keep = insert_mode && displaced != ' ';
    current[w - 1] = c;
    if (brk == 0) {
        if (keep) fresh[0] = displaced;
        t->position = line * w + 1;
        return MEMO_KEY_CHANGED;
    }
    const int word = w - brk;  // columns brk + 1 to w
    std::memcpy(fresh, current + brk, static_cast<size_t>(word));
    blank(current + brk, word);
    if (keep) fresh[word] = displaced;
    t->position = line * w + word + 1;
    return MEMO_KEY_CHANGED;
}

int type_char(memo_text* t, char c, bool insert_mode) {
    const int w = t->width;
    const int line = memo_line_of(*t, t->position);
    const int column = memo_column_of(*t, t->position);
    char* current = line_at(t, line);
    if (column == w && t->position != t->length && c != ' ') return wrap_word(t, c, insert_mode);
    int result = MEMO_KEY_ECHO;
    if (insert_mode) {
        if (current[w - 1] != ' ' && line < memo_line_count(*t)) {
            open_line_after(t, line);
            char* fresh = line_at(t, line + 1);
            std::memcpy(fresh, current + column - 1, static_cast<size_t>(w - column + 1));
            blank(current + column - 1, w - column + 1);
        } else {
            std::memmove(current + column, current + column - 1, static_cast<size_t>(w - column));
        }
        result = MEMO_KEY_CHANGED;
    }
    current[column - 1] = c;
    if (t->position != t->length) ++t->position;
    return result;
}

int word_left(memo_text* t) {
    int i = t->position - 1;  // index of the cursor
    if (i == 0) return MEMO_KEY_IGNORED;
    --i;
    while (i > 0 && !memo_is_word_char(uint8_t(t->text[i]))) --i;
    while (i > 0 && memo_is_word_char(uint8_t(t->text[i - 1]))) --i;
    t->position = i + 1;
    return MEMO_KEY_MOVED;
}

int word_right(memo_text* t) {
    int i = t->position - 1;
    while (i < t->length && memo_is_word_char(uint8_t(t->text[i]))) ++i;
    while (i < t->length && !memo_is_word_char(uint8_t(t->text[i]))) ++i;
    t->position = std::min(i, t->length - 1) + 1;
    return MEMO_KEY_MOVED;
}

int end_key(memo_text* t) {
    const int line = memo_line_of(*t, t->position);
    const int column = memo_column_of(*t, t->position);
    const int filled = last_filled(line_at(t, line), t->width);
    int target = filled == 0 ? 1 : std::min(filled + 1, t->width);
    if (target == column) target = t->width;
    t->position = (line - 1) * t->width + target;
    return MEMO_KEY_MOVED;
}

int enter_key(memo_text* t, bool insert_mode) {
    const int w = t->width;
    const int line = memo_line_of(*t, t->position);
    if (line >= memo_line_count(*t)) return MEMO_KEY_IGNORED;
    int result = MEMO_KEY_MOVED;
    if (insert_mode) {
        const int column = memo_column_of(*t, t->position);
        open_line_after(t, line);
        char* current = line_at(t, line);
        std::memcpy(line_at(t, line + 1), current + column - 1, static_cast<size_t>(w - column + 1));
        blank(current + column - 1, w - column + 1);
        result = MEMO_KEY_CHANGED;
    }
    t->position = line * w + 1;
    return result;
}

}  // namespace

bool memo_is_word_char(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 128 && c <= 167);
}

int memo_line_of(const memo_text& t, int position) { return (position - 1) / t.width + 1; }
int memo_column_of(const memo_text& t, int position) { return (position - 1) % t.width + 1; }
int memo_line_count(const memo_text& t) { return t.length / t.width; }

int memo_apply_key(memo_text* t, uint8_t key, bool extended, bool insert_mode) {
    const int w = t->width;
    const int lines = memo_line_count(*t);
    if (!extended) {
        if (key == KEY_ENTER) return enter_key(t, insert_mode);
        if (key == KEY_BACKSPACE) return backspace(t);
        if (key >= 32) return type_char(t, static_cast<char>(key), insert_mode);
        return MEMO_KEY_IGNORED;
    }
    const int line = memo_line_of(*t, t->position);
    switch (key) {
    case KEY_LEFT:
        if (t->position == 1) return MEMO_KEY_IGNORED;
        --t->position;
        return MEMO_KEY_MOVED;
    case KEY_RIGHT:
        if (t->position == t->length) return MEMO_KEY_IGNORED;
        ++t->position;
        return MEMO_KEY_MOVED;
    case KEY_UP: return move_lines(t, -1);
    case KEY_DOWN: return move_lines(t, 1);
    case KEY_PGUP: return move_lines(t, -(t->page_lines - 1));
    case KEY_PGDN: return move_lines(t, t->page_lines - 1);
    case KEY_HOME:
        t->position = (line - 1) * w + 1;
        return MEMO_KEY_MOVED;
    case KEY_END: return end_key(t);
    case KEY_CTRL_HOME:
        t->position = 1;
        t->first_line = 1;
        return MEMO_KEY_CHANGED;
    case KEY_CTRL_END:
        t->position = (lines - 1) * w + 1;
        t->first_line = std::max(1, lines - t->page_lines + 1);
        return MEMO_KEY_CHANGED;
    case KEY_CTRL_LEFT: return word_left(t);
    case KEY_CTRL_RIGHT: return word_right(t);
    case KEY_F5: blank(line_at(t, line) + memo_column_of(*t, t->position) - 1,
                       w - memo_column_of(*t, t->position) + 1);
        return MEMO_KEY_CHANGED;
    case KEY_DEL: return delete_key(t);
    default: return MEMO_KEY_IGNORED;
    }
}

bool memo_follow_cursor(memo_text* t) {
    const int w = t->width;
    if (t->position > (t->first_line - 1) * w + w * t->page_lines) {
        ++t->first_line;
        return true;
    }
    if (t->position <= (t->first_line - 1) * w) {
        --t->first_line;
        return true;
    }
    return false;
}

int memo_mark_row(int first_line, int page_lines, int length, int width) {
    const int lines = length / width;
    int row = lines > 0 ? ((first_line + page_lines) * page_lines) / lines : 1;
    row = std::clamp(row, 1, page_lines);
    if (row == 1 && first_line != 1) row = 2;
    if (first_line == 1) row = 1;
    if (row == page_lines && (first_line + page_lines) * width <= length) row = page_lines - 1;
    if ((first_line + page_lines) * width > length) row = page_lines;
    return std::clamp(row, 1, page_lines);
}
