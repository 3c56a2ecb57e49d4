#include "engine/page_cache.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"

namespace {

// What the cache knows of a slot, apart from the page itself: kept in an
// array of its own, so that the LRU list and the lookup walk a few
// kilobytes, not the pages.
struct slot_state {
    idx_file_block* owner;   // null when free
    int32_t number;
    uint8_t dirty;
    // Shared mode: the page is as on the disk while rec_read_epoch() still
    // gives this value (it was read or written in this operation).
    uint64_t epoch;
    int older;               // the LRU list: the slot used before this one, -1 at the head
    int newer;               // the slot used after it, -1 at the tail
};

// A deque, so that a slot added in exclusive mode moves no page.
std::deque<idx_page> pages;
std::vector<slot_state> slots;
int lru_head = -1;  // least recently used
int lru_tail = -1;  // most recently used
// The slot of each cached page: open addressing with linear probing, a
// power of two at least twice the slots, -1 where empty.
std::vector<int> table;
size_t table_mask = 0;
size_t held = 0;  // slots holding a page
std::vector<uint8_t> packed(eng_page_record_size(ENG_MAX_KEY_LENGTH));
std::vector<std::pair<idx_file_block*, int32_t>> freed;

size_t hash_of(const idx_file_block* owner, int32_t page) {
    uint64_t h = reinterpret_cast<uintptr_t>(owner) ^ (static_cast<uint64_t>(static_cast<uint32_t>(page)) << 20);
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 29);
}

void table_put(int slot) {
    const slot_state& s = slots[static_cast<size_t>(slot)];
    size_t at = hash_of(s.owner, s.number) & table_mask;
    while (table[at] >= 0) at = (at + 1) & table_mask;
    table[at] = slot;
}

// Makes the table fit the slots; every held page is entered again.
void table_fit() {
    size_t size = 16;
    while (size < slots.size() * 2) size *= 2;
    if (size == table.size()) return;
    table.assign(size, -1);
    table_mask = size - 1;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].owner != nullptr) table_put(static_cast<int>(i));
    }
}

// The table position of the page, or of the empty place ending its probe.
size_t table_find(const idx_file_block* owner, int32_t page) {
    size_t at = hash_of(owner, page) & table_mask;
    for (;;) {
        const int slot = table[at];
        if (slot < 0) return at;
        const slot_state& s = slots[static_cast<size_t>(slot)];
        if (s.owner == owner && s.number == page) return at;
        at = (at + 1) & table_mask;
    }
}

// Takes the entry at position `at` out, moving later entries of the probe
// back so that every probe still ends at its page.
void table_erase(size_t at) {
    table[at] = -1;
    size_t next = (at + 1) & table_mask;
    while (table[next] >= 0) {
        const slot_state& s = slots[static_cast<size_t>(table[next])];
        const size_t home = hash_of(s.owner, s.number) & table_mask;
        // The entry may move to the hole unless its home lies cyclically in (at, next].
        const bool stays = at <= next ? (home > at && home <= next) : (home > at || home <= next);
        if (!stays) {
            table[at] = table[next];
            table[next] = -1;
            at = next;
        }
        next = (next + 1) & table_mask;
    }
}

bool latched() { return eng_error_latched != 0; }

void unlink(int slot) {
    slot_state& s = slots[static_cast<size_t>(slot)];
    if (s.older >= 0) slots[static_cast<size_t>(s.older)].newer = s.newer;
    if (s.newer >= 0) slots[static_cast<size_t>(s.newer)].older = s.older;
    if (lru_head == slot) lru_head = s.newer;
    if (lru_tail == slot) lru_tail = s.older;
    s.older = s.newer = -1;
}

void append(int slot) {
    slot_state& s = slots[static_cast<size_t>(slot)];
    s.older = lru_tail;
    s.newer = -1;
    if (lru_tail >= 0) slots[static_cast<size_t>(lru_tail)].newer = slot;
    lru_tail = slot;
    if (lru_head < 0) lru_head = slot;
}

void touch(int slot) {
    if (lru_tail == slot) return;
    unlink(slot);
    append(slot);
}

int find_slot(const idx_file_block* index, int32_t page) {
    if (table.empty()) return -1;
    return table[table_find(index, page)];
}

// The slot holds no page any more.
void release(int slot) {
    slot_state& s = slots[static_cast<size_t>(slot)];
    if (s.owner != nullptr) {
        table_erase(table_find(s.owner, s.number));
        --held;
    }
    s.owner = nullptr;
    s.dirty = 0;
}

// The slot holds page `number` of the index. Another slot still naming
// the page (in shared mode a page freed by another station and handed out
// again here) holds an old copy: it is dropped, so that the page is found
// once, in its new content.
void assign(int slot, idx_file_block* index, int32_t number) {
    release(slot);
    const int other = find_slot(index, number);
    if (other >= 0) release(other);
    slot_state& s = slots[static_cast<size_t>(slot)];
    s.owner = index;
    s.number = number;
    s.epoch = rec_read_epoch();
    table_put(slot);
    ++held;
}

void write_slot(int slot) {
    slot_state& s = slots[static_cast<size_t>(slot)];
    idx_file_block* owner = s.owner;
    idx_encode_page(pages[static_cast<size_t>(slot)], owner->key_length, owner->key_form, packed.data());
    rec_write_raw(&owner->file, s.number, packed.data());
    if (!latched()) s.dirty = 0;
}

