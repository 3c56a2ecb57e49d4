// The utility engine's B-tree index files: the main engine's trees (order
// 18, pages of 36 × K + 329 bytes, K up to 41) whose keys are stored in the
// pages length-prefixed (a length byte and the characters, inside the
// key's K + 1 bytes) unless the key-form switch eng_nul_keys is on. Keys
// and file names are length-prefixed strings; a key is used up to its
// index's key length (the caller's length byte is cut to K) and up to a 0
// byte if it holds one. Keys compare byte by byte as unsigned values, a key
// that is a prefix of another being the smaller, then (with duplicates) by
// data record number.
//
// Key buffers that receive a key (find, search, next, previous) must hold
// K + 1 bytes. There is no erase: the utility programs take no region
// locks and remove no index files.
#pragma once

#include <cstdint>

#include "utilrt/engine/engine_start.h"

namespace ut {

// Key length above 41 becomes 41.
void idx_make(idx_file_block* index, const uint8_t* name, int key_length, uint8_t duplicates);
void idx_open(idx_file_block* index, const uint8_t* name, int key_length, uint8_t duplicates);
void idx_close(idx_file_block* index);
void idx_flush(idx_file_block* index);

void idx_add_key(idx_file_block* index, int32_t record, uint8_t* key);
void idx_delete_key(idx_file_block* index, int32_t* record, uint8_t* key);
void idx_find_key(idx_file_block* index, int32_t* record, uint8_t* key);
void idx_search_key(idx_file_block* index, int32_t* record, uint8_t* key);
void idx_next_key(idx_file_block* index, int32_t* record, uint8_t* key);
void idx_prev_key(idx_file_block* index, int32_t* record, uint8_t* key);
void idx_reset_position(idx_file_block* index);

}  // namespace ut
