// The family-member file set: one data file, KINREC1.DAT, of 32-byte
// records with one unique index, KINREC1.K1, on the first name. This module
// holds the set's constants, the record buffer and its field table, opens
// (and when missing creates) the set, builds keys, waits for region locks,
// shows fields and runs the field-editing loop.
//
// Record layout (little-endian, written field by field):
//   0   int32     status word (0 live)
//   4   char[7]   BIRTH_DATE: six digits as typed through "##/##/##", NUL
//   11  char[21]  FIRST_NAME: twenty characters, blank-padded, NUL
#pragma once

#include <cstddef>
#include <cstdint>

#include "apps/entry/common/entry_texts.h"
#include "apps/entry/common/field_loop.h"
#include "apps/entry/common/idle_display.h"
#include "engine/data_file.h"
#include "engine/index_file.h"
#include "forms/field_table.h"

struct win_record;

// --- Constants of the set -----------------------------------------------------

constexpr int APP_FILE_COUNT = 1;    // files of the set, numbered from 1
constexpr int APP_INDEX_COUNT = 1;   // indexes per file, numbered from 1
constexpr int APP_FIELD_COUNT = 2;
constexpr int APP_KEY_BUFFER = 42;   // a key in memory, whatever its length
constexpr int APP_ROWS_PER_PAGE = 6;
constexpr int APP_FIRST_LIST_ROW = 3;  // window row of the list's top record

constexpr int APP_RECORD_LENGTH = 32;
constexpr int APP_STATUS_OFFSET = 0;
constexpr int APP_BIRTH_DATE_OFFSET = 4;
constexpr int APP_BIRTH_DATE_BYTES = 7;
constexpr int APP_FIRST_NAME_OFFSET = 11;
constexpr int APP_FIRST_NAME_BYTES = 21;

struct app_index_constants {
    const char* file_name;       // appended to the data path
    int key_length;              // 0: no such index
    uint8_t duplicates;
    int search_length;           // characters taken from a typed search key
    int key_field;               // screen field where a re-edit starts
    uint8_t list_window[4];      // column, row, width, height of the record list
    const char* display_name;    // the sequence's name in headings and prompts
};

struct app_file_constants {
    const char* file_name;
    int record_length;
    int32_t max_records;
    bool create_if_missing;
    int screen_page;             // window of the screen set that shows the file
    int rows_per_page;
    app_index_constants indexes[APP_INDEX_COUNT];
};

// Entry f - 1 describes file f.
extern const app_file_constants app_files[APP_FILE_COUNT];
const app_file_constants& app_file(int file);

// --- Texts --------------------------------------------------------------------

constexpr const char* APP_TEXT_WARNING = DEP_TEXT_WARNING;
constexpr const char* APP_TEXT_ERROR = DEP_TEXT_ERROR;
constexpr char APP_TEXT_RECORD_WAIT[] =
    "Linked Record In Use By Another User... You MUST wait until it is free";
constexpr char APP_TEXT_STATUS_WAIT[] =
    "Locked Linked Status Record Encountered... You MUST wait until it is free";
constexpr char APP_TEXT_INDEX_QUESTION[] =
    "Complications Locking Index -- 'R'etry or 'A'bort Program [R/A]";
constexpr char APP_TEXT_ABANDONED[] =
    "Change Abandoned While Locking Index - Run The Recovery Program For KINREC";
constexpr char APP_TEXT_NO_FIRST_NAME[] = "Please enter family member's first name.";
constexpr const char* APP_TEXT_HELP_LINE = DEP_TEXT_HELP_LINE;

// Exit code after the operator abandoned a change at the index question:
// the files may hold half a change, and the recovery program must run.
constexpr int APP_EXIT_ABANDONED = 4;

// --- Record buffer and field table ------------------------------------------

extern uint8_t app_record[APP_RECORD_LENGTH];
extern fld_descriptor app_fields[APP_FIELD_COUNT];  // record order
extern fld_table app_field_table;

// Screen order of the field loop: field n (from 1) is app_fields[app_screen_field[n - 1]].
extern const int app_screen_field[APP_FIELD_COUNT];
struct app_field_place {
    int column;
    int row;  // row of the top record; each further list row one lower
};
extern const app_field_place app_field_places[APP_FIELD_COUNT];  // by screen field

char* app_first_name();
char* app_birth_date();
int32_t app_status_word();
void app_set_status_word(int32_t value);

void app_field_setup();
// Each 'C' field blanks to its picture's input length, each 'N' field zero;
// the status word 0.
void app_clear_record();
// Puts each field's NUL in its place after a record was read into the
// buffer: a damaged record whose field lacks it then holds the field's own
// characters, and nothing reads past the field (or the buffer).
void app_end_fields();

