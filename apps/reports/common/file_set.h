// The report programs' file set: the patient service file PATIEN1, the
// payment file PATIEN2, the family-member file KINREC1 and the doctor file
// DR1, numbered 1 to 4. This module holds their field tables (the record
// layouts), the file and index names with the key lengths and key texts,
// the per-file state of a run, and the opening and closing of the set.
//
// A record as stored is the 4-byte status word followed by every field in
// the order of its table (alphabetical by name): a 'C' or 'N' field takes
// the input positions of its picture plus a NUL, a memo field ('M') the
// int32 number of the first block of its text (0: none). The offsets are
// worked out from the pictures when the tables are set up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data_file.h"
#include "engine/index_file.h"
#include "forms/field_table.h"

// --- Limits and numbering ------------------------------------------------------

constexpr int RPT_FILE_COUNT = 4;    // files numbered 1 to 4
constexpr int RPT_INDEX_COUNT = 4;   // indexes per file numbered 1 to 4
constexpr int RPT_NAME_BYTES = 13;   // an 8.3 file name with its NUL
constexpr int RPT_KEY_NAME_BYTES = 21;
constexpr int RPT_KEY_BUFFER = 256;  // a key text in memory
constexpr int RPT_LINE_BUFFER = 256; // a record-list line with its NUL

enum : int {
    RPT_PATIENT = 1,  // PATIEN1: services and charges
    RPT_PAYMENT = 2,  // PATIEN2: payments received
    RPT_FAMILY = 3,   // KINREC1: family members
    RPT_DOCTOR = 4,   // DR1: doctors
};

constexpr int RPT_PATIENT_LENGTH = 363;
constexpr int RPT_PAYMENT_LENGTH = 155;
constexpr int RPT_FAMILY_LENGTH = 32;
constexpr int RPT_DOCTOR_LENGTH = 185;
constexpr int RPT_PATIENT_FIELDS = 31;
constexpr int RPT_PAYMENT_FIELDS = 9;
constexpr int RPT_FAMILY_FIELDS = 2;
constexpr int RPT_DOCTOR_FIELDS = 8;
// The longest record of the set.
constexpr int RPT_MAX_RECORD = RPT_PATIENT_LENGTH;

// Characters of the parent's key that a child level's keys must begin with.
constexpr int RPT_LINK_PREFIX_LENGTH = 32;

// --- Texts ---------------------------------------------------------------------

constexpr char RPT_TEXT_SEQUENCE[] = "Displayed in Sequence :";
constexpr char RPT_TEXT_ERROR[] = "ERROR";

// --- Names, keys and indexes ---------------------------------------------------

// Per file the data file's name, then index files 1 to 4 ("" for none).
extern const char rpt_file_names[RPT_FILE_COUNT + 1][RPT_INDEX_COUNT + 1][RPT_NAME_BYTES];

struct rpt_index_def {
    char key_name[RPT_KEY_NAME_BYTES];  // shown in the record list as the sequence
    int key_length;                     // 0: no such index
    uint8_t duplicates;                 // 1: equal keys allowed
    char key_type;                      // 'C', blank where there is no index
    const char* key_fields[3];          // fields joined into the key text, null-ended
};
// Entry [f][i] for file f, index i (1 to 4).
extern const rpt_index_def rpt_indexes[RPT_FILE_COUNT + 1][RPT_INDEX_COUNT + 1];

// Record length per file (entry 0 unused); set by the field set-ups.
extern int rpt_record_lengths[RPT_FILE_COUNT + 1];

// --- Field tables --------------------------------------------------------------

extern fld_table rpt_field_tables[RPT_FILE_COUNT + 1];

// Each fills its file's table once, every value pointer into the file's
// record buffer, and notes the record length.
void app_field_setup_patient();
void app_field_setup_payment();
void app_field_setup_kinrec();
void app_field_setup_doctor();
// All four.
void rpt_field_setup();

// The value of the named field in the file's current record buffer, or in
// another buffer of the same layout (a copy of a record); null when the
// file has no such field.
char* rpt_field_value(int file, const char* name);
char* rpt_field_in(int file, const char* name, uint8_t* record);
// Offset of the field from the start of the record, -1 when there is none.
int rpt_field_offset(int file, const char* name);
// Bytes the field takes in the record: input positions and NUL, 4 for a memo.
int rpt_field_bytes(const fld_descriptor& field);

// 'C' fields to blanks over the picture's input positions, 'M' fields to
// four zero bytes, 'N' fields to 0 in the picture's length and decimals.
void rpt_clear_fields(const fld_table* table);
void rpt_clear_record(int file);

// --- Per-file state of a run ---------------------------------------------------

struct rpt_file_state {
    std::unique_ptr<rec_file_block> data;
    std::unique_ptr<idx_file_block> index[RPT_INDEX_COUNT + 1];  // 1 to 4
    std::unique_ptr<idx_file_block> sort;  // TEMP1.IDX (file 1 only)
    bool data_open = false;
    bool index_open[RPT_INDEX_COUNT + 1] = {};
    bool sort_open = false;
    uint8_t* record = nullptr;       // the field table's buffer: the record the bands print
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
// file is created: a report reads the set the other programs keep.
void rpt_open_files();
// Closes the output handle, every data file and index, then drops the sort
// index. Safe to call on a set that is partly open or closed.
void rpt_close_files();

// The index block of file and index (1 to 4), null when the set has none open.
idx_file_block* rpt_index_block(int file, int index);

// The key text of the file's index for its current record: the key fields
// joined; empty for any other file or index number. key holds RPT_KEY_BUFFER.
char* rpt_key_text(char* key, int file, int index);
// The key text cut at its own length: unchanged. The record list's key
// hook has the form (key, file, index, key text).
void rpt_key_post(char* key, int16_t file, int16_t index, char* key_text);
char* rpt_index_key_text(char* key, int file, int index);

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
