// The window stack, painting and restoring from the composed image, frames,
// titles, shadows, moves, resizes, scrolls and cell access.
#include "base/windows.h"

#include <algorithm>
#include <cstring>

#include "base/window_services.h"

// Windows form a doubly linked list from win_bottom to win_top, and each keeps its own cells.
// win_repaint_all composes the background and the visible windows below the top into win_image,
// leaving the top one out. Hiding or moving the top window therefore needs only a copy from the
// image to the screen. A change to a lower window rebuilds the image first, copies its area out,
// and then paints the top window again where the two overlap.
win_record* win_bottom = nullptr;
win_record* win_top = nullptr;
win_record* win_message_window = nullptr;
win_record win_background{};
// Holds logical attributes in the screen's layout, so a cell has the same offset here and in
// vid_screen. Null once win_release_image has run.
uint8_t* win_image = nullptr;
uint8_t win_restore_from_image = 1;

// Incremented before use, so the first window gets 1.
static uint32_t last_serial = 0;

namespace {

constexpr uint8_t BLANK = ' ';

// The top character alone decides: with 0 there, the other border characters are ignored and
// win_outer adds no margin.
inline bool has_border(const win_record* w) { return w->border[WIN_BORDER_TOP] != 0; }

inline size_t screen_limit() { return static_cast<size_t>(vid_columns) * vid_rows * 2; }

// Makes no range check; column and row count from 1 within the buffer, not within the view.
inline uint8_t* cell_at(const win_record* w, int column, int row) {
    return w->cells + 2 * (static_cast<size_t>(row - 1) * w->width + (column - 1));
}

// Writes len characters of plain text (no codes) from (column, row) in the
// attribute along the direction, dropping what falls off the area; a
// character 0 keeps the cell's own.
void put_plain(int column, int row, int direction, uint8_t attribute, const uint8_t* text, int len,
               uint8_t* destination) {
    const bool screen = vid_is_screen(destination);
    // Translated once for the whole run. The test for "keep the attribute" further down uses the
    // logical value, not this one.
    const uint8_t stored = screen ? vid_attr_table[attribute] : attribute;
    for (int i = 0; i < len; ++i) {
        const int c = direction == VID_ACROSS ? column + i : column;
        const int r = direction == VID_ACROSS ? row : row + i;
        if (c < 1 || c > vid_columns || r < 1 || r > vid_rows) continue;
        uint8_t* p = destination + 2 * (static_cast<size_t>(r - 1) * vid_columns + (c - 1));
        if (text[i] != 0) p[0] = text[i];
        if (attribute != 0) p[1] = stored;
    }
}

// Copies the image's cells of a clipped rectangle to the screen, or blanks
// in attribute 15 when restoring from the image is off.
void restore_rect(win_rect r) {
    if (win_image == nullptr) return;  // after the exit handler
    r = win_clip(r);
    if (r.width <= 0 || r.height <= 0) return;
    if (win_restore_from_image) {
        for (int row = r.row; row < r.row + r.height; ++row)
            vid_put_run(r.column, row, r.width, VID_ACROSS, vid_screen, win_image);
        return;
    }
    // vid_fill_cells stores attributes as given, so the translation for screen memory has to
    // happen here.
    const uint8_t blank_attr = vid_attr_table[VID_BRIGHT_WHITE];
    for (int row = r.row; row < r.row + r.height; ++row)
        vid_fill_cells(static_cast<size_t>(r.width), BLANK, blank_attr,
                       vid_screen + 2 * (static_cast<size_t>(row - 1) * vid_columns + (r.column - 1)));
}

// Shows the cells first .. first + count - 1 of the buffer (counted from 0)
// at their places on the destination, cut to the view and the screen.
void show_cells(const win_record* w, size_t first, size_t count, uint8_t* destination) {
    if (count == 0) return;
    // For x = 10, view_x = 12 and view_width = 8 the view covers buffer columns 3 to 10. With a
    // buffer width of 10, first = 8 and count = 5 give columns 9-10 of row 1, shown at screen
    // columns 18-19, and columns 1-3 of row 2, of which only column 3 is shown, at screen column
    // 12.
    const int view_left = w->view_x - w->x + 1;  // buffer columns of the view
    const int view_right = view_left + w->view_width - 1;
    const int view_top = w->view_y - w->y + 1;
    const int view_bottom = view_top + w->view_height - 1;
    const size_t last = first + count - 1;
    for (size_t row0 = first / w->width; row0 <= last / w->width; ++row0) {
        const int row = static_cast<int>(row0) + 1;
        if (row < view_top || row > view_bottom) continue;
        int from = row0 == first / w->width ? static_cast<int>(first % w->width) + 1 : 1;
        int to = row0 == last / w->width ? static_cast<int>(last % w->width) + 1 : w->width;
        from = std::max(from, view_left);
        to = std::min(to, view_right);
        if (from > to) continue;
        vid_put_rect(w->x + from - 1, w->y + row - 1, to - from + 1, 1, 0, destination,
                     cell_at(w, from, row));
    }
}

// Shows changed buffer cells of a visible window on the screen and, for a
// window below the top, in the image as well.
void show_changed(const win_record* w, size_t first, size_t count) {
    if (!w->visible) return;
    if (vid_screen != nullptr) show_cells(w, first, count, vid_screen);
    // The top window stays out of the image; otherwise its cells would remain on the screen after
    // it is hidden or moved.
    if (w != win_top && win_image != nullptr) show_cells(w, first, count, win_image);
}

void link_on_top(win_record* w) {
    w->previous = win_top;
    w->next = nullptr;
    if (win_top != nullptr)
        win_top->next = w;
    else
        win_bottom = w;
    win_top = w;
}

// Expects a window that is in the list: a null neighbour is taken to mean the end of the list, and
// win_bottom or win_top is moved accordingly.
void unlink(win_record* w) {
    if (w->previous != nullptr)
        w->previous->next = w->next;
    else
        win_bottom = w->next;
    if (w->next != nullptr)
        w->next->previous = w->previous;
    else
        win_top = w->previous;
    w->next = w->previous = nullptr;
}

// Buffer origin, view and cursor move by the same amount, so the part of the buffer that shows
// through the view does not change.
void shift(win_record* w, int dx, int dy) {
    w->x = static_cast<int16_t>(w->x + dx);
    w->y = static_cast<int16_t>(w->y + dy);
    w->view_x = static_cast<int16_t>(w->view_x + dx);
    w->view_y = static_cast<int16_t>(w->view_y + dy);
    w->cursor.row = static_cast<uint8_t>(w->cursor.row + dy);
    w->cursor.column = static_cast<uint8_t>(w->cursor.column + dx);
}

void set_cursor_position(win_record* w, int row, int column) {
    w->cursor.row = static_cast<uint8_t>(row);
    w->cursor.column = static_cast<uint8_t>(column);
}

void set_hidden_shape(win_record* w) {
    w->cursor.start_line = cur_shape_hidden.start_line;
    w->cursor.end_line = cur_shape_hidden.end_line;
}

void free_window(win_record* w) {
    // Without this the message window pointer would refer to freed memory.
    if (w == win_message_window) win_message_window = nullptr;
    win_services_free(w->cells);
    win_services_free(w);
}

}  // namespace

