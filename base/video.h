// Screen memory and video set-up: the video state read once at start, the
// attribute translation tables, and the primitives that write cells, runs,
// rectangles and in-line coded text into screen memory or into any buffer
// laid out like it (a window's cells, the composed image).
//
// A cell is two bytes: the character (code page 437), then the attribute
// (bits 0-3 foreground, 4-6 background, 7 blink). A cell area holds rows one
// after another; cell (column c, row r), both from 1, lies at byte offset
// ((r - 1) * line width + (c - 1)) * 2.
//
// Buffers hold logical attributes. Every attribute that reaches screen
// memory passes through vid_attr_table exactly once, in whichever writer
// stores it; writes into a buffer keep the logical attribute.
//
// In-line coded text is a NUL-ended byte string in which FFh starts a code:
//   FFh 02h a   the attribute becomes a from here on;
//   FFh 01h n c the character c, n times;
//   FFh x       (any other x) x as an ordinary character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Direction of a run: across a row (continuing on the next line of the
// area past a line's end) or down a column.
constexpr int VID_DOWN = 0;
constexpr int VID_ACROSS = 1;

constexpr uint8_t VID_CODE = 0xFF;          // introduces a code in coded text
constexpr uint8_t VID_CODE_REPEAT = 0x01;   // FFh 01h n c
constexpr uint8_t VID_CODE_ATTR = 0x02;     // FFh 02h a

// The largest screen the image and the windows are sized for.
constexpr int VID_MAX_COLUMNS = 80;
constexpr int VID_MAX_ROWS = 50;

// The attribute of a freshly cleared background and console.
constexpr uint8_t VID_BRIGHT_WHITE = 15;

// --- Library video state (one per program) --------------------------------

extern uint8_t* vid_screen;          // screen memory (the adapter's cells)
extern size_t vid_screen_bytes;      // its length: vid_columns * vid_rows * 2
extern uint8_t vid_mode_at_start;    // BIOS video mode read at set-up
extern int vid_columns;              // screen width, never re-read
extern int vid_rows;                 // screen height, never re-read
extern uint8_t vid_attr_at_start;    // console text attribute at set-up
extern uint8_t vid_snow;             // snow avoidance (switch CS, SNOW= line)
extern uint8_t vid_lcd;              // the switch LCD was given
extern const uint8_t* vid_attr_table;  // vid_colour_table or vid_mono_table
extern uint8_t vid_background_char;  // character of the composed background

extern const std::array<uint8_t, 256> vid_colour_table;  // the identity
extern const std::array<uint8_t, 256> vid_mono_table;    // the monochrome rule

// --- Set-up ----------------------------------------------------------------

// Once per program: cursor, shared block, memory and keyboard start-up, the
// console's text information, the attribute table, the switches LCD and CS,
// an empty window stack and the composed image. Later calls return at once.
void vid_init();

// Sets the state as vid_init does after reading the console: the table for
// the mode (mode 0, 2 and 7, or LCD: monochrome), the screen memory and its
// size. vid_init calls it with what the BIOS reports; tests call it with a
// buffer of their own standing for screen memory.
void vid_setup_state(uint8_t mode, int columns, int rows, uint8_t* screen, uint8_t lcd);

// Scans argument strings after the program's name for -LCD and -CS (or
// /LCD, /CS; any letter case). Clears vid_snow first; sets vid_lcd and
// vid_snow as found. vid_init passes the program's command line.
void vid_parse_switches(int argc, const char* const* argv);

// The console's current mode, width, height and normal text attribute.
void vid_text_info(uint8_t* mode, int* columns, int* rows, uint8_t* attribute);
uint8_t vid_text_attr();
uint8_t vid_bios_mode();

// The exit handler: console attribute and video mode back as at start,
// the composed image released.
void vid_restore_exit();

// Fills the whole composed image with blanks of attribute 15.
void vid_clear_background();
// Clears the console screen, makes the background blank in attribute 15,
// then vid_clear_background.
void vid_reset_background();

// --- Write primitives ------------------------------------------------------

// True when the pointer lies in screen memory (attributes written there are
// translated).
bool vid_is_screen(const uint8_t* where);

// The attribute as it is stored at the destination: translated through
// vid_attr_table in screen memory, unchanged in a buffer.
uint8_t vid_stored_attr(uint8_t attribute, const uint8_t* destination);

// Copies height rows of width cells from source (advancing width + skip
// cells per row) to the rectangle at (column, row) of an area of line width
// vid_columns, translating attributes when the area is screen memory. The
// rectangle is cut to the vid_columns x vid_rows area.
void vid_put_rect(int column, int row, int width, int height, int skip, uint8_t* destination,
                  const uint8_t* source);

// Copies count cells from (column, row) on, along the row or down the
// column, from a source area laid out like the destination (line width
// vid_columns). Stops at the end of the vid_columns x vid_rows area.
void vid_put_run(int column, int row, int count, int direction, uint8_t* destination,
                 const uint8_t* source);

// Fills count consecutive cells with the character and attribute as given
// (no translation; used on buffers).
void vid_fill_cells(size_t count, uint8_t character, uint8_t attribute, uint8_t* destination);

// Writes coded text from (column, row) on in the given attribute. A
// character byte of 0 keeps the character in the cell, an attribute of 0
// keeps its attribute. Stops at the end of the text or when the next cell
// would lie at or beyond limit bytes from the area's start; a start before
// the area writes nothing. Returns the number of cells advanced over.
size_t vid_put_coded_text(int column, int row, uint8_t attribute, int direction, int line_width,
                          size_t limit, uint8_t* destination, const uint8_t* text);

// The number of cells a coded text occupies when written.
size_t vid_coded_cells(const uint8_t* text);

// The same two for a coded text of length bytes, which may hold 0 bytes;
// with zero_attr, FFh 00h a is an attribute code like FFh 02h a.
size_t vid_put_coded_run(int column, int row, uint8_t attribute, int direction, int line_width,
                         size_t limit, uint8_t* destination, const uint8_t* text, size_t length,
                         bool zero_attr);
size_t vid_coded_run_cells(const uint8_t* text, size_t length, bool zero_attr);

// Sets the attribute of count cells from (column, row) on, characters kept;
// stops at the limit. Returns the number of cells set.
size_t vid_put_attr_run(int column, int row, uint8_t attribute, int direction, int line_width,
                        size_t limit, uint8_t* destination, size_t count);

// Stores one cell (character byte first); a zero byte keeps what the cell
// holds. The value is stored as given: callers translate before.
void vid_put_cell(uint16_t cell, uint8_t* destination);
// Stores count consecutive cells as vid_put_cell does.
void vid_copy_run(size_t count, const uint8_t* source, uint8_t* destination);

// The snow-avoidance wait before a store into colour screen memory. There
// is no CGA status port to watch on a terminal, so it waits for nothing;
// vid_snow is kept for the display-attribute file and the set-up program.
void vid_retrace_wait();
