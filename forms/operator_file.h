// The operator file: one 24-byte record per operator (name, scrambled
// password, security level) in a data file of the engine's format, named
// after the running program with the extension ".PWD". Record 0 is the
// file's STATUS record; operators are records 1 to n - 1, n being the file
// length divided by 24. The operator-password program writes it; every
// logon reads it front to back.
//
// As stored, little-endian:
//   offset  0  4 bytes  status word: 0 live, else the free-chain link
//   offset  4  9 bytes  OPERATOR: length byte, 8 characters, upper case,
//                       blank-padded
//   offset 13  9 bytes  PASSWORD: length byte, 8 bytes: the blank-padded
//                       upper-case password scrambled at this record's level
//   offset 22  2 bytes  SECURITY: length byte, one digit 0..9
//
// Files holding scrambled passwords are created readable and writable by
// their owner and group only (the operator-password program creates them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/password_scramble.h"

constexpr size_t PWD_RECORD_SIZE = 24;
constexpr size_t PWD_NAME_LENGTH = 8;
constexpr const char* PWD_FILE_EXTENSION = ".PWD";
constexpr const char* PWD_INDEX_EXTENSION = ".PK1";

// One operator record as the programs use it: each text is its field's
// bytes followed by a NUL. The password is compared and copied by its 8
// bytes, never by its length: a scrambled byte may be anything.
struct pwd_record {
    int32_t status;
    char operator_name[PWD_NAME_LENGTH + 1];
    char password[SEC_PASSWORD_LENGTH + 1];
    char security[2];
};

// Reads a record image as the logon reads it: when the first byte of
// OPERATOR, taken as signed, is below 32 the texts are length-prefixed
// (8, 8 and 1 characters follow their length bytes, whatever those say);
// otherwise the record already holds its texts at offsets 4, 13 and 22.
void sec_convert_record(const uint8_t image[PWD_RECORD_SIZE], pwd_record* record);

// Writes a record in its stored, length-prefixed form.
void pwd_store_record(const pwd_record& record, uint8_t image[PWD_RECORD_SIZE]);

// The security level of a record: its SECURITY digit; 0 when that is no digit.
int pwd_level(const pwd_record& record);

// A live operator: all 32 bits of the status word 0.
inline bool pwd_is_live(const pwd_record& record) { return record.status == 0; }

// A record for an operator: name and plain password are upper-cased and
// padded with blanks to 8 (longer ones are cut), the password is scrambled
// at the level (0..9).
pwd_record pwd_make_record(const char* name, const char* password, int level);

// The operator file's name: the program's own directory, the program name
// and ".PWD", with every blank removed.
std::string pwd_file_name(const char* program_directory, const char* program_name);

// Makes a file that holds scrambled passwords (an operator file, its index,
// a settings file with the master password) readable and writable by its
// owner and group only. The program that creates such a file calls this
// right after creating it. Returns 0 or the DOS error.
uint16_t pwd_keep_private(const char* path);
