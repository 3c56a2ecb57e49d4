// The report programs' run over the practice's file set (the definitions:
// apps/filesets/practice_set.h): the per-file state of a run, the opening
// and closing of the set for a report, and the record list's hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "apps/filesets/practice_set.h"
#include "engine/data_file.h"
#include "engine/index_file.h"
#include "forms/field_table.h"

constexpr int RPT_LINE_BUFFER = 256; // a record-list line with its NUL

// Characters of the parent's key that a child level's keys must begin with.
constexpr int RPT_LINK_PREFIX_LENGTH = 32;

// --- Texts ---------------------------------------------------------------------

constexpr char RPT_TEXT_SEQUENCE[] = "Displayed in Sequence :";
constexpr char RPT_TEXT_ERROR[] = "ERROR";

// --- Per-file state of a run ---------------------------------------------------

struct rpt_file_state {
    std::unique_ptr<rec_file_block> data;
    std::unique_ptr<idx_file_block> index[RPT_INDEX_COUNT + 1];  // 1 to 4
    std::unique_ptr<idx_file_block> sort;  // TEMP1.IDX (file 1 only)
    bool data_open = false;
    bool index_open[RPT_INDEX_COUNT + 1] = {};
    bool sort_open = false;
    uint8_t* record = nullptr;       // the file's record buffer (rpt_records): the record the bands print
    std::vector<uint8_t> lookahead;  // the next record of the level
    std::vector<uint8_t> spare;      // the look-ahead record kept while a step reads on
    char key[RPT_KEY_BUFFER] = {};
    char lookahead_key[RPT_KEY_BUFFER] = {};
    int32_t lookahead_record = 0;
    bool read = false;  // the record buffer holds a record read from the file
};
extern rpt_file_state rpt_files[RPT_FILE_COUNT + 1];  // entry 0 unused
// Current data-record number per file (entry 0 unused); the record list
// steps these as well.
extern int32_t rpt_current[RPT_FILE_COUNT + 1];
extern bool rpt_all_open;

// The report's output handle (0: none); closed with the files.
extern int16_t rpt_output_handle;

// Fills the field tables, opens every data file and index in the data
// path (cfg_data_path, blanks removed) and, when everything opened, creates
// the sort index; otherwise closes what is open. Leaves rpt_all_open. No
// file is created: a report reads the set the other programs keep. A
// replacement a recovery program left cut short is finished first
// (fs_settle_before_open); while a recovery runs nothing is opened.
void rpt_open_files();
// Closes the output handle, every data file and index, then drops the sort
// index. Safe to call on a set that is partly open or closed.
void rpt_close_files();

// The index block of file and index (1 to 4), null when the set has none open.
idx_file_block* rpt_index_block(int file, int index);

// Reads the record at the file's current record number into its buffer and
// marks it read. The record list's read hook.
void rpt_read_at_position(int16_t file);
// One record-list line (RPT_LINE_BUFFER bytes): kind 'H' the sequence
// heading, else the summary of the file's record; padded with blanks to 255.
void rpt_list_line(char* line, char kind, int16_t file, int16_t index);
// Installs the three hooks above in the record list and points it at
// rpt_current.
void rpt_install_list_hooks();

// Exact lookup of a linked record by the key text: read and made current
// when found, else the record is cleared. Leaves eng_ok.
void rpt_find_linked(int file, int index, const char* key);
// Record-list pick of a linked record: the chosen record becomes current
// and its key text replaces text (RPT_KEY_BUFFER bytes); none chosen
// clears it. result (RPT_KEY_BUFFER bytes) receives "ERROR", so that the
// field that asked is edited again; eng_ok is left as it was.
void rpt_pick_linked(char* result, int file, int index, char* text);