// An empty slot: in exclusive mode a new one while the cache may grow,
// else the least recently used, emptied (written first when changed).
int take_slot() {
    if (slots.empty()) eng_init();
    const size_t most = static_cast<size_t>(std::max(eng_exclusive_cache_slots, eng_profile_active->cache_slots));
    if (!eng_shared_mode && slots.size() < most) {
        pages.emplace_back();
        slots.push_back(slot_state{nullptr, 0, 0, 0, -1, -1});
        const int slot = static_cast<int>(slots.size() - 1);
        table_fit();
        append(slot);
        return slot;
    }
    int slot = lru_head;
    if (slots[slot].owner != nullptr && slots[slot].dirty) write_slot(slot);
    if (latched()) return -1;
    release(slot);
    return slot;
}

// In shared mode every change goes to disk at once, with the STATUS record.
void changed(idx_file_block* index, int slot) {
    if (!eng_shared_mode) {
        slots[slot].dirty = 1;
        return;
    }
    write_slot(slot);
    index->file.status.root_page = index->root;
    rec_write_header(&index->file);
}

}  // namespace

// 8192 slots of about 1.9 KB each: at most some 16 MB, taken only as an
// exclusive run needs them.
int32_t eng_exclusive_cache_slots = 8192;

bool idx_cache_holds_pages() { return held != 0; }

void idx_cache_init(int count) {
    pages.assign(static_cast<size_t>(count), idx_page{});
    slots.assign(static_cast<size_t>(count), slot_state{nullptr, 0, 0, 0, -1, -1});
    table.clear();
    held = 0;
    table_fit();
    lru_head = lru_tail = -1;
    for (int i = 0; i < count; ++i) {
        slots[static_cast<size_t>(i)].older = slots[static_cast<size_t>(i)].newer = -1;
        append(i);
    }
    freed.clear();
}

idx_page* idx_get_page(idx_file_block* index, int32_t page) {
    if (latched()) return nullptr;
    int slot = find_slot(index, page);
    if (slot >= 0 && !eng_shared_mode) {
        touch(slot);
        return &pages[static_cast<size_t>(slot)];
    }
    if (page < 1 || page >= index->file.records_in_file) {
        idx_damaged(index, page);
        return nullptr;
    }
    // Shared mode: a page read (or written) earlier in this operation is
    // still what the disk holds: the station changing the index holds its
    // STATUS lock, and a reader's walk is checked against the change count.
    if (slot >= 0 && slots[static_cast<size_t>(slot)].epoch == rec_read_epoch()) {
        touch(slot);
        return &pages[static_cast<size_t>(slot)];
    }
    if (slot < 0) slot = take_slot();
    if (slot < 0) return nullptr;
    release(slot);
    rec_read_raw(&index->file, page, packed.data());
    if (latched()) return nullptr;
    idx_page_limits limits{index->key_length, index->file.records_in_file,
                           index->duplicates != 0, page == index->root};
    if (!idx_decode_page(packed.data(), limits, index->key_form, &pages[static_cast<size_t>(slot)])) {
        idx_damaged(index, page);
        return nullptr;
    }
    assign(slot, index, page);
    touch(slot);
    return &pages[static_cast<size_t>(slot)];
}

idx_page* idx_get_page_within(idx_file_block* index, int32_t page, const idx_bounds& bounds) {
    idx_page* p = idx_get_page(index, page);
    if (p != nullptr) idx_clip_page(p, bounds, index->duplicates != 0);
    return p;
}

idx_page* idx_new_page(idx_file_block* index, int32_t* page) {
    if (latched()) return nullptr;
    int slot = take_slot();
    if (slot < 0) return nullptr;
    index->file.status.root_page = index->root;
    int32_t number = rec_take_free_record(&index->file);
    if (latched()) return nullptr;
    idx_page* fresh = &pages[static_cast<size_t>(slot)];
    std::memset(fresh, 0, sizeof *fresh);
    assign(slot, index, number);
    touch(slot);
    *page = number;
    return fresh;
}

void idx_store_page(idx_file_block* index, int32_t page, const idx_page& content) {
    if (latched()) return;
    int slot = find_slot(index, page);
    if (slot < 0) slot = take_slot();
    if (slot < 0) return;
    const uint8_t dirty = slots[slot].owner == index && slots[slot].number == page ? slots[slot].dirty : 0;
    pages[static_cast<size_t>(slot)] = content;
    assign(slot, index, page);
    slots[slot].dirty = dirty;
    touch(slot);
    changed(index, slot);
}

void idx_page_changed(idx_file_block* index, int32_t page) {
    if (latched()) return;
    int slot = find_slot(index, page);
    if (slot >= 0) changed(index, slot);
}

void idx_free_page(idx_file_block* index, int32_t page) {
    int slot = find_slot(index, page);
    if (slot >= 0) release(slot);
    freed.emplace_back(index, page);
}

void idx_release_freed(idx_file_block* index) {
    for (auto& [owner, page] : freed) {
        if (owner != index || latched()) continue;
        index->file.status.root_page = index->root;
        rec_free_record(&index->file, page);
        if (!eng_shared_mode) rec_write_header(&index->file);
    }
    std::erase_if(freed, [index](const auto& entry) { return entry.first == index; });
}

void idx_write_back(idx_file_block* index) {
    // In page order, as the writes of a cache of any size would reach the
    // disk the same bytes.
    std::vector<std::pair<int32_t, int>> mine;
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot].owner == index) mine.emplace_back(slots[slot].number, static_cast<int>(slot));
    }
    std::sort(mine.begin(), mine.end());
    for (const auto& [page, slot] : mine) {
        if (slots[static_cast<size_t>(slot)].dirty) write_slot(slot);
        if (latched()) return;
        release(slot);
    }
    index->file.status.root_page = index->root;
}

void idx_forget_pages(idx_file_block* index) {
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot].owner == index) release(static_cast<int>(slot));
    }
    std::erase_if(freed, [index](const auto& entry) { return entry.first == index; });
}
