// The built-in help windows: fixed texts in boxed windows of a fixed size at
// a fixed place. Each operation opens its window (hidden, on top of the
// stack), writes its lines and returns it without waiting; the caller shows
// it the way context help is shown, or keeps it up while the operator works
// (the colour chart), and closes it. Null when the window could not be
// opened.
//
// The windows are described by tables (hlp_window_def), one set for the main
// library and one for the utility programs, which differ in a few texts and
// title positions; hlp_open_window opens a description with the window
// manager. Which set the operations open is chosen once per process
// (hlp_profile_in_use): the utility runtime chooses its own at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

struct win_record;

enum hlp_window_id {
    HLP_PALETTE_CHART,    // the colour chart the colour-palette chooser draws into
    HLP_PALETTE,          // F1 in the colour-palette chooser
    HLP_PICK_CHARACTER,   // F1 in the character picker
    HLP_DIRECTORY,        // F1 in the file chooser
    HLP_MANUAL_COMMANDS,  // F1 in the on-line manual viewer
    HLP_FILE_RECOVERY,    // start screen of the file-recovery programs
    HLP_CHOOSE,           // F1 in a choose box
    HLP_BOX_CHARACTERS,   // a box-character picker's help (no caller in the suite)
    HLP_WINDOW_COUNT
};

enum hlp_profile {
    HLP_PROFILE_LIBRARY,  // the main library's texts
    HLP_PROFILE_UTILITY,  // the menu program's and utility programs' texts
};

// One cell run recoloured after the text is written: count cells from
// (column, row) of the window get the attribute.
struct hlp_attr_run {
    uint8_t row;
    uint8_t column;
    uint8_t count;
    uint8_t attr;
};

struct hlp_window_def {
    const char* title;
    int16_t column;
    int16_t row;
    uint8_t width;
    uint8_t height;
    uint8_t fill_attr;
    uint8_t border_attr;
    uint8_t shadow;
    const char* border;   // the eight border characters
    uint8_t title_position;
    const char* const* lines;  // height lines, each at most width characters
    const hlp_attr_run* runs;
    size_t run_count;
};

// The description of a window in a profile; null when the profile has none.
const hlp_window_def* hlp_window_definition(hlp_window_id id, hlp_profile profile);

// The profile whose windows the operations below open, chosen once per
// process at start-up: the library's by default. A window the profile has
// no version of opens in the library's.
extern hlp_profile hlp_profile_in_use;

// Opens the window a description gives, writes its lines (each at column 1
// of its row, padded with blanks to the width, in the window's own colour),
// applies its recolour runs and returns it hidden; null when it cannot be
// opened.
win_record* hlp_open_window(const hlp_window_def* def);

// Module start-up, once: starts the keyboard (unless a key reader is in place).
void hlp_init();

// The windows, in the version of hlp_profile_in_use.
win_record* hlp_palette_chart();
win_record* hlp_palette();
win_record* hlp_pick_character();
win_record* hlp_directory();
win_record* hlp_manual_commands();
win_record* hlp_file_recovery();
win_record* hlp_choose();
win_record* hlp_box_characters();
