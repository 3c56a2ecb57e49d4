// Memo block chains: a memo's text lives in records of the owning data file
// (status word 0xFFFFFFFE, then record length - 8 characters of text, then
// the signed 32-bit number of the next block, 0 at the end), and the owning
// record's memo field holds the first block's number (0: empty memo).
//
// Every walk of a chain is bounded: it ends at a number outside the file, at
// a record that is not a memo block, at a block met before, or when the
// caller has what it asked for, so that a damaged chain can neither loop nor
// lead a store to overwrite a record that is not its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "apps/memo/memo_limits.h"

struct rec_file_block;

// The memo field's 4 bytes, little-endian.
int32_t memo_field_value(const char* field);
void memo_set_field_value(char* field, int32_t first_block);

// A block of record length L: status, text, next, written field by field.
// The text area beyond the slice stays blank.
void memo_encode_block(const char* slice, size_t slice_length, int32_t next, int record_length,
                       uint8_t* out);
int32_t memo_block_status(const uint8_t* block);
int32_t memo_block_next(const uint8_t* block, int record_length);

// True when characters 1 to length of text are all blanks.
bool memo_is_blank(int length, const char* text);

// Line width and lines shown from a memo picture such as "60*10" (the width
// part may use repeat counts); false when the picture gives no width of 1
// to 255 or no line count of at least 1.
bool memo_parse_picture(const char* picture, int* width, int* lines);
// The usable text length for a line width: the whole lines that fit.
int memo_text_length(int width);

// The block numbers of the chain from first, in chain order, at most
// max_blocks of them (see the bounds above).
std::vector<int32_t> memo_chain_blocks(rec_file_block* block, int32_t first, size_t max_blocks);

// Fills text[0 .. capacity) with blanks, then copies the chain's slices in
// order until the chain ends or limit characters (at most capacity) have
// been read. Returns the characters copied from blocks.
int memo_read_chain(rec_file_block* block, int32_t first, char* text, int capacity, int limit);

// Stores text[0 .. length) as the chain of the field so that a crash at
// any write leaves the owning record with its old or its new whole text:
// the slices go, from the last to the first and trailing blank slices left
// out, into fresh blocks (each addition under the STATUS lock); the field
// then gets the new first block (0 for a blank text); then the owning
// record is written (when owner, its record number, is not 0: owner_record
// holds it, the field inside it); only then are the old chain's blocks
// deleted. A block that cannot be added (or a STATUS lock that cannot be
// had) stops the store with the field and the old chain as they were.
void memo_store_chain(rec_file_block* block, char* field, const char* text, int length,
                      int32_t owner = 0, const void* owner_record = nullptr);
// The two halves, for a caller that writes the owning record itself
// between them: the new chain and the field (the old chain's blocks are
// returned, empty when the store failed and the field is unchanged), and
// the deletion of the old blocks once the owner is written.
std::vector<int32_t> memo_write_chain(rec_file_block* block, char* field, const char* text, int length,
                                      bool* stored);
void memo_release_chain(rec_file_block* block, const std::vector<int32_t>& old);

// In shared mode locks (mode 0) or unlocks (mode 1) the STATUS record.
// While another station holds it the lock is tried again after short
// pauses (the engine's data retries and pause), with the warning box (4
// seconds or a key) after each round of them; a refusal no wait can
// change (the file is not open, the system has no locks to give) ends the
// wait at once. True when the lock was taken (or given back).
bool memo_lock_wait(rec_file_block* block, int mode);
