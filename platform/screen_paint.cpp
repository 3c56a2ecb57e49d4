/*
 * Compares the wanted cells with a record of what was last sent and appends only the difference as
 * terminal bytes. The painter also tracks the terminal's cursor and colour, so a move or a colour
 * change is sent only when needed. That record must match the terminal: every byte appended has to
 * be sent in order, and paint_invalidate must be called once the screen may have changed by other
 * means.
 */
#include "platform/screen_paint.h"

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace {

// CGA colour numbers (blue = 1, red = 4) to ANSI ones (red = 1, blue = 4).
constexpr int k_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(int n, std::string* out) {
    char buf[12];
    const int len = std::snprintf(buf, sizeof buf, "%d", n);
    out->append(buf, static_cast<size_t>(len));
}

// Picks a short way to the cell: nothing, a step right, a line feed to the start of the next row,
// or an absolute position. An unknown pen (-1) takes the absolute one.
void move_to(screen_painter* p, int row, int column, std::string* out) {
    if (p->pen_row == row && p->pen_column == column) {
        return;
    }
    if (p->pen_row == row && p->pen_column >= 0 && column > p->pen_column) {
        const int gap = column - p->pen_column;
        out->append("\x1b[");
        // The terminal takes a missing count as 1.
        if (gap > 1) {
            append_number(gap, out);
        }
        out->push_back('C');
    } else if (p->pen_row >= 0 && p->pen_row + 1 == row && column == 0) {
        out->append("\r\n");
    } else {
        out->append("\x1b[");
        // Positions are 1-based and default to 1: row 4, column 0 is sent as ESC [ 5 H, and the
        // top left corner needs no numbers.
        if (row != 0 || column != 0) {
            append_number(row + 1, out);
            if (column != 0) {
                out->push_back(';');
                append_number(column + 1, out);
            }
        }
        out->push_back('H');
    }
    p->pen_row = row;
    p->pen_column = column;
}

} // namespace

void paint_invalidate(screen_painter* p) {
    // An empty record never has the size of a screen, which makes the next paint a full one.
    p->shown.clear();
    p->pen_attr = -1;
    p->pen_row = -1;
    p->pen_column = -1;
    p->cursor_shape = -1;
    p->cursor_visible = -1;
}

void paint_sgr(int from, int to, std::string* out) {
    const int fg = to & 0x0F;
    const int bg = (to >> 4) & 0x07;
    const bool blink = (to & 0x80) != 0;
    std::string params;
    auto add = [&params](int n) {
        if (!params.empty()) params.push_back(';');
        append_number(n, &params);
    };
    if (from < 0) {
        add(0);
    }
    if (from < 0 || (from & 0x0F) != fg) {
        // Bright colours use 90 to 97. Attribute 1Eh from an unknown state gives 0;93;44: reset,
        // bright yellow on blue.
        add((fg & 8) ? 90 + k_ansi[fg & 7] : 30 + k_ansi[fg & 7]);
    }
    if (from < 0 || ((from >> 4) & 7) != bg) {
        add(40 + k_ansi[bg]);
    }
    // After the reset above blink is already off, so from an unknown state only switching it on
    // needs a code.
    if (from < 0 ? blink : (((from & 0x80) != 0) != blink)) {
        add(blink ? 5 : 25);
    }
    if (params.empty()) {
        return;
    }
    out->append("\x1b[");
    out->append(params);
    out->push_back('m');
}

void paint_screen(screen_painter* p, const uint8_t* cells, const paint_cursor& cursor,
                  std::string* out) {
    const size_t bytes = static_cast<size_t>(p->rows) * static_cast<size_t>(p->columns) * 2;
    const bool full = p->shown.size() != bytes;
    if (full) {
        // The zeros only give the record its size; a full paint sends every cell without
        // comparing.
        p->shown.assign(bytes, 0);
        out->append("\x1b[0m\x1b[H\x1b[2J");
        p->pen_attr = -1;
        p->pen_row = 0;
        p->pen_column = 0;
    }
    for (int row = 0; row < p->rows; ++row) {
        const size_t row_start = static_cast<size_t>(row) * static_cast<size_t>(p->columns) * 2;
        if (!full && std::memcmp(&cells[row_start], &p->shown[row_start],
                                 static_cast<size_t>(p->columns) * 2) == 0) {
            continue;
        }
        for (int column = 0; column < p->columns; ++column) {
            const size_t at = row_start + static_cast<size_t>(column) * 2;
            if (!full && cells[at] == p->shown[at] && cells[at + 1] == p->shown[at + 1]) {
                continue;
            }
            move_to(p, row, column, out);
            if (cells[at + 1] != p->pen_attr) {
                paint_sgr(p->pen_attr, cells[at + 1], out);
                p->pen_attr = cells[at + 1];
            }
            cp437_append_utf8(cells[at], out);
            p->shown[at] = cells[at];
            p->shown[at + 1] = cells[at + 1];
            if (column + 1 < p->columns) {
                p->pen_column = column + 1;
            } else {
                // At the last column the terminal waits to wrap: the next
                // move must be explicit, except the line feed to the next row.
                p->pen_column = -1;
                // Not done on the bottom row, where a line feed could scroll the screen.
                if (row + 1 < p->rows) {
                    out->append("\r\n");
                    p->pen_row = row + 1;
                    p->pen_column = 0;
                }
            }
        }
    }
    // The cursor: shape, position, visibility.
    const int shape = cursor.block ? 1 : 0;
    // A hidden cursor's shape is left alone and sent when it is next visible.
    if (cursor.visible && shape != p->cursor_shape) {
        out->append(cursor.block ? "\x1b[1 q" : "\x1b[3 q");
        p->cursor_shape = shape;
    }
    if (cursor.visible) {
        move_to(p, cursor.row, cursor.column, out);
    }
    const int visible = cursor.visible ? 1 : 0;
    if (visible != p->cursor_visible) {
        out->append(cursor.visible ? "\x1b[?25h" : "\x1b[?25l");
        p->cursor_visible = visible;
    }
}
