#include "engine/index_file.h"

#include <cstring>

#include "engine/engine_state.h"
#include "engine/journal.h"
#include "engine/page_cache.h"
#include "platform/clock.h"
#include "platform/dos_file.h"

namespace {

bool latched() { return eng_error_latched != 0; }

// While a shared-mode read walks an index that another station may change
// under it, a page that fails its checks is suspect, not yet damage: the
// walk is made again, and only a failure that persists is reported.
bool suspect = false;
bool suspect_hit = false;
int32_t suspect_page = 0;
constexpr int DAMAGE_TRIES = 20;

int clamp_key_length(int key_length) {
    if (key_length > ENG_MAX_KEY_LENGTH) return ENG_MAX_KEY_LENGTH;
    if (key_length < 1) return 1;
    return key_length;
}

void copy_key(char* out, const char* key) {
    std::memcpy(out, key, std::strlen(key) + 1);
}

bool root_ok(const idx_file_block* index) {
    return index->root == 0 || (index->root >= 1 && index->root < index->file.records_in_file);
}

// Adds a path entry; false (index damaged) when the path is full: a tree of
// order 18 is never that deep, so the pages must form a cycle or a chain.
bool push(idx_file_block* index, int32_t page, int32_t item, const idx_bounds& bounds) {
    if (index->path_depth >= ENG_PATH_DEPTH) {
        idx_damaged(index, page);
        return false;
    }
    index->path[index->path_depth++] = {page, item, bounds};
    return true;
}

idx_path_entry& top(idx_file_block* index) { return index->path[index->path_depth - 1]; }

// One step down a walk: the page gets a path entry and is fetched, and the
// key is searched in it. Null when the walk cannot go on (error raised).
idx_page* enter(idx_file_block* index, int32_t page, const idx_bounds& bounds, const char* key,
                int32_t record, bool* hit, int* found, int* less) {
    if (!push(index, page, 0, bounds)) return nullptr;
    idx_page* p = idx_get_page_within(index, page, bounds);
    if (p != nullptr) *hit = idx_search_page(*p, key, record, index->duplicates != 0, found, less);
    return p;
}

// The page of the last path entry, fetched again.
idx_page* top_page(idx_file_block* index) {
    return idx_get_page_within(index, top(index).page, top(index).bounds);
}

// The top page again, with the entry's item brought back within the page
// should the page have lost items meanwhile.
idx_page* top_page_clamped(idx_file_block* index) {
    idx_page* p = top_page(index);
    if (p != nullptr && top(index).item > p->count) top(index).item = p->count;
    return p;
}

// The child page left of the top entry's item of p, and its key bounds.
void top_child(idx_file_block* index, const idx_page& p, int32_t* page, idx_bounds* bounds) {
    *page = p.items[top(index).item].child;
    *bounds = idx_child_bounds(p, top(index).item, top(index).bounds);
}

void give(idx_file_block* index, const idx_item& item, int32_t* record, char* key) {
    *record = item.record;
    copy_key(key, item.key);
    index->at = item;
}

// Walks down to the key (with data record number 0, so that with
// duplicates the walk ends left of all equal keys). Found: the record
// number and a path to the item. Not found: a path naming the greatest key
// less than the given one, or no position.
void locate(idx_file_block* index, int32_t* record, const char* key) {
    eng_ok = 0;
    index->path_depth = 0;
    int32_t page = index->root;
    idx_bounds bounds{};
    while (page != 0) {
        bool hit = false;
        int found = 0;
        int less = 0;
        idx_page* p = enter(index, page, bounds, key, 0, &hit, &found, &less);
        if (p == nullptr) return;
        if (hit) {
            *record = p->items[found].record;
            top(index).item = found;
            index->at = p->items[found];
            eng_ok = 1;
            return;
        }
        top(index).item = less;
        if (less >= 1) index->at = p->items[less];  // the deepest is the greatest below the key
        page = p->items[less].child;
        bounds = idx_child_bounds(*p, less, bounds);
    }
    while (index->path_depth > 1 && top(index).item == 0) --index->path_depth;
    if (index->path_depth == 1 && top(index).item == 0) index->path_depth = 0;
}

// Shared mode, with a position: the key after (before) the item the
// position stands on, found from the root. The answer is the nearest item
// beyond it on the deepest page that has one; the path ends on that page.
void neighbour_step(idx_file_block* index, bool forward, int32_t* record, char* key) {
    const idx_item at = index->at;
    index->path_depth = 0;
    eng_ok = 0;
    int32_t page = index->root;
    idx_bounds bounds{};
    int depth = 0;
    int item = 0;
    idx_item answer{};
    while (page != 0) {
        bool hit = false;
        int found = 0;
        int less = 0;
        idx_page* p = enter(index, page, bounds, at.key, at.record, &hit, &found, &less);
        if (p == nullptr) return;
        // Items at or below the position (forward), or below it (backward).
        const int r = forward ? (hit ? found : less) : (hit ? found - 1 : less);
        top(index).item = r;
        if (forward ? r < p->count : r >= 1) {
            depth = index->path_depth;
            item = forward ? r + 1 : r;
            answer = p->items[item];
        }
        page = p->items[r].child;
        bounds = idx_child_bounds(*p, r, bounds);
    }
    index->path_depth = depth;
    if (depth == 0) return;
    top(index).item = item;
    give(index, answer, record, key);
    eng_ok = 1;
}

void next_step(idx_file_block* index, int32_t* record, char* key) {
    int32_t page = index->root;
    idx_bounds bounds{};
    if (index->path_depth > 0) {
        idx_page* p = top_page_clamped(index);
        if (p == nullptr) return;
        top_child(index, *p, &page, &bounds);
    }
    while (page != 0) {
        if (!push(index, page, 0, bounds)) return;
        idx_page* p = idx_get_page_within(index, page, bounds);
        if (p == nullptr) return;
        page = p->leftmost();
        bounds = idx_child_bounds(*p, 0, bounds);
    }
    if (index->path_depth != 0) {
        idx_page* p = top_page(index);
        if (p == nullptr) return;
        while (index->path_depth > 1 && top(index).item >= p->count) {
            --index->path_depth;
            p = top_page(index);
            if (p == nullptr) return;
        }
        if (top(index).item >= p->count) {
            index->path_depth = 0;
        } else {
            ++top(index).item;
            give(index, p->items[top(index).item], record, key);
        }
    }
    eng_ok = index->path_depth != 0;
}

void prev_step(idx_file_block* index, int32_t* record, char* key) {
    int32_t page = index->root;
    idx_bounds bounds{};
    if (index->path_depth > 0) {
        idx_page* p = top_page_clamped(index);
        if (p == nullptr) return;
        if (top(index).item < 1) {
            index->path_depth = 0;
            eng_ok = 0;
            return;
        }
        --top(index).item;
        top_child(index, *p, &page, &bounds);
    }
    while (page != 0) {
        idx_page* p = idx_get_page_within(index, page, bounds);
        if (p == nullptr) return;
        if (!push(index, page, p->count, bounds)) return;
        page = p->items[p->count].child;
        bounds = idx_child_bounds(*p, p->count, bounds);
    }
    while (index->path_depth > 1 && top(index).item == 0) --index->path_depth;
    if (index->path_depth != 0) {
        if (top(index).item == 0) {
            index->path_depth = 0;
        } else {
            idx_page* p = top_page(index);
            if (p == nullptr) return;
            if (top(index).item > p->count) {
                index->path_depth = 0;
            } else {
                give(index, p->items[top(index).item], record, key);
            }
        }
    }
    eng_ok = index->path_depth != 0;
}

// Public index operation with the index retry count.
template <class Step>
void index_operation(idx_file_block* index, char* key, Step&& step) {
    eng_run(eng_index_retries, [&] {
        idx_refresh(index);
        if (latched() || (key != nullptr && !idx_prepare_key(index, key))) return;
        step();
    });
}

// A lock conflict in shared mode, not logged: the operation is tried again
// (with the pause and the count of the retry check).
void try_again() {
    eng_error = ENG_E_READ;
    eng_error_latched = ENG_E_READ;
}

// An index operation that only reads. In shared mode another station may
// change the index between two page reads of the walk (it holds the STATUS
// lock meanwhile and counts the change in the journal before it lets go):
// so the walk is made from the STATUS re-read, and when the STATUS record
// is locked or changed afterwards, or the change count moved, or a page
// failed its checks, it is made again from the caller's state. A page that
// fails its checks on every one of DAMAGE_TRIES walks with nothing changed
// meanwhile (hot journals replayed before each) is damage.
template <class Step>
void read_operation(idx_file_block* index, char* key, Step&& step) {
    if (!eng_shared_mode) {
        index_operation(index, key, step);
        return;
    }
    if (eng_error_latched != 0) return;
    if (key != nullptr) idx_prepare_key(index, key);
    char given[ENG_SLOT_KEY_BYTES] = {};
    if (key != nullptr) copy_key(given, key);
    const idx_file_block saved = *index;
    int damaged_tries = 0;
    eng_run(eng_index_retries, [&] {
        *index = saved;
        if (key != nullptr) copy_key(key, given);
        idx_refresh(index);
        if (latched()) return;
        const uint64_t count = jnl_change_count(&index->file);
        const rec_status_image status = index->file.status;
        const int32_t records = index->file.records_in_file;
        suspect = true;
        suspect_hit = false;
        step();
        suspect = false;
        const bool damaged = suspect_hit;
        if (latched() && !damaged) return;
        if (damaged) eng_clear_error();
        rec_reload_header(&index->file);  // refused while a station changes it: tried again
        if (latched()) return;
        const rec_status_image& now = index->file.status;
        const bool changed = jnl_change_count(&index->file) != count ||
                             index->file.records_in_file != records ||
                             now.root_page != status.root_page ||
                             now.first_free != status.first_free ||
                             now.number_free != status.number_free;
        if (!changed && !damaged) return;
        if (!changed && ++damaged_tries >= DAMAGE_TRIES) {
            idx_damaged(index, suspect_page);
            return;
        }
        if (!changed) {
            jnl_replay_hot(&index->file);
            clock_wait_other_ms(1);
        }
        try_again();
    });
}

// The programs lock an index file only on its STATUS record (the STATUS
// lock around each key change), never a page: page reads and writes can
// meet no lock and skip the probe. STATUS reads and writes keep it, so
// that another station's STATUS lock still refuses them.
void pages_unlocked(idx_file_block* index) {
    if (eng_ok && !latched() && index->file.handle >= 0) {
        dos_unlocked_range(index->file.handle, index->file.record_length, ENG_MAX_FILE_BYTES);
    }
}

}  // namespace

