#include "engine/page_cache.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"

namespace {

struct idx_page_slot {
    idx_page page;
    idx_file_block* owner;   // null when free
    int32_t number;
    uint8_t dirty;
    int older;               // the LRU list: the slot used before this one, -1 at the head
    int newer;               // the slot used after it, -1 at the tail
};

struct slot_key {
    const idx_file_block* owner;
    int32_t page;
    bool operator==(const slot_key&) const = default;
};

struct slot_key_hash {
    size_t operator()(const slot_key& k) const {
        return std::hash<const void*>()(k.owner) ^ (static_cast<size_t>(k.page) * 0x9E3779B97F4A7C15ull);
    }
};

// A deque, so that a slot added in exclusive mode moves no other.
std::deque<idx_page_slot> slots;
int lru_head = -1;  // least recently used
int lru_tail = -1;  // most recently used
std::unordered_map<slot_key, int, slot_key_hash> where;  // the slot of each cached page
std::vector<uint8_t> packed(eng_page_record_size(ENG_MAX_KEY_LENGTH));
std::vector<std::pair<idx_file_block*, int32_t>> freed;

bool latched() { return eng_error_latched != 0; }

void unlink(int slot) {
    idx_page_slot& s = slots[static_cast<size_t>(slot)];
    if (s.older >= 0) slots[static_cast<size_t>(s.older)].newer = s.newer;
    if (s.newer >= 0) slots[static_cast<size_t>(s.newer)].older = s.older;
    if (lru_head == slot) lru_head = s.newer;
    if (lru_tail == slot) lru_tail = s.older;
    s.older = s.newer = -1;
}

void append(int slot) {
    idx_page_slot& s = slots[static_cast<size_t>(slot)];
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
    auto at = where.find({index, page});
    return at == where.end() ? -1 : at->second;
}

// The slot holds no page any more.
void release(idx_page_slot& slot) {
    if (slot.owner != nullptr) where.erase({slot.owner, slot.number});
    slot.owner = nullptr;
    slot.dirty = 0;
}

// The slot holds page `number` of the index.
void assign(int slot, idx_file_block* index, int32_t number) {
    idx_page_slot& s = slots[static_cast<size_t>(slot)];
    release(s);
    s.owner = index;
    s.number = number;
    where[{index, number}] = slot;
}

void write_slot(idx_page_slot& slot) {
    idx_file_block* owner = slot.owner;
    idx_encode_page(slot.page, owner->key_length, owner->key_form, packed.data());
    rec_write_raw(&owner->file, slot.number, packed.data());
    if (!latched()) slot.dirty = 0;
}

// An empty slot: in exclusive mode a new one while the cache may grow,
// else the least recently used, emptied (written first when changed).
int take_slot() {
    if (slots.empty()) eng_init();
    const size_t most = static_cast<size_t>(std::max(eng_exclusive_cache_slots, eng_profile_active->cache_slots));
    if (!eng_shared_mode && slots.size() < most) {
        slots.push_back(idx_page_slot{});
        const int slot = static_cast<int>(slots.size() - 1);
        slots.back().older = slots.back().newer = -1;
        append(slot);
        return slot;
    }
    int slot = lru_head;
    if (slots[slot].owner != nullptr && slots[slot].dirty) write_slot(slots[slot]);
    if (latched()) return -1;
    release(slots[slot]);
    return slot;
}

// In shared mode every change goes to disk at once, with the STATUS record.
void changed(idx_file_block* index, int slot) {
    if (!eng_shared_mode) {
        slots[slot].dirty = 1;
        return;
    }
    write_slot(slots[slot]);
    index->file.status.root_page = index->root;
    rec_write_header(&index->file);
}

}  // namespace

int32_t eng_exclusive_cache_slots = 2048;

bool idx_cache_holds_pages() { return !where.empty(); }

void idx_cache_init(int count) {
    slots.assign(static_cast<size_t>(count), idx_page_slot{});
    where.clear();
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
        return &slots[slot].page;
    }
    if (page < 1 || page >= index->file.records_in_file) {
        idx_damaged(index, page);
        return nullptr;
    }
    if (slot < 0) slot = take_slot();
    if (slot < 0) return nullptr;
    release(slots[slot]);
    rec_read_raw(&index->file, page, packed.data());
    if (latched()) return nullptr;
    idx_page_limits limits{index->key_length, index->file.records_in_file,
                           index->duplicates != 0, page == index->root};
    if (!idx_decode_page(packed.data(), limits, index->key_form, &slots[slot].page)) {
        idx_damaged(index, page);
        return nullptr;
    }
    assign(slot, index, page);
    touch(slot);
    return &slots[slot].page;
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
    std::memset(&slots[slot].page, 0, sizeof slots[slot].page);
    assign(slot, index, number);
    touch(slot);
    *page = number;
    return &slots[slot].page;
}

void idx_store_page(idx_file_block* index, int32_t page, const idx_page& content) {
    if (latched()) return;
    int slot = find_slot(index, page);
    if (slot < 0) slot = take_slot();
    if (slot < 0) return;
    const uint8_t dirty = slots[slot].owner == index && slots[slot].number == page ? slots[slot].dirty : 0;
    slots[slot].page = content;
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
    if (slot >= 0) release(slots[slot]);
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
    for (const auto& [key, slot] : where) {
        if (key.owner == index) mine.emplace_back(key.page, slot);
    }
    std::sort(mine.begin(), mine.end());
    for (const auto& [page, slot] : mine) {
        idx_page_slot& s = slots[static_cast<size_t>(slot)];
        if (s.dirty) write_slot(s);
        if (latched()) return;
        release(s);
    }
    index->file.status.root_page = index->root;
}

void idx_forget_pages(idx_file_block* index) {
    for (auto& slot : slots) {
        if (slot.owner == index) release(slot);
    }
    std::erase_if(freed, [index](const auto& entry) { return entry.first == index; });
}
