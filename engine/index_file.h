// B-tree index files: a record file whose record 0 is the STATUS record
// (its root-page field the tree's root) and whose other records are pages
// of up to 36 items (eng_page_record_size(K) bytes each) or free records on
// the file's own free chain. Keys are texts of at most K characters; an
// index either refuses an equal key or keeps equal keys ordered by data
// record number. Key length and duplicates rule are given at every open.
#pragma once

#include <cstdint>

#include "engine/data_file.h"
#include "engine/index_page.h"
#include "engine/limits.h"

struct idx_path_entry {
    int32_t page;
    int32_t item;        // item index last passed; 0 = left of item 1
    idx_bounds bounds;   // the keys the page lies between (from the pages above)
};

// The index control block: owned by the caller, filled by make and open.
struct idx_file_block {
    rec_file_block file;     // record length = page record size
    uint8_t duplicates;      // 1: equal keys kept, ordered by record number
    uint8_t key_length;      // K
    // How keys stand in this index's pages, fixed from the profile in force
    // when the index was made or opened.
    eng_key_form key_form;
    int32_t root;            // 0 = empty tree
    int32_t path_depth;      // 0 = no current position
    idx_path_entry path[ENG_PATH_DEPTH];
    // The item the position stands on: in shared mode the next and previous
    // keys are found again from the root by it, since another station may
    // have split or merged the pages of the path since.
    idx_item at;
};

void idx_make(idx_file_block* index, const char* name, int key_length, uint8_t duplicates);
void idx_open(idx_file_block* index, const char* name, int key_length, uint8_t duplicates);
void idx_close(idx_file_block* index);
void idx_flush(idx_file_block* index);
void idx_erase(idx_file_block* index);

// Adds the item; eng_ok 0 when the key (with duplicates: the key and the
// record number) is there already. Clears the position.
void idx_add_key(idx_file_block* index, int32_t record, char* key);
// Removes the item; eng_ok 0 when it is not there. Without duplicates
// *record receives the number stored with the key. Clears the position.
void idx_delete_key(idx_file_block* index, int32_t* record, char* key);
// Exact search (with duplicates: the first equal key); sets the position.
void idx_find_key(idx_file_block* index, int32_t* record, char* key);
// First key >= the given one; the key buffer receives the key found.
void idx_search_key(idx_file_block* index, int32_t* record, char* key);
// The key after (before) the position, or the first (last) key without one.
void idx_next_key(idx_file_block* index, int32_t* record, char* key);
void idx_prev_key(idx_file_block* index, int32_t* record, char* key);
void idx_reset_position(idx_file_block* index);

// Steps shared with insertion and deletion.
// Shared mode: re-reads the STATUS record and takes the root from it.
void idx_refresh(idx_file_block* index);
// Cuts the key to K and checks that the index was opened (K >= 1).
bool idx_prepare_key(idx_file_block* index, char* key);
// Raises the "index damaged" error for the index at the page.
void idx_damaged(idx_file_block* index, int32_t page);
