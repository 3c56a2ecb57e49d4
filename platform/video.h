// BIOS video and text-mode screen memory.
//
// Screen memory is an array of cells, 2 bytes each (the character in code
// page 437, then the attribute), 80 columns by bios_screen_rows() rows, row
// after row, exactly as the adapter's memory at B800h: programs write into
// it directly. bios_screen_flush() sends the cells that changed since the
// last flush to the terminal (in headless mode it does nothing); it runs on
// its own before every blocking wait and at exit.
//
// The first call of any function here starts the video side: opens the
// terminal through /dev/tty (or goes headless under QK_KEYS), sizes the
// screen and registers the restoration of the terminal at exit.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int BIOS_COLUMNS = 80;
constexpr int BIOS_MIN_ROWS = 25;
constexpr int BIOS_MAX_ROWS = 50;

// The cells of screen memory (bios_screen_bytes() long).
uint8_t* bios_screen_memory();
size_t bios_screen_bytes();
int bios_screen_columns();  // always 80
int bios_screen_rows();     // 25..50

// INT 10h function 0Fh / 00h: the video mode (3 colour, 7 monochrome).
uint8_t bios_video_mode();
void bios_set_video_mode(uint8_t mode);

// INT 10h functions 01h and 03h: cursor shape as start and end scan lines
// (start line with bit 5 set hides the cursor) and position (0-based).
void bios_cursor_shape(uint8_t* start_line, uint8_t* end_line);
void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line);
void bios_cursor_position(uint8_t* row, uint8_t* column);
void bios_set_cursor_position(uint8_t row, uint8_t column);

// The console's text attribute, used by bios_console_write.
uint8_t bios_text_attribute();
void bios_set_text_attribute(uint8_t attribute);

// Teletype output at the cursor in the text attribute, scrolling at the
// bottom, as the console writes start-up and fatal messages (CR, LF, BS, BEL).
void bios_console_write(const char* text, size_t length);

// Sends what changed to the terminal.
void bios_screen_flush();
