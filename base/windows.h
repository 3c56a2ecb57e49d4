// The window manager: a stack of boxed windows (cell buffer, optional
// border and title, optional shadow) from the bottom (oldest) to the top
// (newest). Only the top window is painted straight into screen memory;
// every other visible window lies, over the background, in one composed
// image from which uncovered parts of the screen are restored.
//
// Windows are created hidden and shown with win_set_visible. Positions given
// to the writing and reading operations are buffer positions, column 1 to
// width and row 1 to height. Attributes are logical (see base/video.h).
// Operations given no window do nothing, except win_write and
// win_set_attr_run, which then write straight to the screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/cursor.h"
#include "base/video.h"

constexpr int WIN_TITLE_MAX = 40;
constexpr int WIN_BORDER_CHARS = 8;
// Room for one frame line of win_frame_strings and its NUL.
constexpr int WIN_FRAME_LINE = VID_MAX_ROWS + 3;
constexpr int WIN_FRAME_TOP = VID_MAX_COLUMNS + 3;

// Border characters, in the order the record keeps them.
enum : int {
    WIN_BORDER_TOP = 0,
    WIN_BORDER_TOP_RIGHT = 1,
    WIN_BORDER_RIGHT = 2,
    WIN_BORDER_BOTTOM_RIGHT = 3,
    WIN_BORDER_BOTTOM = 4,
    WIN_BORDER_BOTTOM_LEFT = 5,
    WIN_BORDER_LEFT = 6,
    WIN_BORDER_TOP_LEFT = 7,
};

// Directions of win_move_step.
enum : int { WIN_UP = 0, WIN_DOWN = 1, WIN_LEFT = 2, WIN_RIGHT = 3 };

struct win_record {
    uint8_t id;                          // number given by the creator
    int16_t x;                           // screen column of the buffer's first column
    int16_t y;                           // screen row of the buffer's first row
    uint8_t width;                       // buffer width in cells
    uint8_t height;                      // buffer height in cells
    uint8_t fill_attr;                   // attribute of blank cells
    uint8_t border_attr;                 // attribute of border and title
    uint8_t shadow;                      // shadow attribute, 0 = none
    uint8_t border[WIN_BORDER_CHARS];    // top character 0 = no border
    uint8_t title_pos;                   // 0 to 11; above 11 no title shown
    char title[WIN_TITLE_MAX + 1];       // NUL-ended
    int16_t view_x, view_y;              // screen position of the visible part
    uint8_t view_width, view_height;     // its size
    uint16_t buffer_size;                // width * height * 2
    uint8_t* cells;                      // the cell buffer, row by row
    cur_record cursor;                   // the window's cursor, applied when it is painted
    uint8_t visible;                     // 1 while shown
    win_record* next;                    // the window above (none for the top)
    win_record* previous;                // the window below (none for the bottom)
    // A number no other window of this run has had, so that a holder of a
    // window pointer (a screen set) can tell whether the window it loaded is
    // still open or was closed elsewhere (win_close_all, an outside
    // win_close) and its memory perhaps reused.
    uint32_t serial;
};

// --- Library state ---------------------------------------------------------

extern win_record* win_bottom;
extern win_record* win_top;
extern win_record* win_message_window;  // the box of win_message_line, none when no message
extern win_record win_background;       // the composed image as a window: never in the stack
extern uint8_t* win_image;              // vid_columns x vid_rows cells
extern uint8_t win_restore_from_image;  // off: uncovered areas become blanks in attribute 15

// The window when it is still open with that serial, else none.
win_record* win_find_open(const win_record* window, uint32_t serial);

// Empties the stack (closing what it holds), forgets the message window and
// builds the background window with an image the size of the screen, filled
// with vid_background_char in attribute 15. vid_init calls it; so may tests
// after vid_setup_state.
void win_setup_stack();
// Makes the image and the background window the size of the screen again
// (after vid_rows changed), filled with the background; the windows stay.
void win_fit_image();
// The image and background window for the screen's size, in fill.
void win_make_image(uint8_t fill);
// Releases the image (exit handler, after win_close_all).
void win_release_image();

