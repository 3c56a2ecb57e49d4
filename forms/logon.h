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
#include <string>

#include "forms/operator_file.h"
#include "forms/settings_block.h"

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
// the password (upper-cased). A record whose PASSWORD is blanks (none was
// ever set) never matches. Stops at the first match, when stop says so,
// or at the first read that fails or comes back short.
bool sec_find_operator(int16_t handle, const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                       sec_logon_match* match, sec_stop_hook stop);

// Opens the operator file for the logon: read-only, denying nothing to
// other stations. -1 when it cannot be opened.
int16_t sec_open_operator_file(const char* path);

// The whole check: the master first, then the file (handle -1: none).
bool sec_match_logon(const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                     const sec_master_password& master, int16_t handle, sec_logon_match* match, sec_stop_hook stop);

// ---- The master password in the settings file -------------------------

// Reads the password block of the settings file at path. Not known when
// the file or the block is missing.
sec_master_password sec_load_master_password(const char* settings_path);

// The 18 bytes of a password block holding the plain password (upper-cased,
// padded with blanks to 8) scrambled at level 9. Whoever makes a settings
// file (the sample data directory) writes the shipped password this way.
void sec_encode_master_block(const char* plain, uint8_t block[EXE_PASSWORD_SIZE]);

// ---- The dialogs --------------------------------------------------------
//
// Every dialog edits passwords in a blind field (nothing echoed) and
// clears its copies of typed passwords before it returns; nothing here
// logs or shows a password.

// Module start-up, once: strings, the shared block, the keyboard and
// video, then the window width. The program runs the library's start-up
// (lib_init) first.
void sec_init();
// The dialogs' window width: the longest of their texts plus 12 (39).
void sec_window_width();
extern uint8_t sec_width;

// The operator file of the running program: its own directory, the program
// name of the shared block and ".PWD".
std::string sec_operator_file_name();
// The running program's settings file (the master password's home).
std::string sec_settings_file_name();

// The check of the typed name and password (module state, 8 bytes each)
// against the master operator and the open operator file; on success the
// shared block gets the operator's name and level. A key pressed during
// the file search is read; Esc stops the search and the check fails.
bool sec_check_logon();

// "Security Logon (Esc-Abort)": the operator name ("8U"), then the
// password ("8B", not echoed) until a check succeeds and the field ended
// with Enter or F10, or Esc ends the password field. A failed check
// sounds 900 Hz for 0.1 s. The shared block's level is 0 from the start
// until a check succeeds. The operator file is opened read-only for the
// dialog only.
//
// Programs call this and then read the shared block: gv_level() and the
// operator name at GV_OPERATOR (0 when nobody logged on).
void sec_logon();

// Where another runtime's password dialog differs: the sound of a blank or
// mistyped entry and the upper-casing of each entered character. Null (the
// default): the 2000 Hz tone and A..Z only. Installed once, for the whole process.
struct sec_dialog_rules {
    void (*mistyped)();
    uint8_t (*upcase)(uint8_t c);
};
extern const sec_dialog_rules* sec_dialog_rules_in_use;

// "Change Password (Esc-Abort)": a new password and its verification
// (blank or different: 2000 Hz for 0.1 s and again). True with the new
// password scrambled at the level in result (8 bytes) when one was
// entered and it differs from old_scrambled (8 bytes); false after Esc or
// when it equals the old one.
bool sec_ask_new_password(char result[SEC_PASSWORD_LENGTH], const char old_scrambled[SEC_PASSWORD_LENGTH],
                          uint8_t level);

// Asks for a new master password and stores it in the running program's
// settings file ("Updating Master Values..." on the message line). A store
// that fails is reported, through exe_report_hook when one is set and
// otherwise in an alert. Returns 0, or the DOS error of the failed store;
// 0 also when nothing was entered.
uint16_t sec_change_master_password();
// The same for a given settings file.
uint16_t sec_change_master_password_in(const char* settings_path);
