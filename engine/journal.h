// The journal beside a data or index file: what makes each write atomic
// with respect to a kill, and the change count that tells a reader of an
// index that another station changed it under its walk.
//
// A station killed in the middle of one write tears it where the write
// crosses a 4 KiB block of the file (the kernel copies whole pages). So in
// shared mode a write that crosses such a block (every write, with
// eng_journal_mode::every_write) is first copied, with its place and a checksum,
// into the station's own slot of the journal, marked active, then written
// in place, then marked done. A slot belongs to the station that holds its
// lock byte (an open-file lock the kernel drops when the process dies); an
// active slot whose lock nobody holds is hot: its writer died or failed in
// the middle of the write in place, and the station that finds it writes
// the copy in place (replay). Stations look for hot slots when they open a
// file and whenever they are granted a lock on it (record or STATUS lock),
// so that no station reads under a lock, or writes, a region a dead station
// left torn; readers of an index also look when a page fails its checks.
// The data and index files keep their exact bytes: the journal is a file
// of its own, NAME + ".JNL", ours alone.
//
// Journal layout (little-endian): bytes 0-7 "QKJNL1\0\0"; 8-15 the change
// mark; 64 + 32 x i the entry of slot i (offset int64, length uint32, data
// checksum uint32, entry checksum uint32, 8 bytes zero, state uint32: 1
// active); 4096 + 4096 x i the data of slot i. The lock byte of slot i
// lies at 2^40 + i, far past any data.
#pragma once

#include <cstdint>

struct rec_file_block;

// Which writes of shared mode are copied into the journal: those that
// cross a 4 KiB block of the file (the default), every write, or none (no
// journal at all, and no change count: for measurements only).
enum class eng_journal_mode : uint8_t { off, crossing_blocks, every_write };
extern eng_journal_mode eng_journal;

// The journal's name beside a file's name ("D:\STN.DAT" -> "D:\STN.DAT.JNL").
void jnl_name(const char* file_name, char* out, int out_size);

// After a file was opened or made: in shared mode opens (or makes) its
// journal, keeps it with the block's handle and replays what is hot; in
// exclusive mode only replays a journal that lies beside the file (a
// station died while it had the file open in shared mode). A made file
// starts an empty journal. The number of writes replayed.
int jnl_attach(rec_file_block* block, bool made);
// Before the block's handle is closed: gives the slot up (an active one
// stays for another station to replay) and closes the journal.
void jnl_detach(rec_file_block* block);
// After the file was erased: deletes its journal.
void jnl_erase(const char* file_name);

// Around one write in place of count bytes at offset: jnl_before_write
// copies it into the slot when it needs a copy (true then), jnl_after_write
// marks the slot done when the write in place was whole (else it stays
// active for a replay).
bool jnl_before_write(rec_file_block* block, int64_t offset, const void* data, uint32_t count);
void jnl_after_write(rec_file_block* block, bool journaled, bool whole);

// Replays every hot slot of the block's journal; the number replayed.
int jnl_replay_hot(rec_file_block* block);

// The index change mark: every completed key change in shared mode writes
// a value never written before, before its station lets go of the index's
// STATUS lock; a reader that finds another value after its walk than
// before it walks again. 0 without a journal.
uint64_t jnl_change_count(rec_file_block* block);
void jnl_count_change(rec_file_block* block);

// For tools that read the files as they lie (checkers, recovery): replays
// what is hot in the journal beside the named file, if there is one. The
// number of writes replayed, or -1 when the journal could not be read.
int eng_replay_journal(const char* file_name);

// For checkers, which read the files as they lie and change nothing: how
// many writes the journal beside the named file holds that a station left
// unfinished (active slots whose station is gone; where the journal can
// only be read, every active slot). 0 without a journal, -1 when it cannot
// be read. The journal and the file are left as they are.
int eng_pending_journal(const char* file_name);
