// The operators of the sample run: a few people of a practice at different
// security levels, each with a sample password, kept in the operator file
// the menu program's logon reads (ZN.PWD beside ZN, with its index ZN.PK1).
// They are written through the operator-password program's file set, so
// the files are what that program itself keeps: 24-byte records, the index
// on the name, both private to owner and group from their making.
#pragma once

#include <string>

struct sample_operator {
    const char* name;      // up to 8 characters, upper case
    const char* password;  // the sample password, up to 8 characters
    int level;             // 1 to 9
    const char* role;
};

// The receptionist (adds and changes family members, prints reports, sets
// the display colours), the bookkeeper (also deletes family members) and
// the practice manager (every item of the site menu).
inline constexpr sample_operator SAMPLE_OPERATORS[] = {
    {"RECEPT", "WELCOME", 1, "receptionist"},
    {"BOOKS", "LEDGER", 5, "bookkeeper"},
    {"MANAGER", "PRACTICE", 9, "practice manager"},
};

// The program name whose operator file the sample holds: the menu program's.
inline constexpr char SAMPLE_OPERATORS_PROGRAM[] = "ZN";

// True when the Linux directory holds the operator file or its index.
bool sample_operators_present(const std::string& directory);

// Writes the sample operators into a new operator file and index in a
// directory named as the engine names files (a DOS path through the
// caller's drive map), the utility engine started (ut::eng_init). Returns
// false, with a line in error, when either file is there already (nothing
// is then touched) or the files cannot be made.
bool sample_write_operators(const std::string& dos_directory, std::string* error);
