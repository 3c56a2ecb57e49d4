// The page cache: slots shared by all open indexes (4 in the main profile,
// more in exclusive mode), found by index and page number and replaced
// least recently used. In shared mode no page is kept across operations
// (a page is fetched again from the cache only within the operation that
// read or wrote it, see rec_read_epoch) and every change is written at once
// with the STATUS record; in exclusive mode changed pages stay in their
// slots until they are evicted or the index is closed or flushed.
//
// A page returned here is valid only until the next fetch: walks fetch a
// page again by its number after each call that may fetch others.
#pragma once

#include <cstdint>

#include "engine/index_page.h"

struct idx_file_block;

// Exclusive mode: the cache grows up to this many slots (never below the
// profile's count) before it replaces pages; the files' bytes after close
// or flush are the same whatever the count. Shared mode keeps the
// profile's count and no page across operations.
extern int32_t eng_exclusive_cache_slots;

// Makes the slots (zeroed) and the LRU order 1..n; drops what was cached.
void idx_cache_init(int slots);
// True while any slot holds a page of an open index.
bool idx_cache_holds_pages();

// Page n of the index, checked as it is read; null (error raised) when it
// cannot be read or is damaged.
idx_page* idx_get_page(idx_file_block* index, int32_t page);
// As idx_get_page, for a page reached from the pages above it: items
// outside the bounds, left by a change cut short, are dropped from the
// cached copy.
idx_page* idx_get_page_within(idx_file_block* index, int32_t page, const idx_bounds& bounds);
// A new page from the index file's free chain or appended; the caller fills
// it. Null on error.
idx_page* idx_new_page(idx_file_block* index, int32_t* page);
// Puts a whole new content for page n into the cache (no read) and marks it
// changed.
void idx_store_page(idx_file_block* index, int32_t page, const idx_page& content);
// The page (as last fetched) was changed.
void idx_page_changed(idx_file_block* index, int32_t page);
// Releases the page's slot and queues the page for the free chain; queued
// pages go on the chain by idx_release_freed, after every page that still
// names them has been written.
void idx_free_page(idx_file_block* index, int32_t page);
void idx_release_freed(idx_file_block* index);
// Close and flush: writes the index's changed pages and releases its slots.
void idx_write_back(idx_file_block* index);
// Drops the index's slots without writing (after a fatal error).
void idx_forget_pages(idx_file_block* index);
