// The output-device writer: text to an open DOS handle (a printer device
// such as PRN, LPT1 or LPT2, or a file), with the two questions printing
// may ask on row 25:
//   "OutPut Device Failure. [Abort/Retry]" when a write fails, and
//   "Press <ESC> to Abort or <Enter> to Continue..." when a key is pressed
//   while output runs.
// Every write leaves its outcome in dev_print_status, which callers test
// after each write to stop printing.
//
// Use (a report page, a manual page):
//     int16_t handle;
//     if (dos_create("PRN", 0, &handle) == DOS_OK) {
//         for (each line) {
//             dev_write_text(handle, line, true);
//             if (dev_print_status != DEV_STATUS_OK) break;
//         }
//         dos_close(handle);
//     }
#pragma once

#include <cstddef>
#include <cstdint>

struct win_record;

enum : int16_t {
    DEV_STATUS_OK = 0,       // the last write went out; printing goes on
    DEV_STATUS_ABORTED = 1,  // a write failed and the operator chose Abort
    DEV_STATUS_STOPPED = 999,  // the operator pressed Esc at the pause prompt
    DEV_STATUS_RETRY = -1,   // only inside a write: send again
};

// The outcome of the last write (see above).
extern int16_t dev_print_status;
// The window of the failure or pause line while one is shown, else none.
extern win_record* dev_failure_window;

constexpr const char* DEV_FAILURE_TEXT = "OutPut Device Failure. [Abort/Retry]";
constexpr const char* DEV_PAUSE_TEXT = "Press <ESC> to Abort or <Enter> to Continue...";

// Writes the text, and CR LF after it when add_newline is set, as one
// piece. A write that fails, or that the device takes only in part, asks
// Abort/Retry; Retry sends what has not gone out yet, Abort leaves status
// 1. After a write that went out, a waiting key brings the pause prompt:
// Esc gives status 999, Enter goes on.
void dev_write_text(int16_t handle, const char* text, bool add_newline);
// The same for a text of length bytes that may hold any byte, NUL included.
void dev_write_bytes(int16_t handle, const char* text, size_t length, bool add_newline);
// The same for one character.
void dev_write_chars(int16_t handle, char character);
// Opens the one-line window on screen row 25 (4Fh, no border) with the
// text at its column 1; it stays until dev_close_line or the next line.
void dev_show_line(const char* text);
void dev_close_line();
// Writes a copy of the window's characters as text lines: a blank line,
// then (when it has a border) the top border with the title, each row
// between the left and right border characters, and the bottom border.
// Characters go through prn_text in translation_mode (PRN_SIMPLE,
// PRN_EXTENDED; PRN_COMPLETE sends them as they are). Rows stop as soon
// as dev_print_status is no longer 0. No window: nothing is written.
void dev_print_window(int16_t handle, const win_record* window, int translation_mode);
