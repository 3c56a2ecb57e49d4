// Index walks the record commands of the data-entry programs share: a
// record found again by its key, and the search by the beginning of a key.
#pragma once

#include <cstdint>

struct idx_file_block;

constexpr int DEP_KEY_BUFFER = 42;  // a key in memory, whatever its index's length

// Puts the index position on the entry of key and record: a search for the
// key, then next steps while the keys begin with it. True when found
// (eng_ok says the same).
bool dep_find_record(idx_file_block* index, const char* key, int32_t record);

enum class dep_prefix_match { none, one, several };
// Searches the index for the keys that begin with typed (empty: every
// key). One match: record is its record and the index stands on it.
// Several, or none: record is where a list of the keys opens (the first
// key at or after typed, or the last key when typed is above every key),
// the index standing there.
dep_prefix_match dep_search_prefix(idx_file_block* index, const char* typed, int32_t* record);