// --- Geometry -------------------------------------------------------------

win_rect win_clip(win_rect r) {
    // Positions may be zero or negative, as windows can hang over any edge. An empty result has
    // both sizes 0, so callers can test either one.
    const int left = std::max(r.column, 1);
    const int top = std::max(r.row, 1);
    const int right = std::min(r.column + r.width - 1, vid_columns);
    const int bottom = std::min(r.row + r.height - 1, vid_rows);
    if (right < left || bottom < top || r.width <= 0 || r.height <= 0) return {left, top, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

win_rect win_outer(const win_record* w) {
    win_rect r{w->view_x, w->view_y, w->view_width, w->view_height};
    // The border lies outside the view: a 10 x 4 view at (5, 3) has its outer rectangle at (4, 2),
    // sized 12 x 6.
    if (has_border(w)) r = {r.column - 1, r.row - 1, r.width + 2, r.height + 2};
    return r;
}

bool win_overlaps(const win_record* a, const win_record* b) {
    if (a == nullptr || b == nullptr) return false;
    win_rect ra = win_outer(a);
    win_rect rb = win_outer(b);
    // A shadow reaches one column further right and one row further down, and it must count
    // because repainting an area touches it too. Rectangles that only touch do not overlap:
    // columns 1-10 and a start at column 11 fail the test 11 < 1 + 10.
    if (a->shadow != 0) ++ra.width, ++ra.height;
    if (b->shadow != 0) ++rb.width, ++rb.height;
    return ra.column < rb.column + rb.width && rb.column < ra.column + ra.width &&
           ra.row < rb.row + rb.height && rb.row < ra.row + ra.height;
}

// --- Frames and shadows ------------------------------------------------------

void win_frame_strings(const win_record* w, char* top, char* bottom, char* right, char* left) {
    const int across = w->view_width + 2;
    const int down = w->view_height + 2;
    const uint8_t* b = w->border;
    // The length is at least 3, since win_open and win_resize keep both view sizes at 1 or more. A
    // border character of 0 may stand inside the line, so users go by the length and not by the
    // terminator.
    auto line = [](char* out, int length, uint8_t first, uint8_t middle, uint8_t last) {
        out[0] = static_cast<char>(first);
        std::memset(out + 1, middle, static_cast<size_t>(length - 2));
        out[length - 1] = static_cast<char>(last);
        out[length] = 0;
    };
    line(top, across, b[WIN_BORDER_TOP_LEFT], b[WIN_BORDER_TOP], b[WIN_BORDER_TOP_RIGHT]);
    line(bottom, across, b[WIN_BORDER_BOTTOM_LEFT], b[WIN_BORDER_BOTTOM], b[WIN_BORDER_BOTTOM_RIGHT]);
    line(right, down, b[WIN_BORDER_TOP_RIGHT], b[WIN_BORDER_RIGHT], b[WIN_BORDER_BOTTOM_RIGHT]);
    line(left, down, b[WIN_BORDER_TOP_LEFT], b[WIN_BORDER_LEFT], b[WIN_BORDER_BOTTOM_LEFT]);

    const size_t stored = strnlen(w->title, WIN_TITLE_MAX);
    // Positions 0-2 lie on the top line, 3-5 on the bottom, 6-8 on the left and 9-11 on the right;
    // within each three come start, centre and end. Anything above 11 shows no title.
    if (stored == 0 || w->title_pos > 11) return;
    char* lines[4] = {top, bottom, left, right};
    char* target = lines[w->title_pos / 3];
    const int length = w->title_pos / 3 < 2 ? across : down;
    // The two corners are kept free, so a title that is too long is cut rather than written over
    // them.
    const int shown = std::min(static_cast<int>(stored), length - 2);
    if (shown <= 0) return;
    // With length 12 and 4 characters shown, start is 2, 5 or 8. The text then covers positions
    // 2-5, 5-8 or 8-11, and the corners at 1 and 12 stay intact.
    int start;  // counted from 1
    switch (w->title_pos % 3) {
        case 0: start = 2; break;
        case 1: start = (length - shown + 2) / 2; break;
        default: start = length - shown; break;
    }
    std::memcpy(target + start - 1, w->title, static_cast<size_t>(shown));
}

void win_draw_frame(const win_record* w, uint8_t* destination) {
    char top[WIN_FRAME_TOP], bottom[WIN_FRAME_TOP], right[WIN_FRAME_LINE], left[WIN_FRAME_LINE];
    win_frame_strings(w, top, bottom, right, left);
    const win_rect o = win_outer(w);
    const auto* t = reinterpret_cast<const uint8_t*>(top);
    const auto* bt = reinterpret_cast<const uint8_t*>(bottom);
    const auto* r = reinterpret_cast<const uint8_t*>(right);
    const auto* l = reinterpret_cast<const uint8_t*>(left);
    // The lines are laid out cell for cell; put_plain drops what falls off
    // the screen, so the visible part stays aligned with the window.
    put_plain(o.column, o.row, VID_DOWN, w->border_attr, l, o.height, destination);
    // The vertical lines and the horizontal ones below share the four corners and hold the same
    // characters there, so the drawing order does not matter.
    put_plain(o.column + o.width - 1, o.row, VID_DOWN, w->border_attr, r, o.height, destination);
    put_plain(o.column, o.row, VID_ACROSS, w->border_attr, t, o.width, destination);
    put_plain(o.column, o.row + o.height - 1, VID_ACROSS, w->border_attr, bt, o.width, destination);
}

void win_draw_shadow(const win_record* w, uint8_t* destination, bool paint) {
    if (w->shadow == 0) return;
    const win_rect o = win_outer(w);
    // For an outer rectangle at (4, 2) of 12 x 6 the strips are column 16, rows 3-8, and row 8,
    // columns 5-16. Clipping is needed because vid_put_attr_run would carry a run past the right
    // edge on to the next line.
    const win_rect strips[2] = {
        win_clip({o.column + o.width, o.row + 1, 1, o.height}),  // right of the window
        win_clip({o.column + 1, o.row + o.height, o.width, 1}),  // below it
    };
    for (int i = 0; i < 2; ++i) {
        const win_rect s = strips[i];
        if (s.width <= 0 || s.height <= 0) continue;
        const int direction = i == 0 ? VID_DOWN : VID_ACROSS;
        const int count = i == 0 ? s.height : s.width;
        if (paint) {
            // Sets attributes only, so the text under the shadow stays readable in the shadow's
            // colour.
            vid_put_attr_run(s.column, s.row, w->shadow, direction, vid_columns, screen_limit(),
                             destination, static_cast<size_t>(count));
        } else if (win_restore_from_image) {
            if (win_image == nullptr) continue;
            vid_put_run(s.column, s.row, count, direction, destination, win_image);
        } else {
            // Painting the shadow changed no characters, so putting back an attribute is enough
            // here.
            vid_put_attr_run(s.column, s.row, VID_BRIGHT_WHITE, direction, vid_columns,
                             screen_limit(), destination, static_cast<size_t>(count));
        }
    }
}

// --- Painting -------------------------------------------------------------------

void win_paint(win_record* w, uint8_t* destination) {
    if (destination == nullptr || w->cells == nullptr) return;
    const win_rect clipped = win_clip({w->view_x, w->view_y, w->view_width, w->view_height});
    if (clipped.width > 0 && clipped.height > 0) {
        // Index of the first buffer cell to show. With x = -3, view_x = -1 and view_y equal to y
        // and on the screen, the first term gives 2 and the cut at the left edge adds 2. Screen
        // column 1 thus takes buffer index 4, which is 1 - x.
        size_t start = static_cast<size_t>(w->view_y - w->y) * w->width + (w->view_x - w->x);
        if (w->view_y < 1) start += static_cast<size_t>(1 - w->view_y) * w->width;
        if (w->view_x < 1) start += static_cast<size_t>(1 - w->view_x);
        // The skip makes the source advance a full buffer line per row, because vid_put_rect steps
        // by width + skip.
        vid_put_rect(clipped.column, clipped.row, clipped.width, clipped.height,
                     w->width - clipped.width, destination, w->cells + 2 * start);
    }
    if (has_border(w)) win_draw_frame(w, destination);
    if (w->shadow != 0) win_draw_shadow(w, destination, true);
    // This happens when painting into the image as well, so the window painted last decides the
    // cursor.
    cur_control(CUR_SET_SHAPE, &w->cursor);
    cur_control(CUR_MOVE, &w->cursor);
}

void win_restore_area(const win_record* w) {
    const win_rect o = win_outer(w);
    if (o.column + o.width - 1 < 1 || o.row + o.height - 1 < 1 || o.column > vid_columns ||
        o.row > vid_rows)
        return;
    // Everything comes from the image, so the image must not contain this window: callers hide a
    // lower window and rebuild the image before they get here.
    win_draw_shadow(w, vid_screen, false);
    restore_rect(o);
}

void win_repaint_all() {
    if (win_image == nullptr) return;
    vid_fill_cells(static_cast<size_t>(vid_columns) * vid_rows, vid_background_char,
                   win_background.fill_attr, win_image);
    // Going from bottom to top lets higher windows cover lower ones. The top window is left out
    // even when it is visible.
    for (win_record* w = win_bottom; w != nullptr && w != win_top; w = w->next)
        if (w->visible) win_paint(w, win_image);
}

void win_refresh(win_record* w) {
    if (w == nullptr || !w->visible) return;
    if (w == win_top) {
        win_paint(w, vid_screen);
        return;
    }
    win_repaint_all();
    // This copy may cover parts of the top window, which is why that window is painted again when
    // the two overlap.
    win_restore_area(w);
    if (win_top != nullptr && win_top->visible && win_overlaps(w, win_top))
        win_paint(win_top, vid_screen);
}

void win_redraw_all() {
    win_repaint_all();
    // The background's cells are the image itself, so this copies the whole composed image to the
    // screen. The top window, missing from the image, has to follow.
    win_paint(&win_background, vid_screen);
    win_refresh(win_top);
}

// --- The stack ---------------------------------------------------------------------

void win_setup_stack() {
    // Comes before the new image is made, as closing windows still repaints from the old one.
    win_close_all();
    win_message_window = nullptr;
    win_make_image(VID_BRIGHT_WHITE);
}

// The attribute is read as an argument before win_make_image resets win_background. The new image
// holds the background only; windows below the top return to it with win_repaint_all.
void win_fit_image() { win_make_image(win_image == nullptr ? VID_BRIGHT_WHITE : win_background.fill_attr); }

void win_make_image(uint8_t fill) {
    win_release_image();
    const size_t cells = static_cast<size_t>(vid_columns) * vid_rows;
    win_image = static_cast<uint8_t*>(win_services_alloc(cells * 2));
    win_background = win_record{};
    win_background.x = win_background.y = 1;
    win_background.view_x = win_background.view_y = 1;
    win_background.width = win_background.view_width = static_cast<uint8_t>(vid_columns);
    win_background.height = win_background.view_height = static_cast<uint8_t>(vid_rows);
    win_background.fill_attr = fill;
    win_background.border_attr = VID_BRIGHT_WHITE;
    std::memset(win_background.border, BLANK, sizeof win_background.border);
    // Makes has_border false, so painting the background draws no frame.
    win_background.border[WIN_BORDER_TOP] = 0;
    win_background.buffer_size = static_cast<uint16_t>(cells * 2);
    // An alias, not a second block: win_release_image frees the memory once and clears both
    // pointers.
    win_background.cells = win_image;
    win_background.visible = 1;
    set_hidden_shape(&win_background);
    set_cursor_position(&win_background, 1, 1);
    vid_fill_cells(cells, vid_background_char, fill, win_image);
}

void win_release_image() {
    if (win_image != nullptr) win_services_free(win_image);
    win_image = nullptr;
    win_background.cells = nullptr;
}

// Optional check that win_open runs before it allocates anything; a false result makes win_open
// return 0.
bool (*win_memory_test)(uint8_t width, uint8_t height) = nullptr;

int win_open(uint8_t id, int16_t x, int16_t y, uint8_t width, uint8_t height, uint8_t fill_attr,
             uint8_t border_attr, uint8_t shadow, const uint8_t border[WIN_BORDER_CHARS],
             uint8_t title_pos, const char* title) {
    if (width == 0 || height == 0 || width > vid_columns || height > vid_rows) return 0;
    if (win_memory_test != nullptr && !win_memory_test(width, height)) return 0;
    auto* w = static_cast<win_record*>(win_services_alloc(sizeof(win_record)));
    *w = win_record{};
    // Fits 16 bits: both sizes were checked against the screen, which is at most 80 x 50, so 8000
    // bytes at most.
    w->buffer_size = static_cast<uint16_t>(width * height * 2);
    w->cells = static_cast<uint8_t*>(win_services_alloc(w->buffer_size));

    // Only a window wholly off the screen is moved. With width 10, x = -8 still shows one column
    // and is kept, while x = -9 becomes 1.
    if (x + width - 1 < 1 || x > vid_columns) x = 1;
    if (y + height - 1 < 1 || y > vid_rows) y = 1;
    // The current top is about to become a lower window and so has to enter the image. This must
    // come before link_on_top changes win_top.
    if (win_top != nullptr && win_top->visible) win_paint(win_top, win_image);

    w->id = id;
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    w->fill_attr = fill_attr;
    w->border_attr = border_attr;
    w->shadow = shadow;
    if (border != nullptr) std::memcpy(w->border, border, WIN_BORDER_CHARS);
    w->title_pos = title_pos;
    if (title != nullptr) std::strncpy(w->title, title, WIN_TITLE_MAX);
    w->title[WIN_TITLE_MAX] = 0;
    vid_fill_cells(static_cast<size_t>(width) * height, BLANK, fill_attr, w->cells);
    w->view_x = x;
    w->view_y = y;
    w->view_width = width;
    w->view_height = height;
    w->serial = ++last_serial;
    link_on_top(w);
    set_hidden_shape(w);
    set_cursor_position(w, w->view_y, w->view_x);
    return 1;
}

void win_close(win_record** window) {
    if (window == nullptr || *window == nullptr) return;
    win_record* w = *window;
    // Needs the window still linked: hiding takes it off the screen and, for a lower window,
    // rebuilds the image without it.
    if (w->visible) win_set_visible(0, w);
    const bool was_top = w == win_top;
    unlink(w);
    // The new top must not stay in the image.
    if (was_top) win_repaint_all();
    *window = nullptr;
    free_window(w);
    if (win_top != nullptr) cur_control(CUR_MOVE, &win_top->cursor);
}

// Tells an open window from a closed one whose address was reused: if serial 5 was closed and
// serial 6 now lives at the same address, asking for 5 gives null. The passed pointer is only
// compared, and the serial is read from a record in the list.
win_record* win_find_open(const win_record* window, uint32_t serial) {
    if (window == nullptr) return nullptr;
    for (win_record* w = win_bottom; w != nullptr; w = w->next)
        if (w == window && w->serial == serial) return w;
    return nullptr;
}

void win_close_all() {
    if (win_bottom == nullptr) return;
    // Each win_close may move the cursor to the new top window's position, so the original
    // position is saved and put back at the end.
    cur_record cursor{};
    cur_control(CUR_READ, &cursor);
    while (win_bottom != nullptr) {
        win_record* w = win_bottom;
        // This clears only the local pointer; the loop advances because unlinking moves
        // win_bottom.
        win_close(&w);
    }
    cur_control(CUR_MOVE, &cursor);
}

void win_set_visible(int flag, win_record* w) {
    // A call that changes nothing ends here, without repainting.
    if (w == nullptr || (flag != 0) == (w->visible != 0)) return;
    if (flag != 0) {
        w->visible = 1;
        win_refresh(w);
        return;
    }
    // Must be cleared before win_repaint_all, which would otherwise draw the window into the image
    // again.
    w->visible = 0;
    if (w == win_top) {
        // The image never took in the top window, so it can be copied out without a rebuild.
        win_restore_area(w);
        cur_record hidden = cur_shape_hidden;
        cur_control(CUR_SET_SHAPE, &hidden);
        return;
    }
    win_repaint_all();
    win_restore_area(w);
    if (win_top != nullptr && win_top->visible && win_overlaps(w, win_top))
        win_paint(win_top, vid_screen);
}

void win_to_top(win_record* w) {
    if (w == nullptr || w == win_top) return;
    // The old top has to enter the image and this window has to leave it, hence the full redraw.
    // If this window is hidden, only the old top, now w->previous, needs a refresh.
    unlink(w);
    link_on_top(w);
    if (w->visible)
        win_redraw_all();
    else
        win_refresh(w->previous);
}

// --- Moves and sizes -------------------------------------------------------------

void win_move_step(int direction, win_record* w) {
    if (w == nullptr || !w->visible) return;
    const int view_right = w->view_x + w->view_width - 1;
    const int view_bottom = w->view_y + w->view_height - 1;
    int dx = 0, dy = 0;
    switch (direction) {
        // The limits keep at least one row or column of the view on the screen: a view whose
        // bottom row is 2 may go up once more, and at 1 it stops.
        case WIN_UP: if (view_bottom > 1) dy = -1; break;
        case WIN_DOWN: if (w->view_y < vid_rows) dy = 1; break;
        case WIN_LEFT: if (view_right > 1) dx = -1; break;
        case WIN_RIGHT: if (w->view_x < vid_columns) dx = 1; break;
        default: break;
    }
    if (dx == 0 && dy == 0) return;
    if (w == win_top) {
        // Only the strip the move uncovers comes back from the image.
        win_draw_shadow(w, vid_screen, false);
        const win_rect o = win_outer(w);
        // The strip is the edge opposite to the direction of the move. For an outer rectangle
        // starting at column 4, a move right uncovers column 4 and the repaint then starts at
        // column 5.
        win_rect strip = o;
        if (dy < 0) strip = {o.column, o.row + o.height - 1, o.width, 1};
        if (dy > 0) strip = {o.column, o.row, o.width, 1};
        if (dx < 0) strip = {o.column + o.width - 1, o.row, 1, o.height};
        if (dx > 0) strip = {o.column, o.row, 1, o.height};
        restore_rect(strip);
        // Has to follow the restoring above, which works from the old position.
        shift(w, dx, dy);
        win_refresh(w);
        return;
    }
    win_set_visible(0, w);
    shift(w, dx, dy);
    win_set_visible(1, w);
}

void win_move_to(int column, int row, win_record* w) {
    if (w == nullptr) return;
    const bool was_visible = w->visible != 0;
    if (was_visible) {
        // The top window keeps its visible flag and needs no image rebuild; a lower one is hidden
        // so that the image loses it.
        if (w == win_top)
            win_restore_area(w);
        else
            win_set_visible(0, w);
    }
    // The target is the view's first cell, and at least one view cell must land on the screen. A
    // refused position moves nothing, and the window is shown again where it was.
    if (column <= vid_columns && column + w->view_width - 1 >= 1 && row <= vid_rows &&
        row + w->view_height - 1 >= 1)
        shift(w, column - w->view_x, row - w->view_y);
    if (was_visible) {
        w->visible = 1;
        win_refresh(w);
    }
}

void win_resize(int a, int b, int c, int d, win_record* w) {
    if (w == nullptr) return;
    const bool was_visible = w->visible != 0;
    // Hidden while the old view still stands, since the area to restore is computed from it.
    if (was_visible) win_set_visible(0, w);
    // The four amounts grow the left, top, right and bottom sides; negative ones shrink them. The
    // view may not leave the buffer: with x = 10, width 20, view_x = 12 and view_width 10, a = 2
    // and c = 3 give columns 10-24, while a = 3 would start at 9 and changes nothing.
    const int nx = w->view_x - a;
    const int ny = w->view_y - b;
    const int nw = w->view_width + a + c;
    const int nh = w->view_height + b + d;
    if (nw >= 1 && nw <= w->width && nh >= 1 && nh <= w->height && nx >= w->x && ny >= w->y &&
        nx + nw <= w->x + w->width && ny + nh <= w->y + w->height) {
        w->view_x = static_cast<int16_t>(nx);
        w->view_y = static_cast<int16_t>(ny);
        w->view_width = static_cast<uint8_t>(nw);
        w->view_height = static_cast<uint8_t>(nh);
        set_cursor_position(w, ny, nx);
    }
    if (was_visible) win_set_visible(1, w);
}

// --- Contents ---------------------------------------------------------------------

void win_scroll(int up, win_record* w) {
    if (w == nullptr) return;
    const size_t line = static_cast<size_t>(w->width) * 2;
    // A 10 x 4 buffer moves 60 bytes and blanks the 20 after them. With height 1 nothing moves and
    // the only row is blanked.
    const size_t moved = line * (w->height - 1);
    uint8_t* blank_row;
    if (up != 0) {
        std::memmove(w->cells, w->cells + line, moved);
        blank_row = w->cells + moved;
    } else {
        std::memmove(w->cells + line, w->cells, moved);
        blank_row = w->cells;
    }
    // Only characters are cleared; the row keeps the attributes it had before the scroll.
    for (int c = 0; c < w->width; ++c) blank_row[2 * c] = BLANK;
    if (w->visible) win_refresh(w);
}

void win_clear(win_record* w) {
    if (w == nullptr) return;
    vid_fill_cells(static_cast<size_t>(w->width) * w->height, BLANK, w->fill_attr, w->cells);
    if (w->visible) win_refresh(w);
}

void win_write(const char* text, uint8_t attribute, int column, int row, win_record* w) {
    const auto* coded = reinterpret_cast<const uint8_t*>(text);
    win_write_run(coded, coded == nullptr ? 0 : std::strlen(text), false, attribute, column, row, w);
}

void win_write_run(const uint8_t* coded, size_t length, bool zero_attr, uint8_t attribute, int column,
                   int row, win_record* w) {
    // Without a window the text goes straight to the screen, placed in screen columns and rows.
    if (w == nullptr) {
        if (vid_screen == nullptr) return;
        vid_put_coded_run(column, row, attribute, VID_ACROSS, vid_columns, screen_limit(), vid_screen,
                          coded, length, zero_attr);
        return;
    }
    // Checked here because vid_put_coded_run does not refuse a column beyond the line width; the
    // text would start on a later row.
    if (column < 1 || row < 1 || column > w->width || row > w->height) return;
    const size_t first = static_cast<size_t>(row - 1) * w->width + (column - 1);
    // Text running past the end of a line goes on in the next buffer row until buffer_size. The
    // cells written are consecutive, so the start index and the returned count describe exactly
    // what to show.
    const size_t written = vid_put_coded_run(column, row, attribute, VID_ACROSS, w->width,
                                             w->buffer_size, w->cells, coded, length, zero_attr);
    show_changed(w, first, written);
}

void win_set_attr_run(int count, uint8_t attribute, int column, int row, win_record* w) {
    // Must precede the casts to size_t, which would turn a negative count into a huge one.
    if (count <= 0) return;
    if (w == nullptr) {
        if (vid_screen == nullptr) return;
        vid_put_attr_run(column, row, attribute, VID_ACROSS, vid_columns, screen_limit(),
                         vid_screen, static_cast<size_t>(count));
        return;
    }
    if (column < 1 || row < 1 || column > w->width || row > w->height) return;
    const size_t first = static_cast<size_t>(row - 1) * w->width + (column - 1);
    const size_t written = vid_put_attr_run(column, row, attribute, VID_ACROSS, w->width,
                                            w->buffer_size, w->cells, static_cast<size_t>(count));
    show_changed(w, first, written);
}

int win_read_cells(int column, int row, int count, char* characters, char* attributes,
                   win_record* w) {
    // Emptied first, so that a refused request still leaves valid empty texts.
    if (characters != nullptr) characters[0] = 0;
    if (attributes != nullptr) attributes[0] = 0;
    if (w == nullptr || characters == nullptr || attributes == nullptr) return 0;
    if (column < 1 || row < 1 || column > w->width || row > w->height || count <= 0) return 0;
    // Reading stops at the end of the row: width 20, column 15 and count 10 give 6 cells. Each
    // array needs room for those and a final 0.
    count = std::min(count, w->width - column + 1);
    const uint8_t* p = cell_at(w, column, row);
    for (int i = 0; i < count; ++i) {
        characters[i] = static_cast<char>(p[2 * i]);
        attributes[i] = static_cast<char>(p[2 * i + 1]);
    }
    characters[count] = 0;
    attributes[count] = 0;
    // Cells may hold 0 bytes, so this count and not the text length tells how much was read.
    return count;
}

void win_write_cells(int column, int row, int count, const char* characters,
                     const char* attributes, win_record* w) {
    if (w == nullptr || characters == nullptr || attributes == nullptr) return;
    if (column < 1 || row < 1 || column > w->width || row > w->height || count <= 0) return;
    count = std::min(count, w->width - column + 1);
    uint8_t* p = cell_at(w, column, row);
    for (int i = 0; i < count; ++i) {
        // Stored as given, 0 included, unlike coded text, where a 0 keeps what the cell holds.
        // Both arrays must supply the full cut count.
        p[2 * i] = static_cast<uint8_t>(characters[i]);
        p[2 * i + 1] = static_cast<uint8_t>(attributes[i]);
    }
    if (w->visible) win_refresh(w);
}

void win_recolour_fill(uint8_t attribute, win_record* w) {
    if (w == nullptr) return;
    const size_t cells = static_cast<size_t>(w->width) * w->height;
    // Compares with the old fill attribute, so fill_attr may change only after the loop. Text that
    // was written in that same attribute is recoloured too.
    for (size_t i = 0; i < cells; ++i)
        if (w->cells[2 * i + 1] == w->fill_attr) w->cells[2 * i + 1] = attribute;
    w->fill_attr = attribute;
    if (w->visible) win_refresh(w);
}

void win_set_border_colour(win_record* w, uint8_t attribute) {
    if (w == nullptr) return;
    // Set before the call below, which repaints a visible window and so shows the new frame as
    // well. The fill takes the same attribute.
    w->border_attr = attribute;
    win_recolour_fill(attribute, w);
}

uint8_t win_reverse_attr(uint8_t a) {
    // Foreground and background colours trade places, blink stays and the intensity bit flips: 1Eh
    // swaps to 69h and ends as 61h. Applying it twice gives the original value.
    const int swapped = (a & 0x88) | ((a & 0x07) << 4) | ((a >> 4) & 0x07);
    return static_cast<uint8_t>(swapped ^ 0x08);
}

// Counts cells, not bytes: FFh 02h 1Eh followed by A gives 1, and FFh 01h 05h followed by a dash
// gives 5. A null text gives 0.
size_t win_visible_length(const char* text) {
    return vid_coded_cells(reinterpret_cast<const uint8_t*>(text));
}

void win_noop() {}
