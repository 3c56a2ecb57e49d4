// The file chooser: a 60 x 15 box that lists the files of a directory that
// match a list of patterns in a grid of 13 rows of 4 cells, lets the
// operator walk into other directories and drives and search by typed
// prefix, and returns the chosen file's full name.
//
// Entries are 14-character texts (padded with blanks). Files come first,
// sorted; after a blank row the directories follow as "name\" and, last,
// "[PARENT DIR]". Names longer than an entry holds are not listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct win_record;

constexpr int FCH_ENTRY_WIDTH = 14;   // characters of an entry's text
constexpr int FCH_COLUMNS = 4;        // cells of a row
constexpr int FCH_ROWS = 13;          // rows shown
constexpr int FCH_PREFIX_MAX = 15;    // characters of the typed prefix
constexpr int FCH_RESERVE = 8;        // entries kept free for separators
constexpr size_t FCH_CAPACITY = 2000; // entries the listing may hold
constexpr size_t FCH_PATH_MAX = 80;   // the directory being listed
constexpr char FCH_DIRECTORY_MARK = '\xFE';

// The single-line border of the pickers' boxes (and the saver's).
constexpr uint8_t FCH_SINGLE_BORDER[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
constexpr uint8_t FCH_SHADOW = 8;

// Attribute bits of a directory entry.
constexpr uint8_t FCH_ATTR_DIRECTORY = 0x10;
// The attributes programs list files with: normal, read-only and archive
// files and directories; hidden, system and volume entries left out.
constexpr uint8_t FCH_PROGRAM_ATTRIBUTES = 177;
constexpr uint8_t FCH_PROGRAM_EXCLUDED = 14;

// One entry: a NUL-ended text of FCH_ENTRY_WIDTH characters.
struct fch_entry {
    char text[FCH_ENTRY_WIDTH + 2];
};

// The state of the open chooser.
struct fch_chooser {
    char directory[FCH_PATH_MAX + 1];  // ends with "\"
    std::vector<fch_entry> entries;    // the listing
    size_t capacity;                   // entries the listing may hold
    int current;                       // current entry, from 0
    int first;                         // first entry shown, a multiple of 4
    int column;                        // highlight column 1..4
    int row;                           // highlight row 1..13
    bool redraw;
    char prefix[FCH_PREFIX_MAX + 1];   // the typed prefix
};

// A picker's help window (null: nothing): its border recoloured with
// help_colour when that is not 0, shown as context help, then closed.
void fch_show_help(win_record* help_window, uint8_t help_colour);

// Called after a choice with the chosen file's directory (without its
// trailing backslash); by default it becomes the library's data path
// (cfg_data_path). Null: nothing is set.
extern void (*fch_data_path_hook)(const char* directory);

// The box colours (fill, border) of the chooser's window; the screen
// saver's box uses them too.
extern uint8_t fch_box_fill;    // 31
extern uint8_t fch_box_border;  // 30

// Opens the chooser on mask (a directory part, then a comma-separated list
// of patterns). Entries are taken when their attribute has no bit of
// excluded and shares a bit with search (or is 0); directories are offered
// unless excluded has bit 16. A window colour of 0 keeps the box colours,
// a help colour of 0 the help window's. result (FCH_PATH_MAX + 1 bytes or
// more: result_size) receives directory + name of the chosen file, or
// stays empty after Esc or when the chooser cannot open; on a choice the
// library's data path becomes the file's directory.
void fch_choose_file(char* result, size_t result_size, const char* mask, uint8_t search,
                     uint8_t excluded, uint8_t window_colour, uint8_t help_colour);

// Lists chooser->directory (ending in "\"): the files that match each
// pattern of the comma-separated list in turn, taken by the attribute rule
// above, then (unless excluded has bit 16) its subdirectories and, below a
// drive root, the parent; sorted, with the directories placed after the
// files. Stops quietly FCH_RESERVE entries short of the capacity.
void fch_read_listing(fch_chooser* chooser, const char* patterns, uint8_t search,
                      uint8_t excluded);

// The listing steps, on a chooser's entries.
// out: FCH_ENTRY_WIDTH + 1 bytes: the entry without blanks and backslashes.
void fch_compact_name(char* out, const fch_entry& entry);
// Appends text padded to an entry; false when the listing is full (the
// reserve reached) or the text is longer than an entry holds.
bool fch_add_entry(fch_chooser* chooser, const char* text);
// Ascending bytewise order of the texts: directories (FEh) after the files,
// the parent last.
void fch_sort_entries(fch_chooser* chooser);
// Turns the trailing directory entries into their shown form and puts the
// blank cells before them.
void fch_place_directories(fch_chooser* chooser);
// Home position: entry 0, highlight on row 1, column 1, redraw.
void fch_reset_position(fch_chooser* chooser);
// Moves the current entry and the highlight by step (-4, -1, 1, 4),
// scrolling by whole rows, and on past blank cells. Nothing on an empty
// listing.
void fch_move_cursor(fch_chooser* chooser, int step);
// The End key: the last entry.
void fch_move_last(fch_chooser* chooser);
// Moves to the first entry that begins with the typed prefix, or to the one
// before where it would stand.
void fch_prefix_search(fch_chooser* chooser);
// True when the entry is a blank separator cell.
bool fch_is_blank(const fch_entry& entry);
