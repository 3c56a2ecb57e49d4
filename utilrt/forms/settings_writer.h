// The utility programs' settings blocks. A block begins with its marker's
// length byte m, then the m marker bytes, then its values; it is kept in the
// program's settings file (forms/settings_file.h) from that length byte on.
//
// Settings block (12 bytes): 8, 94h "QKPSKL_", the layout count (uint8),
// the screen-saver delay in seconds (int16, little-endian).
// Password block (18 bytes): 8, 94h "QKPSWD_", the master password
// scrambled at level 9 as a length-prefixed text of at most 8 characters
// (9 bytes, zero past the text).
#pragma once

#include <cstddef>
#include <cstdint>

#include "utilrt/base/counted_string.h"
#include "utilrt/forms/profile.h"

namespace ut {

// Stores the n bytes of block (from its length byte) over the block found
// in the running program's settings file, or after its last block. A store
// that fails is shown (exe_report_hook: "Settings Not Saved In <file> -
// DOS Error No. n - text") and the program goes on, its open files and
// their cached pages untouched. Returns 0 or the DOS error.
uint16_t exe_store_block(const uint8_t* block, size_t n);
// The same into the settings file at path.
uint16_t exe_store_block_to(const char* path, const uint8_t* block, size_t n);
// Fills block (its length byte and marker already set) from the settings
// file at path. Returns 0 when found, else DOS_ENOFILE or the read's DOS
// error (block unchanged).
uint16_t exe_load_block_from(const char* path, uint8_t* block, size_t n);

// The settings block's values, and its 12 bytes.
struct settings_values {
    uint8_t layout_count = 0;
    int16_t saver_delay = 150;
};
void exe_encode_settings(const settings_values& values, uint8_t block[UT_SETTINGS_BLOCK_SIZE]);
settings_values exe_decode_settings(const uint8_t block[UT_SETTINGS_BLOCK_SIZE]);

// The password block's 18 bytes for a scrambled password (its first 8
// characters).
void exe_encode_password(const pstr& scrambled, uint8_t block[UT_PASSWORD_BLOCK_SIZE]);
// The scrambled password of a block; false (and nothing changed) when the
// bytes do not begin with the password marker or the length passes 8.
bool exe_decode_password(const uint8_t block[UT_PASSWORD_BLOCK_SIZE], pstr* scrambled);
// Stores the password block in the settings file at path, as
// exe_store_block_to does; a settings file made or rewritten for it is
// owner and group read-write only from the moment it is made, before the
// password is written. The block's bytes are wiped after use.
uint16_t exe_store_password_to(const char* path, const pstr& scrambled);
// The same for the running program's own settings file.
uint16_t exe_store_password(const pstr& scrambled);
// The scrambled master password stored in the settings file at path: 0,
// DOS_ENOFILE when there is no file or no block, or the read's DOS error.
uint16_t exe_load_password_from(const char* path, pstr* scrambled);
// The same from the running program's own settings file.
uint16_t exe_load_password(pstr* scrambled);

} // namespace ut
