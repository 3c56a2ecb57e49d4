// The utility programs' settings blocks. A block begins with its marker's
// length byte m, then the m marker bytes, then its values; it is kept in the
// program's settings file (forms/settings_file.h) from that length byte on.
//
// Settings block (12 bytes): 8, 94h "QKPSKL_", the layout count (uint8),
// the screen-saver delay in seconds (int16, little-endian).
#pragma once

#include <cstddef>
#include <cstdint>

#include "utilrt/forms/profile.h"

namespace ut {

// Stores the n bytes of block (from its length byte) over the block found
// in the running program's settings file, or after its last block. Any I/O
// error ends the program with the run-time error stop, the DOS error code
// as its exit code.
void exe_store_block(const uint8_t* block, size_t n);
// The same into the settings file at path.
void exe_store_block_to(const char* path, const uint8_t* block, size_t n);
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

} // namespace ut
