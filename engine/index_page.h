// Index pages: the in-memory form (every key at the full width of 42), the
// byte-exact page record on disk, its checks, key comparison and the
// search inside a page.
//
// A page record: item count (uint8), leftmost child (int32), then 36 items
// of data record (int32), child page (int32) and key (K + 1 bytes). Item i
// (from 0) starts at byte 5 + i x (K + 9). All 36 places are written.
#pragma once

#include <cstdint>

#include "engine/limits.h"

struct idx_item {
    int32_t record;                  // data record bearing the key
    int32_t child;                   // page of the keys after this one; 0 in a leaf
    char key[ENG_SLOT_KEY_BYTES];    // NUL-ended
};

// items[1..count] are the page's items; items[0].child is the leftmost
// child (the page of the keys less than item 1), so "the child of item R"
// is items[R].child for every R from 0.
struct idx_page {
    uint8_t count;
    idx_item items[ENG_PAGE_ITEMS + 1];

    int32_t leftmost() const { return items[0].child; }
    bool leaf() const { return items[0].child == 0; }
};

// What a page must satisfy to be used.
struct idx_page_limits {
    int key_length;          // K
    int32_t pages_in_file;   // children must lie in 1 .. pages_in_file - 1
    bool duplicates;         // keys ordered by (key, record) when set
    bool root;               // a root may hold 0 items
};

// Packs the page into its record (eng_page_record_size(K) bytes) in the
// profile's key form. Places beyond the count are written as zeros.
void idx_encode_page(const idx_page& page, int key_length, eng_key_form form, uint8_t* out);
// Unpacks and checks a page record: false (page unusable, damaged index)
// for a count over 36 or 0 outside the root, a child outside the file, a
// mix of leaf and inner references, a key without its end, or keys out of
// order.
bool idx_decode_page(const uint8_t* in, const idx_page_limits& limits, eng_key_form form,
                     idx_page* page);

// The keys a page must lie strictly between, taken from the pages above it
// on the way down (none at the root). Items at or beyond them are
// leftovers of a change cut short: a split, merge or borrow writes the page
// that gains items before the parent that moves the separator, and the
// parent before the page that loses them, so that a station stopped
// between two writes leaves each item reachable once within its bounds.
// Pages are sorted, so such leftovers stand only at the ends.
// Value-initialise it ({}): no bounds.
struct idx_bounds {
    bool has_low;
    bool has_high;
    idx_item low;
    idx_item high;
};

// Drops the items at or below the low bound (the last one dropped lends
// its child as the leftmost) and those at or above the high bound; returns
// how many were dropped.
int idx_clip_page(idx_page* page, const idx_bounds& bounds, bool duplicates);
// The bounds of the child of item r of a page that lies within `bounds`.
idx_bounds idx_child_bounds(const idx_page& page, int r, const idx_bounds& bounds);

// Key comparison: unsigned bytes up to the first difference or the common
// end; equal texts then compare by data record number when duplicates are
// kept. -1, 0 or +1.
int idx_compare(const char* key, int32_t record, const idx_item& item, bool duplicates);

// Binary search inside a page. True when the key is at item *found;
// otherwise *less is the number of items less than the key (0..count).
bool idx_search_page(const idx_page& page, const char* key, int32_t record, bool duplicates,
                     int* found, int* less);

// Cuts the key in the caller's buffer to K characters.
void idx_cut_key(char* key, int key_length);
