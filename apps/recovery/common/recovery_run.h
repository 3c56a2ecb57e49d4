// The recovery run shared by the file-recovery programs: for each chosen
// file of a set it rebuilds every index from the data file and, when asked,
// first purges the data file (its live records and their memo chains are
// copied into a fresh file, so deleted records and the free chain go).
//
// Everything is written into temporary files "QKFIX.f-i" in the data
// directory (f the file letter 'A' to 'D', i '_' for the data file or the
// index letter 'A' to 'D'); the old files are only read. Without purge the
// data file is copied record for record with its free chain rebuilt from
// the records' status words, so the record numbers stay. A file's data
// file and indexes are replaced together, all or none, only when every
// temporary file is complete and committed (apps/filesets/set_replacement.h);
// an aborted file's temporary files are deleted, and so are they when the
// program ends in a fatal report.
//
// The run works on the practice file set's field tables, record buffers and
// key texts (apps/filesets/practice_set.h); a program's set names which
// of those files are its files 1 to 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/filesets/practice_set.h"
#include "engine/data_file.h"
#include "engine/index_file.h"

// --- Limits and texts ------------------------------------------------------------

constexpr int FIX_FILE_COUNT = 4;   // files 1 to 4 of a set
constexpr int FIX_INDEX_COUNT = 4;  // indexes 1 to 4 of a file
constexpr int FIX_KEY_BUFFER = RPT_KEY_BUFFER;
constexpr int FIX_PATH_BUFFER = 160;
constexpr char FIX_TEMP_TEMPLATE[] = "QKFIX._-_";
constexpr int FIX_TEMP_FILE_LETTER = 6;   // 0-based places in the template
constexpr int FIX_TEMP_INDEX_LETTER = 8;
constexpr int FIX_BAR_WIDTH = 55;
constexpr uint8_t FIX_BAR_BACKGROUND = 176;
constexpr uint8_t FIX_BAR_FILLED = 219;
constexpr int32_t FIX_MEMO_BLOCK_STATUS = -2;
constexpr int FIX_CACHE_SLOTS = 32;  // index pages cached while a run works

constexpr char FIX_TEXT_CANNOT_CREATE[] = "Cannot Create Temporary File";

// --- The set of a program ---------------------------------------------------------

struct fix_set {
    const char* title;                        // "PATIENT", "DR", "KINREC"
    int file_count;                           // files in the table
    int report_file[FIX_FILE_COUNT + 1];      // the file-set number of files 1 to 4
    uint8_t selectable[FIX_FILE_COUNT + 1];   // offered in the selection grid
    bool memo_module;                         // the program starts the memo module
};
extern const fix_set fix_patient_set;  // PATFIX
extern const fix_set fix_doctor_set;   // DOCFIX
extern const fix_set fix_family_set;   // KINFIX

// --- Run state ---------------------------------------------------------------------

struct fix_counters {
    int32_t to_read = 0;       // records of the first pass
    int32_t memo_counted = 0;  // memo blocks met in the old file
    int32_t memo_copied = 0;   // memo blocks in the temporary file
    int32_t copied = 0;        // records in the temporary file
    int32_t deleted = 0;       // records removed as duplicates
};

struct fix_file_hold;

struct fix_file_run {
    int file = 0;         // 1 to 4 in the set
    int report_file = 0;  // the file-set number (field table, key texts)
    bool purge = false;
    int pass = 0;         // the index being rebuilt
    rec_file_block* old_data = nullptr;          // the run's hold of the old data file
    std::unique_ptr<rec_file_block> temp_data;   // the purged or copied data file
    std::unique_ptr<idx_file_block> temp_index[FIX_INDEX_COUNT + 1];
    bool old_open = false;
    bool temp_open = false;
    bool index_open[FIX_INDEX_COUNT + 1] = {};
    // Second handles of the temporary files: they stay ours through the
    // replacement, after the engine has closed them.
    int16_t temp_hold[FIX_INDEX_COUNT + 1] = {-1, -1, -1, -1, -1};
    bool replacing = false;   // the replacement has begun: the temporary files are the new set
    int32_t old_record = 0;   // the current record's number in the old file
    int32_t temp_record = 0;  // and in the temporary file
    fix_counters counts;
    std::vector<std::string> cut_notes;  // index-1 keys of records whose memo chain broke
    std::vector<bool> removed;           // temporary records removed by the duplicate dialog
    char directory[FIX_PATH_BUFFER] = {};
};

