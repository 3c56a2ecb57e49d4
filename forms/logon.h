// Operator logon against the operator file and the master operator.
//
// The master operator CHIEF (always level 9) has no password compiled into
// the programs: its password is kept scrambled at level 9 in the password
// block of the program's settings file. Without that block (no settings
// file) the master operator cannot log on; a stored password that
// unscrambles to blanks never matches.
//
// The operator file is opened read-only, sharing with every other station,
// and only while a logon runs; it is read front to back, one 24-byte record
// at a time, and a short or failed read ends the search.
#pragma once

#include <cstdint>

#include "forms/operator_file.h"

// The master operator's name, padded with blanks to 8.
constexpr char SEC_MASTER_NAME[PWD_NAME_LENGTH + 1] = "CHIEF   ";

// The master password as the password block holds it: 8 scrambled bytes,
// and whether a block was there at all.
struct sec_master_password {
    bool known = false;
    char scrambled[SEC_PASSWORD_LENGTH] = {};
};

// Who a successful check found.
struct sec_logon_match {
    char operator_name[PWD_NAME_LENGTH + 1];
    int level;
};

// Called after each record of the search: true stops it (the operator
// pressed Esc). Null: never stop.
using sec_stop_hook = bool (*)();

// The master check: the typed name is CHIEF, a password block is known,
// its password unscrambles (level 9) to no blanks-only text and equals the
// typed password, both upper-cased. Name and password are 8 bytes each.
bool sec_is_master(const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                   const sec_master_password& master);

// Looks through the open operator file (records 1 .. n - 1, n = file
// length / 24, taken anew after each record) for a live record whose
// OPERATOR is the name and whose PASSWORD unscrambles at its own level to
// the password (upper-cased). Stops at the first match, when stop says so,
// or at the first read that fails or comes back short.
bool sec_find_operator(int16_t handle, const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                       sec_logon_match* match, sec_stop_hook stop);

// Opens the operator file for the logon: read-only, denying nothing to
// other stations. -1 when it cannot be opened.
int16_t sec_open_operator_file(const char* path);

// The whole check: the master first, then the file (handle -1: none).
bool sec_match_logon(const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                     const sec_master_password& master, int16_t handle, sec_logon_match* match, sec_stop_hook stop);
