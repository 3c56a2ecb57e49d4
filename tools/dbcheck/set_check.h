// The checker of a data file with its indexes, reading the data file as a
// stream (only each record's status word is kept, four bytes a record) and
// the index files one at a time. Beyond the shape of the files, it checks
// every key against the record it names (the record must be live and its
// key text, made from its fields, must be the key) and every live record
// against every index (each must have its key there exactly once).
//
// The suite's file sets are known by name: PATIEN1, PATIEN2, KINREC1 and
// DR1 of the practice, and the operator file of a program (NAME.PWD with
// its index NAME.PK1).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/file_check.h"

struct dbc_index {
    std::string name;  // DOS path of the index file
    int key_length = 0;
    bool duplicates = false;
};

struct dbc_file {
    std::string data_name;  // DOS path of the data file
    int record_length = 0;
    std::vector<dbc_index> indexes;
    bool utility = false;  // indexes with length-prefixed keys
    // The key text that index n (from 0) must hold for a record image;
    // null: keys are only checked to name live records.
    std::function<std::string(const uint8_t* record, size_t index)> key_of;
    // Per index whether key_of knows its key text (empty: every index).
    std::vector<bool> key_known;

    bool knows_key(size_t n) const { return key_of && (key_known.empty() || (n < key_known.size() && key_known[n])); }
};

chk_report dbc_check_file(const dbc_file& file);

// A file of the check whose engine journal (NAME.JNL beside it, kept in
// shared mode) holds writes that a station left unfinished: it died in the
// middle of a write in place, and the file may look damaged until the
// journal's copy is put in place, which the next station to open the file
// does.
struct dbc_journal {
    std::string name;  // the data or index file (DOS path)
    int writes = 0;    // the unfinished writes; -1: the journal cannot be read (or replayed)
};
// The data file and the indexes with unfinished writes in their journals.
// Reads only.
std::vector<dbc_journal> dbc_pending_journals(const dbc_file& file);
// Puts the unfinished writes of every journal of the file in place, as a
// station's open does (never those of a station still writing); the files
// whose journal had any, with the writes put in place.
std::vector<dbc_journal> dbc_replay_journals(const dbc_file& file);

// The set's file by name (PATIEN1, PATIEN2, KINREC1, DR1) in the directory
// (a DOS path); false for an unknown name.
bool dbc_practice_file(const std::string& directory, const std::string& name, dbc_file* out);
// The operator file of the program: NAME.PWD and NAME.PK1 in the directory.
dbc_file dbc_operator_file(const std::string& directory, const std::string& program);
// The names dbc_practice_file knows, in file order.
std::vector<std::string> dbc_practice_names();