// Hooks of the run; null ones do nothing. The programs install their
// screens here; tests install scripted answers.
struct fix_hooks {
    // A key refused as a duplicate by index `index`: shows it and, with
    // purge, runs the resolution (fix_resolve_duplicate). Null: with purge
    // the resolution alone runs.
    void (*duplicate)(fix_file_run& run, int index, const char* key) = nullptr;
    // The operator's choice for a duplicate (FIX_CHOICE_*), null: keep both.
    int (*ask_duplicate)(fix_file_run& run, int index, const char* key, int32_t existing) = nullptr;
    // A key refused again after the new record was kept.
    void (*refused_again)(fix_file_run& run, int index, const char* key) = nullptr;
    // Called after each record of a pass; true ends the run (abort).
    bool (*abort_requested)(fix_file_run& run, int32_t record, int32_t records) = nullptr;
    // A pass starts (record 0) or has reached record r of n.
    void (*progress)(fix_file_run& run, int32_t record, int32_t records) = nullptr;
    // A pass is over.
    void (*pass_done)(fix_file_run& run, int32_t records) = nullptr;
};
extern fix_hooks fix_run_hooks;

// --- Names -------------------------------------------------------------------------

// The data directory (blanks removed, a trailing '\' added) followed by
// name into out (FIX_PATH_BUFFER bytes); false when it does not fit.
bool fix_path_of(char* out, const char* directory, const char* name);
// The temporary name of file 1 to 4 and index 0 (the data file) to 4.
bool fix_temp_name(char* out, const char* directory, int file, int index);

// --- Building blocks ---------------------------------------------------------------

// The key text of the report file's current record for the index.
char* fix_key_text(char* key, int report_file, int index);
// The most blocks a memo chain of the file can hold: one per record, so a
// walk that meets a damaged chain ends.
size_t fix_chain_bound(rec_file_block* block);
// True when the field table holds a memo field.
bool fix_has_memo(const fld_table* table);
// The bar of FIX_BAR_WIDTH characters (and a NUL) for record r of n.
void fix_progress_bar(char* out, int32_t record, int32_t records);
// The summary after a purged file: copied, purged and deleted counts.
void fix_status_text(char* out, const fix_counters& counts);

// --- The run -----------------------------------------------------------------------

enum class fix_outcome : uint8_t {
    repaired,       // the old files were replaced
    not_opened,     // the data file could not be had: nothing touched
    open_failed,    // a temporary index could not be made: nothing touched
    create_failed,  // the temporary data file could not be made: nothing touched
    aborted,        // the operator aborted: temporary files deleted
    replace_failed, // the replacement failed: the old files stand (fix_replace_error, fix_replace_name)
};

// Repairs one file of the set in the data directory: takes the file for
// itself (set_hold.h), makes the temporary indexes and data file, runs the
// passes and replaces the old files; then lets the file go. The field
// tables must be set up (rpt_field_setup).
fix_outcome fix_repair_file(const fix_set& set, int file, const char* directory, bool purge);
// The same on a file the caller's hold has open; the hold's data file is
// closed and let go afterwards.
fix_outcome fix_repair_held(const fix_set& set, int file, const char* directory, bool purge, fix_file_hold& hold);

// The run's current file (valid inside the hooks).
extern fix_file_run* fix_current;
// The counts of the last file repaired or aborted.
extern fix_counters fix_last_counts;
// The index-1 keys of the records of the last file whose notes were cut:
// their memo chain broke, and what could be read of it was kept.
extern std::vector<std::string> fix_last_cut_notes;
// The DOS error and the file of the last failed replacement.
extern uint16_t fix_replace_error;
extern std::string fix_replace_name;

// The fatal hook of a run: closes and deletes the current file's temporary
// files (unless their replacement has begun), never touching an old file.
void fix_fatal_cleanup();
