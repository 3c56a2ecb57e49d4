// The utility runtime's windows, video and screen-file windows: the main
// library's window manager, write primitives, attribute tables and screen
// file records (base/windows.h, base/video.h, base/screen_files.h) with
// texts as length-prefixed strings. In a counted coded text the byte 0 may
// stand: FFh 00h a sets the attribute like FFh 02h a, and a character byte
// of 0 keeps the cell's character.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/buffered_reader.h"
#include "base/video.h"
#include "base/windows.h"
#include "utilrt/base/counted_string.h"

namespace ut {

// The operations that are the main library's as they are.
using ::rd_at_end;
using ::rd_read;
using ::rd_tell;
using ::vid_copy_run;
using ::vid_fill_cells;
using ::vid_put_cell;
using ::vid_put_rect;
using ::vid_put_run;
using ::win_close;
using ::win_close_all;
using ::win_frame_strings;
using ::win_move_step;
using ::win_move_to;
using ::win_redraw_all;
using ::win_refresh;
using ::win_reverse_attr;
using ::win_scroll;
using ::win_set_visible;
using ::win_to_top;

// 1 while the adapter is in its taller text mode (the 8-by-8 font).
extern uint8_t vid_font8x8;
// The rows of the taller mode: as many as the terminal shows (43 or 50
// when it has them; 25 when it has no more).
extern int (*vid_tall_rows)();

// The video set-up without the cursor, shared-block or keyboard start-up
// (the program's start-up runs those): the console's mode, size and text
// attribute, the switches LCD and CS (every argument upper-cased), the
// window stack and the composed image; registers vid_restore_exit.
void vid_init();
void vid_parse_switches();
void vid_restore_exit();
// Switches between the 25-line mode and the taller one: keeps the cursor
// and vid_snow, sets the mode, the console attribute 7, vid_rows from the
// console, redraws every window and sets the cursor shape back.
void vid_toggle_lines();

// Coded text as a counted string.
size_t vid_put_coded_text(int column, int row, uint8_t attribute, int direction, int line_width, size_t limit,
                          uint8_t* destination, const pstr& text);
// A coded-text write of FFh 01h n 00h: n cells (at most 255) take the
// attribute, their characters kept.
size_t vid_put_attr_run(int column, int row, uint8_t attribute, int direction, int line_width, size_t limit,
                        uint8_t* destination, size_t count);

// The main library's win_open with a counted title (at most 40 characters
// kept). Under this runtime's rules it first asks how much memory is free:
// with less than width x height x 2 + 105 bytes it returns 0 and makes
// nothing.
int win_open(uint8_t id, int16_t x, int16_t y, uint8_t width, uint8_t height, uint8_t fill_attr, uint8_t border_attr,
             uint8_t shadow, const uint8_t border[WIN_BORDER_CHARS], uint8_t title_pos, const pstr& title);
void win_write(const pstr& text, uint8_t attribute, int column, int row, win_record* window);
// The cells as two counted strings, so that 0 bytes survive; the count
// copied (cut at the row's end).
int win_read_cells(int column, int row, int count, pstr* characters, pstr* attributes, win_record* window);
// win_resize and win_recolour_fill under these names.
void win_set_view(int a, int b, int c, int d, win_record* window);
void win_set_fill_attr(uint8_t attribute, win_record* window);
size_t win_visible_length(const pstr& text);
void win_message_line(const win_record* reference, const pstr& text);

// Reads one window record and its runs (counted texts) through the
// buffered reader and makes the window as win_open above does.
void scr_read_window(int16_t handle, win_record** target);

// Tests: forgets the font state as it was at start.
void vid_reset_for_tests();

} // namespace ut
