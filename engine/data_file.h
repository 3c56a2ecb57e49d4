// Data files of fixed-length records. Record 0 is the STATUS record (first
// free record, number free, root page, record count, record length, then
// zeros); records 1 and up hold data, their first 4 bytes the status word
// (0 live, -1 or the next free record when deleted, -2 a memo block).
// Index files are record files too (their records are pages).
#pragma once

#include <cstdint>

#include "engine/limits.h"

// The five STATUS fields, in their order on disk.
struct rec_status_image {
    int32_t first_free;     // first record of the free chain, -1 when empty
    int32_t number_free;    // length of the free chain
    int32_t root_page;      // 0 in a data file; the tree's root in an index file
    int32_t record_count;   // records in the file when STATUS was last written
    int32_t record_length;
};

// The data-file control block: owned by the caller, filled by the engine.
struct rec_file_block {
    int16_t handle;
    int16_t record_length;                 // for an index file: the page record size
    char file_name[ENG_FILE_NAME_BYTES];   // as given to create or open
    rec_status_image status;
    int32_t records_in_file;               // STATUS record included
};

// Byte-exact STATUS record: encodes the image into the first 20 bytes of out.
void rec_encode_status(const rec_status_image& image, uint8_t* out);
rec_status_image rec_decode_status(const uint8_t* in);

// Public operations; each ends in the retry check.
//
// Record buffers: rec_add, rec_put, rec_get and rec_get_around_lock read
// or write exactly block->record_length bytes of the caller's buffer; that
// is the length after clamping (a file made with 16 has 20-byte records),
// so a buffer must hold at least that many bytes.
void rec_make_file(rec_file_block* block, const char* name, int32_t record_length);
void rec_open_file(rec_file_block* block, const char* name, int32_t record_length);
void rec_close_file(rec_file_block* block);
void rec_flush_file(rec_file_block* block);
void rec_erase_file(rec_file_block* block);
void rec_add(rec_file_block* block, int32_t* record, const void* buffer);
void rec_delete(rec_file_block* block, int32_t record);
void rec_get(rec_file_block* block, int32_t record, void* buffer);
void rec_get_around_lock(rec_file_block* block, int32_t record, void* buffer);
void rec_put(rec_file_block* block, int32_t record, const void* buffer);
int32_t rec_file_length(rec_file_block* block);
int32_t rec_used_count(rec_file_block* block);

// Steps shared with the index files (no retry check of their own).
// Record length clamped to the active profile's range.
int32_t rec_clamp_length(int32_t record_length);
// Create and open steps, with lengths already clamped (data files) or the
// page record size (index files). create_is_error: a refused create sets
// the DOS error (index files) instead of only clearing the found flag.
void rec_make_step(rec_file_block* block, const char* name, int32_t record_length,
                   bool create_is_error);
void rec_open_step(rec_file_block* block, const char* name, int32_t record_length,
                   int16_t size_error);
void rec_close_step(rec_file_block* block, bool commit_only);
// One record: seek and read (write) record_length bytes at n x record length.
// In exclusive mode the seek is left out when the handle already stands
// there after the engine's last transfer on it (nothing else moves it).
// Another write went through the handle (a journal replay): its position
// is no longer where the engine's last transfer left it, and the STATUS
// record may no longer hold what this station last read or wrote there.
void rec_forget_position(const rec_file_block* block);
// Grows at every STATUS re-read (the start of every shared-mode operation
// and of each of its retries) and at every journal replay: what was read
// from a file under one value may no longer be on the disk under the next.
uint64_t rec_read_epoch();
void rec_read_raw(rec_file_block* block, int32_t record, void* buffer);
void rec_write_raw(rec_file_block* block, int32_t record, const void* buffer);
// Shared mode: re-read the STATUS record into the image and recount the
// records in the file. Exclusive mode: nothing.
void rec_refresh(rec_file_block* block);
void rec_reload_header(rec_file_block* block);
// Writes the STATUS record from the image. In shared mode a write that
// would put back the very bytes this station read at the operation's
// refresh (or last wrote since) is left out: the disk holds them already.
void rec_write_header(rec_file_block* block);
// A record number for a new record: from the free chain or appended; 0 when
// refused (error set). The chain head must lie inside the file and the
// record there must read as free; in shared mode the STATUS record is
// written before the caller writes the record, so that a crash can only
// leak it, never hand a live record out twice.
int32_t rec_take_free_record(rec_file_block* block);
// Records in the file by its length (whole records only).
void rec_count_records(rec_file_block* block);
// Puts record n on the free chain (the step of rec_delete without checks).
void rec_free_record(rec_file_block* block, int32_t record);
