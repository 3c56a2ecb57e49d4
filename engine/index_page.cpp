/*
 * Converts index pages between their disk record and the in-memory form, and supplies the steps a
 * walk down the tree takes on a page. Decoding refuses a record that breaks the order or child
 * rules, so the binary search and the clipping can rely on sorted items. A search miss gives the
 * item whose child is visited next, and the same item number gives that child's bounds. Nothing is
 * kept between calls.
 */
#include "engine/index_page.h"

#include <cstring>

#include "engine/byte_order.h"

namespace {

// Writes only the text and its length byte or NUL; the rest of the K + 1 bytes stay as the caller
// cleared them.
void encode_key(const char* key, int key_length, eng_key_form form, uint8_t* out) {
    size_t length = std::strlen(key);
    if (length > static_cast<size_t>(key_length)) length = static_cast<size_t>(key_length);
    if (form == eng_key_form::length_prefixed) {
        out[0] = static_cast<uint8_t>(length);
        std::memcpy(out + 1, key, length);
    } else {
        std::memcpy(out, key, length);
        out[length] = 0;
    }
}

bool decode_key(const uint8_t* in, int key_length, eng_key_form form, char* key) {
    size_t length = 0;
    const uint8_t* text = in;
    if (form == eng_key_form::length_prefixed) {
        length = in[0];
        text = in + 1;
        if (length > static_cast<size_t>(key_length)) return false;
        // Keys are compared with strcmp, so a NUL inside the counted text would silently shorten
        // the key.
        if (std::memchr(text, 0, length) != nullptr) return false;
    } else {
        const void* end = std::memchr(in, 0, static_cast<size_t>(key_length) + 1);
        if (end == nullptr) return false;
        length = static_cast<size_t>(static_cast<const uint8_t*>(end) - in);
    }
    std::memcpy(key, text, length);
    key[length] = '\0';  // the bytes after the end carry no meaning
    return true;
}

}  // namespace

void idx_encode_page(const idx_page& page, int key_length, eng_key_form form, uint8_t* out) {
    // Clearing first keeps stale bytes out of unused places and the tails of short keys.
    std::memset(out, 0, static_cast<size_t>(eng_page_record_size(key_length)));
    out[0] = page.count;
    put32(out + 1, page.items[0].child);
    const int stride = eng_item_bytes(key_length);
    for (int i = 1; i <= page.count; ++i) {
        // With K = 10 the stride is 19, so item 2 starts at byte 24 and its key at byte 32.
        uint8_t* place = out + 5 + (i - 1) * stride;
        put32(place, page.items[i].record);
        put32(place + 4, page.items[i].child);
        encode_key(page.items[i].key, key_length, form, place + 8);
    }
}

// On false the page may be partly filled and must not be used.
bool idx_decode_page(const uint8_t* in, const idx_page_limits& limits, eng_key_form form,
                     idx_page* page) {
    const int count = in[0];
    if (count > ENG_PAGE_ITEMS || (count == 0 && !limits.root)) return false;
    auto child_ok = [&](int32_t child, bool leaf) {
        return leaf ? child == 0 : child >= 1 && child < limits.pages_in_file;
    };
    page->count = static_cast<uint8_t>(count);
    page->items[0].record = 0;
    page->items[0].key[0] = '\0';
    page->items[0].child = get32(in + 1);
    // The leftmost child decides for the whole page: if it is 0, every other child must be 0 too,
    // otherwise each must be a page number within the file.
    const bool leaf = page->items[0].child == 0;
    if (!child_ok(page->items[0].child, leaf)) return false;
    const int stride = eng_item_bytes(limits.key_length);
    for (int i = 1; i <= count; ++i) {
        const uint8_t* place = in + 5 + (i - 1) * stride;
        idx_item& item = page->items[i];
        item.record = get32(place);
        item.child = get32(place + 4);
        if (!child_ok(item.child, leaf)) return false;
        if (!decode_key(place + 8, limits.key_length, form, item.key)) return false;
        // Order is strict: without duplicates, two equal texts are refused even if their records
        // differ.
        if (i > 1 && idx_compare(item.key, item.record, page->items[i - 1], limits.duplicates) <= 0) {
            return false;
        }
    }
    return true;
}

int idx_compare(const char* key, int32_t record, const idx_item& item, bool duplicates) {
    // strcmp compares as unsigned bytes up to the first difference or the
    // common end.
    const int c = std::strcmp(key, item.key);
    if (c != 0) return c < 0 ? -1 : 1;
    if (!duplicates || record == item.record) return 0;
    return record < item.record ? -1 : 1;
}

bool idx_search_page(const idx_page& page, const char* key, int32_t record, bool duplicates,
                     int* found, int* less) {
    int left = 1;
    int right = page.count;
    int middle = 0;
    do {
        middle = (left + right) / 2;
        if (page.count == 0) break;
        int c = idx_compare(key, record, page.items[middle], duplicates);
        if (c <= 0) right = middle - 1;
        if (c >= 0) left = middle + 1;
    } while (right >= left);
    // A hit moves both ends past middle, leaving them 2 apart; a miss leaves them 1 apart. With 3
    // items and a key between items 1 and 2, right ends at 1 and left at 2, so less is 1. An empty
    // page gives less 0.
    if (left - right >= 2) {
        *found = middle;
        return true;
    }
    *less = right;
    return false;
}

int idx_clip_page(idx_page* page, const idx_bounds& bounds, bool duplicates) {
    int low = 0;
    if (bounds.has_low) {
        while (low < page->count &&
               idx_compare(page->items[low + 1].key, page->items[low + 1].record, bounds.low,
                           duplicates) <= 0) {
            ++low;
        }
    }
    int high = page->count;
    if (bounds.has_high) {
        while (high > low && idx_compare(page->items[high].key, page->items[high].record,
                                         bounds.high, duplicates) >= 0) {
            --high;
        }
    }
    if (low == 0 && high == page->count) return 0;
    const int dropped = page->count - (high - low);
    if (low > 0) {
        // Must precede the move, which can overwrite this item. With 5 items, low bound at item 2
        // and high bound at item 5, items 3 and 4 become 1 and 2, item 2's child becomes leftmost,
        // and 3 is returned.
        page->items[0].child = page->items[low].child;
        std::memmove(&page->items[1], &page->items[low + 1],
                     sizeof(idx_item) * static_cast<size_t>(high - low));
    }
    page->count = static_cast<uint8_t>(high - low);
    return dropped;
}

// At either end of the page the missing neighbour is replaced by the page's own bound: in a page
// of 3 items, r = 3 takes item 3 as low and inherits high.
idx_bounds idx_child_bounds(const idx_page& page, int r, const idx_bounds& bounds) {
    idx_bounds child{};
    child.has_low = r >= 1 || bounds.has_low;
    if (child.has_low) child.low = r >= 1 ? page.items[r] : bounds.low;
    child.has_high = r < page.count || bounds.has_high;
    if (child.has_high) child.high = r < page.count ? page.items[r + 1] : bounds.high;
    return child;
}

void idx_cut_key(char* key, int key_length) {
    if (std::strlen(key) > static_cast<size_t>(key_length)) key[key_length] = '\0';
}
