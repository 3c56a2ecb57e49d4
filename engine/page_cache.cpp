#include "engine/page_cache.h"

#include <algorithm>
#include <cstring>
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
};

std::vector<idx_page_slot> slots;
std::vector<int> lru;  // slot numbers, least recently used first
std::vector<uint8_t> packed(eng_page_record_size(ENG_MAX_KEY_LENGTH));
std::vector<std::pair<idx_file_block*, int32_t>> freed;

bool latched() { return eng_error_latched != 0; }

void touch(int slot) {
    auto at = std::find(lru.begin(), lru.end(), slot);
    std::rotate(at, at + 1, lru.end());
}

int find_slot(const idx_file_block* index, int32_t page) {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].owner == index && slots[i].number == page) return static_cast<int>(i);
    }
    return -1;
}

void write_slot(idx_page_slot& slot) {
    idx_file_block* owner = slot.owner;
    idx_encode_page(slot.page, owner->key_length, owner->key_form, packed.data());
    rec_write_raw(&owner->file, slot.number, packed.data());
    if (!latched()) slot.dirty = 0;
}

// The least recently used slot, emptied (written first when changed).
int take_slot() {
    if (slots.empty()) eng_init();
    int slot = lru.front();
    if (slots[slot].owner != nullptr && slots[slot].dirty) write_slot(slots[slot]);
    if (latched()) return -1;
    slots[slot].owner = nullptr;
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

bool idx_cache_holds_pages() {
    return std::any_of(slots.begin(), slots.end(), [](const idx_page_slot& s) { return s.owner != nullptr; });
}

void idx_cache_init(int count) {
    slots.assign(static_cast<size_t>(count), idx_page_slot{});
    lru.clear();
    for (int i = 0; i < count; ++i) lru.push_back(i);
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
    slots[slot].owner = nullptr;
    rec_read_raw(&index->file, page, packed.data());
    if (latched()) return nullptr;
    idx_page_limits limits{index->key_length, index->file.records_in_file,
                           index->duplicates != 0, page == index->root};
    if (!idx_decode_page(packed.data(), limits, index->key_form, &slots[slot].page)) {
        idx_damaged(index, page);
        return nullptr;
    }
    slots[slot].owner = index;
    slots[slot].number = page;
    slots[slot].dirty = 0;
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
    slots[slot].owner = index;
    slots[slot].number = number;
    slots[slot].dirty = 0;
    touch(slot);
    *page = number;
    return &slots[slot].page;
}

void idx_store_page(idx_file_block* index, int32_t page, const idx_page& content) {
    if (latched()) return;
    int slot = find_slot(index, page);
    if (slot < 0) slot = take_slot();
    if (slot < 0) return;
    slots[slot].page = content;
    slots[slot].owner = index;
    slots[slot].number = page;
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
    if (slot >= 0) {
        slots[slot].owner = nullptr;
        slots[slot].dirty = 0;
    }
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
    for (auto& slot : slots) {
        if (slot.owner != index) continue;
        if (slot.dirty) write_slot(slot);
        if (latched()) return;
        slot.owner = nullptr;
    }
    index->file.status.root_page = index->root;
}

void idx_forget_pages(idx_file_block* index) {
    for (auto& slot : slots) {
        if (slot.owner == index) {
            slot.owner = nullptr;
            slot.dirty = 0;
        }
    }
    std::erase_if(freed, [index](const auto& entry) { return entry.first == index; });
}
