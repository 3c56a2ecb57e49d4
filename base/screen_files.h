// Screen files: stored windows loaded into a screen set (up to 255 windows
// by number) or picked by their place in the file, the writer of one
// window, and a viewer that pages through a set. The format is told in
// base/screen_format.h.
#pragma once

#include <cstdint>

#include "base/screen_format.h"
#include "base/windows.h"

constexpr int SCR_PATH_MAX = 80;
constexpr int SCR_SLOTS = 256;  // ids 1 to 255; slot 0 stays empty

// Results of scr_load_set.
enum : int {
    SCR_OK = 0,
    SCR_CANNOT_OPEN = 2,
    SCR_NOT_FOUND = 3,
    SCR_CANNOT_CREATE = 8,
    SCR_REFUSED = 10,
};

// Exit code of a program that ends because a screen file it needs is
// missing.
constexpr int SCR_EXIT_FATAL = 1;

struct scr_set {
    char file_path[SCR_PATH_MAX];   // in: the name to look for; out: the full path found
    win_record* windows[SCR_SLOTS]; // window by id
    uint32_t serials[SCR_SLOTS];    // the serial each slot's window had when loaded
    uint8_t background_char;
    uint8_t background_attr;
    uint8_t lines_needed;           // 1 already turned into 25
    win_record* background_window;  // the header's window, none when absent
    uint32_t background_serial;
    int16_t file_size;              // the file's length (low 16 bits)
};

// The data directory searched after the search list by
// scr_load_windows_or_exit; the forms library points it at its data path.
extern const char* scr_data_path;

// Loads every window of the file into the set: SCR_OK, SCR_NOT_FOUND (not
// on the search list), SCR_CANNOT_OPEN, SCR_REFUSED (header refused) or
// SCR_CANNOT_CREATE (a window of size 0 or larger than the screen, or a
// record cut short); after a failure nothing of the file stays open.
int scr_load_set(scr_set* set);
// Closes every window of the set still open and its background window.
void scr_free_set(scr_set* set);
// The set's window with that id when it is still open, else none.
win_record* scr_window(const scr_set* set, int id);

// Reads the header into the set and the library globals: 1 when taken, 0
// when the screen has too few rows (after the message on the console).
int scr_read_header(int16_t handle, scr_set* set);
// Reads one window record and its runs into *target, replacing (and, when
// it was visible, showing in its place) the window it held. *target stays
// none when the window cannot be created.
void scr_read_window(int16_t handle, win_record** target);
void scr_skip_window(int16_t handle);

// Loads n consecutive windows from the place first (from 1) of the file at
// full_path into the array; slots without a window stay none.
void scr_load_windows(const char* full_path, int first, int n, win_record** array);
// Finds the file along the search list and then the data directory and
// loads as scr_load_windows; when it is not found, writes
// "NAME" FILE NOT FOUND on the console and ends the program with
// SCR_EXIT_FATAL.
void scr_load_windows_or_exit(const char* name, int first, int n, win_record** array);

// Appends one window record with its runs to the open file: 0 or the DOS
// error of the write (DOS_EDISK_FULL for a short write).
uint16_t scr_write_window(int16_t handle, const win_record* window);

// The next id from id in the step's direction (+1, -1) that holds an open
// window, else id.
int scr_next_window(int id, int step, const scr_set* set);
// Lets the user page through the set's windows; the id chosen with Enter,
// 0 for Esc.
int scr_page_windows(int n, scr_set* set);

// The same readers over any byte source (memory in the tools and tests).
int scr_read_header_from(scr_source* source, scr_set* set);
void scr_read_window_from(scr_source* source, win_record** target);

// How a window read from a file is made and its runs written. The library
// opens it with win_open and writes NUL-ended runs; another runtime may
// open its own way and keep the runs as counted texts (0 bytes kept, FFh
// 00h a an attribute code like FFh 02h a).
struct scr_window_ops {
    int (*open)(const scr_window_def& def);  // 1 when made; the window is then win_top
    bool counted_runs;
};
extern const scr_window_ops scr_library_window_ops;
void scr_read_window_with(scr_source* source, win_record** target, const scr_window_ops& ops);
// scr_read_window with those ways.
void scr_read_file_window(int16_t handle, win_record** target, const scr_window_ops& ops);
// Steps 3 to 5 of scr_load_set on an opened source.
int scr_load_set_from(scr_source* source, scr_set* set);
