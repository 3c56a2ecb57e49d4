// The utility engine's data files: the main engine's record files (the
// same STATUS record, free chain and record status words), with records of
// 20 to 4096 bytes and file names given as length-prefixed strings (used up
// to 66 characters). Each operation ends in the main engine's retry check.
// There is no erase and no public read around a lock: the utility programs
// take no region locks.
#pragma once

#include <cstdint>

#include "utilrt/engine/engine_start.h"

namespace ut {

// Record length clamped to 20..4096 (a length above 4096 as an unsigned
// value, so a negative one too, gives 4096).
void rec_make_file(rec_file_block* block, const uint8_t* name, int32_t record_length);
void rec_open_file(rec_file_block* block, const uint8_t* name, int32_t record_length);
void rec_close_file(rec_file_block* block);
void rec_flush_file(rec_file_block* block);
void rec_add(rec_file_block* block, int32_t* record, const void* buffer);
void rec_delete(rec_file_block* block, int32_t record);
// In shared mode a record another station holds is read around its lock
// (status word -100 in the caller's copy, eng_read_around_lock 1).
void rec_get(rec_file_block* block, int32_t record, void* buffer);
void rec_put(rec_file_block* block, int32_t record, const void* buffer);
int32_t rec_file_length(rec_file_block* block);
int32_t rec_used_count(rec_file_block* block);

}  // namespace ut
