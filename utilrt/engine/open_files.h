// The files the utility engine has open: each data file and index from a
// successful make or open to its close, so that a halt can close what the
// program left open and no cached page or STATUS record is lost.
#pragma once

#include "engine/data_file.h"
#include "engine/index_file.h"
#include "engine/limits.h"

namespace ut {

// The utility profile as this process runs it (the key read and the key
// form are this runtime's).
extern eng_profile eng_utility_in_force;
// Sets the profile's key form from the key-form switch (eng_nul_keys).
void eng_take_key_form();

// Notes a file after a make or open (when it succeeded) and forgets it at
// its close.
void eng_note_open(rec_file_block* file);
void eng_note_open(idx_file_block* index);
void eng_note_closed(const void* block);

int eng_open_files();
// Closes every noted file that is still open: indexes first (their pages
// and STATUS records), then data files.
void eng_close_open_files();

}  // namespace ut
