// Adding and deleting keys: the insertion walk with its 18/18 page split
// and new root, and the deletion walk with predecessor replacement, the
// repair of an underfull page by borrowing from or merging with a
// neighbour, and the collapse of an empty root. The public operations are
// idx_add_key and idx_delete_key (engine/index_file.h).
#pragma once

#include <cstdint>

struct idx_file_block;
struct idx_item;

// The steps, without the retry wrapper (the recovery programs' rebuild and
// the tests call the public operations).
void idx_add_step(idx_file_block* index, int32_t record, const char* key);
void idx_delete_step(idx_file_block* index, int32_t* record, const char* key);
