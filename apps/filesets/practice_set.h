// The practice's file set as stored: the patient service file PATIEN1, the
// payment file PATIEN2, the family-member file KINREC1 and the doctor file
// DR1, numbered 1 to 4. This module holds their field tables (the record
// layouts) with one record buffer per file, the file and index names with
// the key lengths and key texts. The report programs, the recovery
// programs and the checker all read the files through these definitions.
//
// A record as stored is the 4-byte status word followed by every field in
// the order of its table (alphabetical by name): a 'C' or 'N' field takes
// the input positions of its picture plus a NUL, a memo field ('M') the
// int32 number of the first block of its text (0: none). The offsets are
// worked out from the pictures when the tables are set up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "forms/field_table.h"

// --- Limits and numbering ------------------------------------------------------

constexpr int RPT_FILE_COUNT = 4;    // files numbered 1 to 4
constexpr int RPT_INDEX_COUNT = 4;   // indexes per file numbered 1 to 4
constexpr int RPT_NAME_BYTES = 13;   // an 8.3 file name with its NUL
constexpr int RPT_KEY_NAME_BYTES = 21;
constexpr int RPT_KEY_BUFFER = 256;  // a key text in memory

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

// --- Field tables and record buffers -------------------------------------------

extern fld_table rpt_field_tables[RPT_FILE_COUNT + 1];

// The record buffer of each file (entry 0 null): every value pointer of the
// file's field table points into it. The buffers stay in place for the
// whole run.
extern uint8_t* const rpt_records[RPT_FILE_COUNT + 1];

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

// Sets the named field of the file's record buffer from text: a 'C' field
// left-aligned, an 'N' field right-aligned, blank-padded to its places and
// cut to them. False when the file has no such field (or it is a memo).
bool rpt_set_field_text(int file, const char* name, const char* text);

// 'C' fields to blanks over the picture's input positions, 'M' fields to
// four zero bytes, 'N' fields to 0 in the picture's length and decimals.
void rpt_clear_fields(const fld_table* table);
void rpt_clear_record(int file);

// --- Key texts -----------------------------------------------------------------

// The key text of the file's index for its current record: the key fields
// joined; empty for any other file or index number. key holds RPT_KEY_BUFFER.
char* rpt_key_text(char* key, int file, int index);
// The key text cut at its own length: unchanged. The record list's key
// hook has the form (key, file, index, key text).
void rpt_key_post(char* key, int16_t file, int16_t index, char* key_text);
char* rpt_index_key_text(char* key, int file, int index);