// --- Operations ------------------------------------------------------------

// Asked before win_open allocates a window: false makes win_open return 0
// with nothing made (the program goes on). None (the main library's
// programs): the allocation is checked, and memory running out ends the
// program with the fatal box.
extern bool (*win_memory_test)(uint8_t width, uint8_t height);

// Creates a hidden window on top of the stack: 1 on success (the new window
// is win_top), 0 when the width or height is 0 or larger than the screen,
// or when win_memory_test refuses it.
// A window wholly off the screen in one direction is put at column (row) 1.
int win_open(uint8_t id, int16_t x, int16_t y, uint8_t width, uint8_t height, uint8_t fill_attr,
             uint8_t border_attr, uint8_t shadow, const uint8_t border[WIN_BORDER_CHARS],
             uint8_t title_pos, const char* title);
// Hides the window, frees it, unlinks it and sets the pointer to none; the
// cursor goes to the new top window's cursor position.
void win_close(win_record** window);
// Closes every window from the bottom up, keeping the cursor position.
void win_close_all();

void win_set_visible(int flag, win_record* window);
void win_refresh(win_record* window);
void win_redraw_all();
void win_to_top(win_record* window);
void win_move_step(int direction, win_record* window);
void win_move_to(int column, int row, win_record* window);
// Grows the view by a columns on the left, b rows on top, c columns on the
// right and d rows below (negative shrinks), within the buffer.
void win_resize(int a, int b, int c, int d, win_record* window);
// Scrolls the buffer one row: up when non-zero, else down.
void win_scroll(int up, win_record* window);
void win_clear(win_record* window);

// Writes coded text into the buffer from (column, row) on, across and on to
// the next rows, up to the buffer's end; a visible window shows the cells
// written that lie in its view and on the screen.
void win_write(const char* text, uint8_t attribute, int column, int row, win_record* window);
// The same for a coded text of length bytes, which may hold 0 bytes; with
// zero_attr, FFh 00h a is an attribute code like FFh 02h a.
void win_write_run(const uint8_t* text, size_t length, bool zero_attr, uint8_t attribute, int column,
                   int row, win_record* window);
void win_set_attr_run(int count, uint8_t attribute, int column, int row, win_record* window);
// Copies count cells (cut at the row's end) into two NUL-ended texts of at
// least count + 1 bytes; returns the number copied.
int win_read_cells(int column, int row, int count, char* characters, char* attributes,
                   win_record* window);
void win_write_cells(int column, int row, int count, const char* characters,
                     const char* attributes, win_record* window);

void win_recolour_fill(uint8_t attribute, win_record* window);
void win_set_border_colour(win_record* window, uint8_t attribute);
uint8_t win_reverse_attr(uint8_t attribute);
size_t win_visible_length(const char* text);

// The four border lines with the title placed: top and bottom of at least
// WIN_FRAME_TOP bytes, right and left of at least WIN_FRAME_LINE bytes.
void win_frame_strings(const win_record* window, char* top, char* bottom, char* right,
                       char* left);

// A one-line message box placed clear of the reference window; an empty
// text only removes the current message.
void win_message_line(const win_record* reference, const char* text);
// Shows count cells of a row in another attribute (and the fill character,
// when not 0) until a key is waiting, then puts them back. The key stays.
void win_highlight_wait(int column, int row, int count, uint8_t attribute, uint8_t fill_char,
                        win_record* window);
// The place where a taller screen mode could be switched on.
void win_noop();

// --- Internal steps, public for the window's own tests ------------------------

struct win_rect {
    int column, row, width, height;
};
// The rectangle cut to the screen; width or height 0 when wholly outside.
win_rect win_clip(win_rect r);
// The view grown by the border.
win_rect win_outer(const win_record* window);
bool win_overlaps(const win_record* a, const win_record* b);
void win_paint(win_record* window, uint8_t* destination);
void win_draw_frame(const win_record* window, uint8_t* destination);
void win_draw_shadow(const win_record* window, uint8_t* destination, bool paint);
void win_restore_area(const win_record* window);
void win_repaint_all();
