// The record list window, titled " List of Records ": the operator picks one
// record of a data file by scrolling through one of its indexes in key
// order. The highlighted record stands on the middle row, its neighbours in
// the index above and below; typing the beginning of a key jumps to it;
// Alt-B switches between summary lines and bare keys, Alt-Z enlarges the
// window to the whole screen, Alt-R resizes and Alt-M moves it.
//
// The list knows nothing of the program's files: it steps the index through
// the engine and calls back into the program through three hooks to read a
// record and to build the heading and the rows. One list is open at a time.
//
// Rows live in a ring of 46 elements; element 0 is never used, elements 1
// to h (h the number of list rows, odd, 5 to 45) form the ring. The row r
// (from 1) shows element ((top + r - 2) mod h) + 1.
//
// How a program uses it (the data-entry program's search command):
//   at start-up, once:  brw_init(); then brw_read_hook, brw_line_hook (and
//                       brw_key_hook when typed text needs turning into a
//                       key) and brw_record_numbers = the program's
//                       current-record-number variables.
//   for each search:    position the index on the record to highlight first
//                       (idx_search_key, or idx_next_key from the start) on
//                       a non-empty index; set brw_esc_refused when a
//                       choice is required; record = brw_list_records(file,
//                       index, start text, &index block, placement); clear
//                       brw_esc_refused again.
//   then:               record > 0 is the choice: read it and make it
//                       current yourself (the index position and the file's
//                       current-record-number variable are left on the last
//                       record the list stepped, not on the chosen one);
//                       0 is Esc; -1 a missing hook or no window.
// On an empty index the list shows no records and Enter gives 0.
// A row read around another station's lock is shown with the blink bit
// (80h) added to its attribute; its record number comes back positive.
#pragma once

#include <cstdint>

#include "forms/field_table.h"

struct idx_file_block;

constexpr int BRW_RING_SIZE = 46;
constexpr int BRW_TEXT_SIZE = 256;
constexpr int BRW_KEY_SIZE = 42;
constexpr int BRW_MIN_ROWS = 5;
constexpr int BRW_MAX_ROWS = BRW_RING_SIZE - 1;
// Kinds for the line hook.
constexpr char BRW_HEADING = 'H';
constexpr char BRW_DETAIL = 'D';

struct brw_row {
    int32_t record;  // 0 empty; negative when read around another station's lock
    char text[BRW_TEXT_SIZE];
};

// Reads the current record of the file (the one the last index step found)
// into the program's record buffer; clears it when eng_ok is 0.
extern void (*brw_read_hook)(int16_t file);
// Kind 'H': the heading text; kind 'D': the row text of the record just read.
extern void (*brw_line_hook)(char* text, char kind, int16_t file, int16_t index);
// Turns a typed search text into a key of the index, in place; may be none.
extern void (*brw_key_hook)(char* key, int16_t file, int16_t index, char* key_text);

// A caller that needs a choice sets this before opening the list and clears
// it after: Esc then only beeps.
extern uint8_t brw_esc_refused;
// On (and no program changes it): every key the index yields is a row. Off:
// a key counts only when the search prefix is empty or the key begins with it.
extern uint8_t brw_show_all_keys;

// The program's current-record-number variables, one int32 per file number:
// each index step of the list leaves its record number in the file's one.
// A program sets this with its hooks; without it the list keeps its own.
extern int32_t* brw_record_numbers;

// Once per program: starts what the list uses, then brw_init_list.
void brw_init();
// Only the list's own start-up: the ring allocated, the three hooks cleared.
// A runtime that starts the lower modules itself calls this; the list then
// counts as started, and brw_list_records does not run brw_init (which
// would clear the hooks set since).
void brw_init_list();

// Where another runtime's list differs, installed once for the whole
// process. Null (the default): the library's own limits.
struct brw_rules {
    // Alt-M may move the window down while row + list height is below the
    // full height plus this many rows.
    int move_down_extra;
};
extern const brw_rules* brw_rules_in_use;

// Opens the list on the index position the caller set (idx_search_key or
// idx_next_key on a non-empty index) and runs it. placement: column, row,
// width, height, clamped to the screen. Returns the chosen record number,
// 0 when left with Esc, -1 when a hook is missing or the window could not
// be opened. The index position is left on the last record stepped.
int32_t brw_list_records(int16_t file, int16_t index, const char* start_text, idx_file_block* index_block,
                         const uint8_t placement[4]);

// The summary line of the record in the field table's value buffers:
// " \263 " before each field the operator's level may see (memo fields
// never), cut so the line holds at most 255 characters. Returns text.
char* brw_format_line(char* text, const fld_table* table);

// The list height and largest height for a screen of the given rows: the
// full height is rows - 4, odd, never above 45 (the ring's size).
int brw_full_height(int screen_rows);
