// What each report program asks of the file set: the order in which level 1
// reads PATIEN1 and, for the two reports that sort on a field of their own,
// the key of the temporary sort index TEMP1.IDX.
#pragma once

#include <cstdint>

// Index number of TEMP1.IDX in the link table (above the files' own 1 to 4).
constexpr int16_t RPT_SORT_INDEX = 17;
constexpr uint8_t RPT_ASCENDING = 1;
constexpr uint8_t RPT_DESCENDING = 0;
constexpr int RPT_PROGRAM_COUNT = 6;

struct rpt_program_files {
    const char* name;             // the program's name, that of its screen files too
    int16_t level_one_index;      // 1 to 4, or RPT_SORT_INDEX
    uint8_t level_one_direction;  // RPT_ASCENDING or RPT_DESCENDING
    int sort_key_length;          // 0: the program makes no TEMP1.IDX
    const char* sort_field;       // PATIEN1 field the sort key is taken from
    // The program's own sort key of a PATIEN1 record (at most
    // sort_key_length characters into key); null: the sort field's first
    // characters as stored.
    char* (*sort_key)(char* key, const uint8_t* record) = nullptr;
};

extern const rpt_program_files rpt_programs[RPT_PROGRAM_COUNT];
// The entry of the named program, null when there is none.
const rpt_program_files* rpt_find_program(const char* name);

// The program in use; STATMENT's settings until a program sets its own.
extern rpt_program_files rpt_program;
// Makes the program's settings current: level 1 of the link table and the
// sort index.
void rpt_use_program(const rpt_program_files& program);
