// DOS region locks on records and on the STATUS record (shared mode only).
// A record lock covers the record's 4-byte status word; the STATUS lock
// covers the whole STATUS record. Locks are taken by the programs around
// their changes: the data file's STATUS lock (add, delete), then the
// record lock, then per key the index's STATUS lock. An index is never
// locked on a page, so its pages are read and written without the lock
// probe (its STATUS record keeps it).
#pragma once

#include <cstdint>

struct rec_file_block;

// 0 granted (or shared mode off, or file sharing not loaded), -1 held by
// another station (nothing left locked, no error latched), else the DOS
// refusal code (also when this station holds the region already).
// record < 0: the whole STATUS record.
int16_t rec_lock_region(rec_file_block* block, int32_t record, uint8_t unlock);
int16_t rec_lock_status(rec_file_block* block, uint8_t unlock);
