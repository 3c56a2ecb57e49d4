// The operator file set of the operator-password program: the operator file
// <program name>.PWD (24-byte records: name, scrambled password, security
// level; forms/operator_file.h) with its one index <program name>.PK1 on
// the operator name (key length 8, no equal keys), in the data directory,
// kept through the utility engine. This module holds the record buffer and
// its field table, opens (and when missing creates) the set, builds keys,
// rebuilds the index and writes each change through.
//
// The set is opened read-write denying write to every other open, so a
// second operator-password program is refused while the logon, which opens
// the operator file read-only denying nothing, still reads it. Both files
// hold or lead to scrambled passwords: they are kept readable and writable
// by their owner and group only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "engine/index_file.h"
#include "forms/field_table.h"
#include "forms/operator_file.h"

constexpr int PW_RECORD_LENGTH = 24;
constexpr int PW_KEY_LENGTH = 8;
constexpr int PW_KEY_BUFFER = 42;
constexpr int32_t PW_MAX_RECORDS = 0x7FFFFFFE;
constexpr int PW_FIELD_COUNT = 3;           // OPERATOR, PASSWORD, SECURITY (record order)
constexpr char PW_INDEX_DISPLAY_NAME[] = "By Operator Name";
// The open mode of both files: read-write, denying write to others.
constexpr uint8_t PW_OPEN_MODE = 0x22;

constexpr char PW_TEXT_INITIALIZING[] = "*** Initializing, Please Wait ... ***";
constexpr char PW_TEXT_IN_USE[] =
    "*** The Operator File Is In Use On Another Station - Program Aborted ***";
constexpr char PW_TEXT_DROPPED_TITLE[] = "Duplicate Operators Deleted";

// The record buffer: each text its field's bytes and a NUL.
extern pwd_record pw_record;
extern fld_descriptor pw_fields[PW_FIELD_COUNT];
extern fld_table pw_field_table;
void pw_field_setup();
// OPERATOR, PASSWORD and SECURITY blanks; status 0.
void pw_clear_record();

struct pw_file_set {
    rec_file_block data{};
    idx_file_block index{};
    bool data_open = false;
    bool index_open = false;
    std::string data_name;   // DOS form, as the engine takes it
    std::string index_name;
};
extern pw_file_set pw_files;

// The file names from the data path (a "\" put between when needed) and the
// program name of the shared block (blanks removed). False when they do not
// fit the engine's file names.
bool pw_set_names(const char* data_path, const char* program_name);

// A record the rebuild deleted because an earlier record has its name.
struct pw_dropped {
    int32_t record;
    std::string name;
};
enum pw_open_result { PW_OPEN_OK, PW_OPEN_FAILED, PW_OPEN_IN_USE };
// Opens the set; a data file that does not exist is made together with its
// index. When the data file opens but its index does not, or the index's
// keys and the data file's live records disagree in number, the index is
// rebuilt (pw_rebuild_index) and the opening tried once more; dropped
// receives the records that rebuild deleted.
pw_open_result pw_open_files(std::vector<pw_dropped>* dropped);
void pw_close_files();
// The engine's fatal hook: the set closed, its pages and STATUS records
// written.
void pw_fatal_hook();
// Writes every change through: the data file's and the index's cached pages
// and STATUS records.
void pw_flush();

// Record I/O through the record buffer (the stored form is length-prefixed).
void pw_read(int32_t record);
void pw_write(int32_t record);
// Adds the buffer as a new live record; its number.
int32_t pw_add();
// Files the buffer's OPERATOR under the record in the index; false when the
// index holds that name already.
bool pw_add_key(int32_t record);
// Adds an operator, key and all, written through: the name and the plain
// password are upper-cased and padded, the password scrambled at the level
// (1 to 9). The record's number, or 0 when the name is taken (nothing is
// added then).
int32_t pw_add_operator(const char* name, const char* password, int level);

// The OPERATOR key of the buffer (8 characters, NUL-ended).
void pw_build_key(char key[PW_KEY_BUFFER]);
// A NUL-ended key as the utility engine takes it: a length byte, then the
// characters.
void pw_counted_key(const char* text, uint8_t key[PW_KEY_BUFFER]);

// Keys in the index and live records in the data file.
int32_t pw_index_key_count();
int32_t pw_live_record_count();

// Makes the index anew from the data file: the index file deleted and
// created empty, every live record's key added in record order; a record
// whose name an earlier record has is deleted. Returns the records deleted,
// or false in ok when the files could not be opened again.
std::vector<pw_dropped> pw_rebuild_index(bool* ok);
// The deleted records as one line: "NAME (record n), ...".
std::string pw_dropped_text(const std::vector<pw_dropped>& dropped);
