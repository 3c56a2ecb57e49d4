// Password scrambling: the one rule and the one table of shifts with which
// every program of the suite scrambles the passwords it stores (the operator
// file, the master password in the settings block). An operator file written
// by one program is read by the logon of every other, so this table is the
// only definition there is.
//
// The scramble is obfuscation that the file format requires, not
// encryption: it keeps a password from being read off a dump at a glance.
// The files that hold scrambled passwords are kept readable by their owner
// and group only.
//
// A scrambled password is exactly the field's bytes: every routine here
// takes an explicit length and never looks for a NUL. The table's shifts
// are chosen so that no character from 20h to FEh scrambles to 00h at any
// level 0 to 9, so a password of printable characters also survives being
// kept as a NUL-ended text.
#pragma once

#include <cstddef>
#include <cstdint>

// Characters in a password field (operator file, password block).
constexpr size_t SEC_PASSWORD_LENGTH = 8;

// Highest security level; the master operator always has it.
constexpr uint8_t SEC_TOP_LEVEL = 9;

enum : uint8_t { SEC_UNSCRAMBLE = 0, SEC_SCRAMBLE = 1 };

// The eight shifts, K[0..7].
extern const int8_t sec_scramble_table[8];

// Scrambles (mode SEC_SCRAMBLE) or unscrambles (SEC_UNSCRAMBLE) n bytes of
// input at the security level into output and returns output. Output
// position i takes input position (n - i + 2) mod n (a map that is its own
// inverse); scrambling adds K[(j + 1) mod 8] + (9 - level), unscrambling
// subtracts K[(i + 1) mod 8] + (9 - level), all modulo 256. Output may be
// the input's own storage. n = 0 does nothing.
uint8_t* sec_scramble_bytes(uint8_t* output, uint8_t mode, const uint8_t* input, size_t n,
                            uint8_t level);

// The same over one password field: exactly SEC_PASSWORD_LENGTH bytes.
char* sec_scramble(char* output, uint8_t mode, const char* input, uint8_t level);