void idx_damaged(idx_file_block* index, int32_t page) {
    index->path_depth = 0;
    if (suspect) {  // a shared-mode read: made again before it counts as damage
        suspect_hit = true;
        suspect_page = page;
        eng_error = ENG_E_INDEX_DAMAGED;
        eng_error_latched = ENG_E_INDEX_DAMAGED;
        return;
    }
    eng_error = ENG_E_INDEX_DAMAGED;
    eng_check_error(&index->file, page);
}

void idx_refresh(idx_file_block* index) {
    if (!eng_shared_mode || latched()) return;
    rec_reload_header(&index->file);
    if (latched()) return;
    index->root = index->file.status.root_page;
    if (!root_ok(index)) idx_damaged(index, index->root);
}

bool idx_prepare_key(idx_file_block* index, char* key) {
    idx_cut_key(key, index->key_length);
    return true;
}

void idx_make(idx_file_block* index, const char* name, int key_length, uint8_t duplicates) {
    eng_run(eng_data_retries, [&] {
        idx_forget_pages(index);
        std::memset(index, 0, sizeof *index);
        int k = clamp_key_length(key_length);
        rec_make_step(&index->file, name, eng_page_record_size(k),
                      eng_profile_active->index_create_is_error);
        pages_unlocked(index);
        index->duplicates = duplicates != 0;
        index->key_length = static_cast<uint8_t>(k);
        index->key_form = eng_profile_active->key_form;
    });
}