// --- Per-file state -----------------------------------------------------------

struct app_file_state {
    rec_file_block* data = nullptr;
    idx_file_block* index[APP_INDEX_COUNT] = {};
    bool data_open = false;
    bool index_open[APP_INDEX_COUNT] = {};
    bool present = false;    // the file holds records
    int row = 1;             // row of the current record in the list (1 to rows)
    int32_t top = 0;         // record number of the list's top row
};
extern app_file_state app_state[APP_FILE_COUNT + 1];   // entry 0 unused
// Current record number per file (0 none); the record list steps it too.
extern int32_t app_current[APP_FILE_COUNT + 1];
extern bool app_all_files_open;

// The data path the files are opened in (set before app_open_files).
extern char app_data_path[81];

// --- Operations ---------------------------------------------------------------

// Opens the set in app_data_path, making a missing data file and its
// indexes anew. A replacement a recovery program left cut short is
// finished first (fs_settle_before_open); while a recovery runs, or when
// the replacement cannot be finished, nothing is opened. Leaves
// app_all_files_open.
void app_open_files();
void app_close_files();
// Closes the handles only (the end of an abandoned change).
void app_drop_files();
void app_fatal_hook();

// Kinds of app_wait_for_lock.
constexpr int APP_LOCK_LINKED_RECORD = 1;
constexpr int APP_LOCK_STATUS_RECORD = 2;
// Locks the region of the file's record (record 0: the data file's status
// lock), waiting with the warning of the kind while another station holds
// it. 0 when granted (or not in shared mode); a DOS refusal code other than
// another station's lock ends the wait and is returned.
int16_t app_wait_for_lock(int file, int32_t record, int kind);
// Releases a record lock taken by this station.
void app_unlock_record(int file, int32_t record);

// Takes (unlock 0) or releases the index's STATUS lock, asking after 1000
// refused tries. When the operator answers A the change in hand is
// abandoned (app_abandon_change) and the program ends.
void app_lock_index(int file, int index, int unlock);

// What a change holds, so that an abandoned change can be undone as far as
// the locks allow: the locks taken and the keys added so far.
struct app_change_journal {
    bool status_locked = false;
    int32_t record_locked = 0;
    int32_t new_record = 0;   // a record an add made, freed again on abandon
    int added_count = 0;
    int added_index[APP_INDEX_COUNT] = {};
    char added_key[APP_INDEX_COUNT][APP_KEY_BUFFER] = {};
    int32_t added_record[APP_INDEX_COUNT] = {};
};
extern app_change_journal app_journal;
void app_journal_clear();
void app_journal_key_added(int index, const char* key, int32_t record);
void app_journal_key_removed(int index);
// Undoes what the journal holds where a lock can be had at once, releases
// every lock, closes the set, says the recovery program must run and ends
// with APP_EXIT_ABANDONED.
[[noreturn]] void app_abandon_change();
// Called after the abandon message, before the program ends; tests replace
// it to stay in the process. Default: std::exit(APP_EXIT_ABANDONED).
extern void (*app_abandon_exit_hook)();

// The key of the index from the record buffer into key (APP_KEY_BUFFER bytes).
void app_build_key(char* key, int file, int index);
// The record-list key hook: the typed key turned into an index key (unchanged).
void app_key_post(char* key, int16_t file, int16_t index, char* key_text);

// Field display: the screen field of the record on list row `row` (1 to 6)
// in the file's window, in the active attribute when active, else inactive.
void app_show_field(int screen_field, int row, bool active);
void app_show_row(int row, bool active);
void app_blank_row(int row);

// The window that shows the file (screen page) and the help window of a
// screen field; none when not loaded. Set by the main program.
extern win_record* (*app_file_window_hook)(int file);
extern win_record* (*app_help_window_hook)(int screen_field);
win_record* app_file_window(int file);

// Field check after a field is left: false (after the beep and the message)
// when the field must be edited again.
bool app_check_field(int file, int screen_field);

// Runs the field loop over the record buffer from screen field first (0 =
// 1), the record standing on list row `row`. Returns the last key: Esc or F10.
uint8_t app_edit_fields(int first, int row);

// The idle routine while keys are awaited: clock and lock-key indicator at
// the places the main program sets (column 0: not shown).
using app_status_place = dep_status_place;
inline dep_status_place& app_clock_place = dep_clock_place;
inline dep_status_place& app_lock_place = dep_lock_place;
inline void app_idle_while_editing() { dep_idle_while_editing(); }
