// The forms library's start-up, and the data path: the directory that holds
// a program's data files, taken from the first command-line argument,
// asked for with the "Path To Data Files" prompt, and put in front of a
// data file's name.
//
// A program of the suite starts like this:
//     lib_init();                        // screen, keys, country, QKATTR.SET ...
//     if (!cfg_check_path_argument()) {  // first argument: data directory or a switch
//         snd_beep(1);
//         msg_show("ERROR", CFG_INVALID_PATH_TEXT, 4);
//         ... clear the screen and end
//     }
//     // open "<cfg_data_path>\KINREC1.DAT" ...
#pragma once

#include <cstddef>

// The data directory: at most 80 characters, without a trailing backslash
// unless it is a drive root ("C:\"). lib_init sets the current directory.
constexpr size_t CFG_DATA_PATH_MAX = 80;
extern char cfg_data_path[CFG_DATA_PATH_MAX + 1];

constexpr const char* CFG_INVALID_PATH_TEXT = "*** You have supplied an invalid path - Program Aborted ***";
constexpr const char* CFG_DATA_PATH_TITLE = "Path To Data Files";

// Once per run (later calls return at once), in this order: critical-error
// and Ctrl-Break handlers, strings, the shared block, memory, cursor,
// keyboard, dates and country data, video; then a clear screen with the
// cursor at column 1, row 10; the library defaults (blank-empty and
// skip-picture-check flags set, no manual, no field-editor key hook, the
// screen saver as the idle work with a delay of 150 seconds); QKATTR.SET
// from the current directory; AV as the attribute after editing; the data
// path at the current directory; the template and number sets.
void lib_init();

// True when the argument is one of the switches the programs know, after
// "-" or "/" (any letter case): LCD, CS, K, NOIDLE, and AE followed by the
// menu's choice. Anything else beginning with "-" is a switch too; a text
// beginning with "/" that names no switch is a Linux path.
bool cfg_is_switch(const char* argument);

// The first argument (none counts as "-"): a switch or the shared-block
// argument ("QKGV" and its address) leaves the data path and gives true;
// otherwise the data path becomes its canonical form (no closing backslash
// unless a root) and the result says whether that is an existing directory. On false the program shows
// CFG_INVALID_PATH_TEXT and ends.
bool cfg_check_path_argument();

// The "Path To Data Files" prompt (67 places), asked again until the answer
// without blanks is an existing directory; false after Esc, when the data
// path stays. Otherwise the data path becomes the answer's canonical form
// (a trailing backslash dropped when longer than 4 characters).
bool cfg_ask_data_path();

// The full path of a data file from the first argument, which may name the
// data directory or a file in it: result (CFG_DATA_PATH_MAX + 1 bytes) is
// data path + "\" + the file's name when the file is there, else empty.
// The data path becomes the directory found. Returns result.
char* cfg_data_file_path(char* result, const char* file_name);

// An empty start-up step.
void cfg_noop();