void idx_open(idx_file_block* index, const char* name, int key_length, uint8_t duplicates) {
    eng_run(eng_data_retries, [&] {
        idx_forget_pages(index);
        std::memset(index, 0, sizeof *index);
        int k = clamp_key_length(key_length);
        index->duplicates = duplicates != 0;
        index->key_length = static_cast<uint8_t>(k);
        index->key_form = eng_profile_active->key_form;
        rec_open_step(&index->file, name, eng_page_record_size(k), ENG_E_INDEX_SIZE);
        if (!eng_ok || latched()) return;
        pages_unlocked(index);
        index->root = index->file.status.root_page;
        if (!root_ok(index)) idx_damaged(index, index->root);
    });
}

void idx_close(idx_file_block* index) {
    eng_run(eng_data_retries, [&] {
        idx_write_back(index);
        if (!latched()) rec_close_step(&index->file, false);
    });
}

void idx_flush(idx_file_block* index) {
    eng_run(eng_data_retries, [&] {
        idx_write_back(index);
        if (!latched()) rec_close_step(&index->file, true);
    });
}

void idx_erase(idx_file_block* index) {
    rec_file_block* file = &index->file;
    idx_close(index);
    if (eng_error_latched == 0) {
        dos_delete(file->file_name);
        jnl_erase(file->file_name);
    }
}

void idx_find_key(idx_file_block* index, int32_t* record, char* key) {
    read_operation(index, key, [&] {
        locate(index, record, key);
        if (eng_ok || latched() || !index->duplicates) return;
        char wanted[ENG_SLOT_KEY_BYTES];
        copy_key(wanted, key);
        next_step(index, record, key);
        eng_ok = eng_ok && std::strcmp(wanted, key) == 0;
    });
}

void idx_search_key(idx_file_block* index, int32_t* record, char* key) {
    read_operation(index, key, [&] {
        locate(index, record, key);
        if (!eng_ok && !latched()) next_step(index, record, key);
    });
}

void idx_next_key(idx_file_block* index, int32_t* record, char* key) {
    read_operation(index, nullptr, [&] {
        if (eng_shared_mode && index->path_depth > 0) {
            neighbour_step(index, true, record, key);
        } else {
            next_step(index, record, key);
        }
    });
}

void idx_prev_key(idx_file_block* index, int32_t* record, char* key) {
    read_operation(index, nullptr, [&] {
        if (eng_shared_mode && index->path_depth > 0) {
            neighbour_step(index, false, record, key);
        } else {
            prev_step(index, record, key);
        }
    });
}

void idx_reset_position(idx_file_block* index) { index->path_depth = 0; }
