#include "engine/btree_insert_delete.h"

#include <cstring>
#include <vector>

#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "engine/journal.h"
#include "engine/page_cache.h"

namespace {

bool latched() { return eng_error_latched != 0; }

// A split page keeps its lower half; that content waits here until the
// page above names the new page, so that a station stopped in between
// leaves the upper half reachable once (the old copy beyond the new
// separator is ignored by the readers).
struct pending_page {
    int32_t number;
    idx_page content;
};

struct add_state {
    idx_file_block* index;
    int32_t record;
    const char* key;
    bool pass_up;
    idx_item up;
    std::vector<pending_page> pending;  // lowest level first
};

struct delete_state {
    idx_file_block* index;
    int32_t* record;
    const char* key;
    bool underflow;
    // The root lost its last item: the tree shrinks to this page (0: empty).
    bool collapse;
    int32_t new_root;
};

// A page met `depth` levels below the root; a walk deeper than the path
// means the pages form a cycle (index damaged).
idx_page* fetch_at_depth(idx_file_block* index, int32_t page, int depth,
                         const idx_bounds& bounds) {
    if (depth >= ENG_PATH_DEPTH) {
        idx_damaged(index, page);
        return nullptr;
    }
    return idx_get_page_within(index, page, bounds);
}

// Inserts the passed-up item after item `after` of the page; a full page is
// split 18/18 and its middle item passed up in turn. The new page is
// written at once, the old one's lower half after the page above.
void insert_item(add_state& st, int32_t page, int after, const idx_bounds& bounds) {
    idx_page* p = idx_get_page_within(st.index, page, bounds);
    if (p == nullptr) return;
    if (p->count < ENG_PAGE_ITEMS) {
        std::memmove(&p->items[after + 2], &p->items[after + 1],
                     sizeof(idx_item) * static_cast<size_t>(p->count - after));
        p->items[after + 1] = st.up;
        ++p->count;
        st.pass_up = false;
        idx_page_changed(st.index, page);
        return;
    }
    // The 37 items in order, the new one in its place; item 19 goes up.
    idx_item all[ENG_PAGE_ITEMS + 2];
    std::memcpy(&all[1], &p->items[1], sizeof(idx_item) * static_cast<size_t>(after));
    all[after + 1] = st.up;
    std::memcpy(&all[after + 2], &p->items[after + 1],
                sizeof(idx_item) * static_cast<size_t>(ENG_PAGE_ITEMS - after));
    idx_page left = *p;
    left.count = ENG_ORDER;
    std::memcpy(&left.items[1], &all[1], sizeof(idx_item) * ENG_ORDER);
    idx_page right{};
    right.count = ENG_ORDER;
    std::memcpy(&right.items[1], &all[ENG_ORDER + 2], sizeof(idx_item) * ENG_ORDER);
    idx_item middle = all[ENG_ORDER + 1];
    right.items[0].child = middle.child;
    int32_t q = 0;
    if (idx_new_page(st.index, &q) == nullptr) return;
    middle.child = q;
    st.up = middle;
    idx_store_page(st.index, q, right);
    st.pending.push_back({page, left});
}

void add_walk(add_state& st, int32_t page, int depth, const idx_bounds& bounds) {
    if (page == 0) {
        st.pass_up = true;
        st.up = idx_item{st.record, 0, {}};
        std::memcpy(st.up.key, st.key, std::strlen(st.key) + 1);
        return;
    }
    idx_page* p = fetch_at_depth(st.index, page, depth, bounds);
    if (p == nullptr) return;
    int found = 0;
    int less = 0;
    if (idx_search_page(*p, st.key, st.record, st.index->duplicates != 0, &found, &less)) {
        eng_ok = 0;
        st.pass_up = false;
        return;
    }
    add_walk(st, p->items[less].child, depth + 1, idx_child_bounds(*p, less, bounds));
    if (!latched() && st.pass_up) insert_item(st, page, less, bounds);
}

// Checks that a repair meets the shapes a tree gives it. A child may hold
// fewer than 17 items, and a neighbour fewer than 18, where a station was
// stopped before it repaired them.
bool repair_shape_ok(const idx_page& child, const idx_page& neighbour) {
    return child.count < ENG_ORDER && child.leaf() == neighbour.leaf();
}

// The parent (with its changes) goes to disk after the page that gained
// items and before the one that lost them; a root left without items is
// not written: the tree shrinks to its only child.
void store_parent(delete_state& st, int32_t parent_page, const idx_page& parent,
                  int32_t survivor) {
    if (parent.count == 0 && parent_page == st.index->root) {
        st.collapse = true;
        st.new_root = survivor;
        return;
    }
    idx_store_page(st.index, parent_page, parent);
}

// Child `at` of the parent holds fewer than 18 items (17 but after a
// station was stopped): borrow from a neighbour or merge with it.
void repair(delete_state& st, int32_t parent_page, int at, const idx_bounds& bounds) {
    idx_page* pp = idx_get_page_within(st.index, parent_page, bounds);
    if (pp == nullptr) return;
    idx_page parent = *pp;
    if (parent.count == 0 || at > parent.count) {
        idx_damaged(st.index, parent_page);
        return;
    }
    const int32_t child_page = parent.items[at].child;
    idx_page* cp = idx_get_page_within(st.index, child_page, idx_child_bounds(parent, at, bounds));
    if (cp == nullptr) return;
    idx_page child = *cp;
    const bool right_side = at < parent.count;
    const int side = right_side ? at + 1 : at - 1;
    const int32_t neighbour_page = parent.items[side].child;
    idx_page* np =
        idx_get_page_within(st.index, neighbour_page, idx_child_bounds(parent, side, bounds));
    if (np == nullptr) return;
    idx_page neighbour = *np;
    if (!repair_shape_ok(child, neighbour)) {
        idx_damaged(st.index, child_page);
        return;
    }
    const size_t item = sizeof(idx_item);
    const int c = child.count;
    const int m = neighbour.count;
    const int k = (m - c) / 2;  // items to borrow; none: merge
    if (right_side) {
        child.items[c + 1] = parent.items[at + 1];
        child.items[c + 1].child = neighbour.leftmost();
        if (k > 0) {
            std::memcpy(&child.items[c + 2], &neighbour.items[1], item * static_cast<size_t>(k - 1));
            parent.items[at + 1] = neighbour.items[k];
            parent.items[at + 1].child = neighbour_page;
            neighbour.items[0].child = neighbour.items[k].child;
            std::memmove(&neighbour.items[1], &neighbour.items[k + 1],
                         item * static_cast<size_t>(m - k));
            neighbour.count = static_cast<uint8_t>(m - k);
            child.count = static_cast<uint8_t>(c + k);
            st.underflow = false;
            idx_store_page(st.index, child_page, child);
            idx_store_page(st.index, parent_page, parent);
            idx_store_page(st.index, neighbour_page, neighbour);
        } else {
            std::memcpy(&child.items[c + 2], &neighbour.items[1], item * static_cast<size_t>(m));
            child.count = static_cast<uint8_t>(c + 1 + m);
            std::memmove(&parent.items[at + 1], &parent.items[at + 2],
                         item * static_cast<size_t>(parent.count - at - 1));
            --parent.count;
            st.underflow = parent.count < ENG_ORDER;
            idx_store_page(st.index, child_page, child);
            store_parent(st, parent_page, parent, child_page);
            idx_free_page(st.index, neighbour_page);
        }
        return;
    }
    const int n = m + 1;
    if (k > 0) {
        std::memmove(&child.items[1 + k], &child.items[1], item * static_cast<size_t>(c));
        child.items[k] = parent.items[at];
        child.items[k].child = child.leftmost();
        std::memcpy(&child.items[1], &neighbour.items[n - k + 1], item * static_cast<size_t>(k - 1));
        child.items[0].child = neighbour.items[n - k].child;
        parent.items[at] = neighbour.items[n - k];
        parent.items[at].child = child_page;
        neighbour.count = static_cast<uint8_t>(n - k - 1);
        child.count = static_cast<uint8_t>(c + k);
        st.underflow = false;
        idx_store_page(st.index, child_page, child);
        idx_store_page(st.index, parent_page, parent);
        idx_store_page(st.index, neighbour_page, neighbour);
    } else {
        neighbour.items[n] = parent.items[at];
        neighbour.items[n].child = child.leftmost();
        std::memcpy(&neighbour.items[n + 1], &child.items[1], item * static_cast<size_t>(c));
        neighbour.count = static_cast<uint8_t>(n + c);
        --parent.count;
        st.underflow = parent.count < ENG_ORDER;
        idx_store_page(st.index, neighbour_page, neighbour);
        store_parent(st, parent_page, parent, neighbour_page);
        idx_free_page(st.index, child_page);
    }
}

// Replaces item `at` of page `holder` by the greatest key below it: walks
// from `page` always into the child of the last item down to a leaf. The
// holder is written before the leaf gives the key up.
void predecessor_walk(delete_state& st, int32_t holder, int at, const idx_bounds& holder_bounds,
                      int32_t page, int depth, const idx_bounds& bounds) {
    idx_page* p = fetch_at_depth(st.index, page, depth, bounds);
    if (p == nullptr) return;
    const int32_t child = p->items[p->count].child;
    if (child != 0) {
        predecessor_walk(st, holder, at, holder_bounds, child, depth + 1,
                         idx_child_bounds(*p, p->count, bounds));
        if (latched() || !st.underflow) return;
        p = idx_get_page_within(st.index, page, bounds);
        if (p != nullptr) repair(st, page, p->count, bounds);
        return;
    }
    if (p->count == 0) {
        idx_damaged(st.index, page);
        return;
    }
    idx_page leaf = *p;
    idx_item last = leaf.items[leaf.count];
    --leaf.count;
    st.underflow = leaf.count < ENG_ORDER;
    idx_page* h = idx_get_page_within(st.index, holder, holder_bounds);
    if (h == nullptr) return;
    last.child = h->items[at].child;
    h->items[at] = last;
    idx_page_changed(st.index, holder);
    idx_store_page(st.index, page, leaf);
}

void delete_walk(delete_state& st, int32_t page, int depth, const idx_bounds& bounds) {
    if (page == 0) {
        eng_ok = 0;
        st.underflow = false;
        return;
    }
    idx_page* p = fetch_at_depth(st.index, page, depth, bounds);
    if (p == nullptr) return;
    int found = 0;
    int less = 0;
    if (!idx_search_page(*p, st.key, *st.record, st.index->duplicates != 0, &found, &less)) {
        delete_walk(st, p->items[less].child, depth + 1, idx_child_bounds(*p, less, bounds));
        if (!latched() && st.underflow) repair(st, page, less, bounds);
        return;
    }
    *st.record = p->items[found].record;
    if (p->leaf()) {
        std::memmove(&p->items[found], &p->items[found + 1],
                     sizeof(idx_item) * static_cast<size_t>(p->count - found));
        --p->count;
        st.underflow = p->count < ENG_ORDER;
        if (p->count == 0 && page == st.index->root) {
            st.collapse = true;  // the last key: the tree becomes empty
            st.new_root = 0;
            return;
        }
        idx_page_changed(st.index, page);
        return;
    }
    predecessor_walk(st, page, found, bounds, p->items[found - 1].child, depth + 1,
                     idx_child_bounds(*p, found - 1, bounds));
    if (!latched() && st.underflow) repair(st, page, found - 1, bounds);
}

}  // namespace

void idx_add_step(idx_file_block* index, int32_t record, const char* key) {
    add_state st{index, record, key, false, {}, {}};
    eng_ok = 1;
    add_walk(st, index->root, 0, idx_bounds{});
    if (!latched() && st.pass_up) {
        int32_t root = 0;
        idx_page* page = idx_new_page(index, &root);
        if (page != nullptr) {
            page->count = 1;
            page->items[0].child = index->root;
            page->items[1] = st.up;
            index->root = root;
            idx_page_changed(index, root);
        }
    }
    for (auto it = st.pending.rbegin(); it != st.pending.rend() && !latched(); ++it) {
        idx_store_page(index, it->number, it->content);
    }
    // Readers that walked the index meanwhile walk it again.
    if (eng_shared_mode && eng_ok && !latched()) jnl_count_change(&index->file);
    index->path_depth = 0;
}

void idx_delete_step(idx_file_block* index, int32_t* record, const char* key) {
    delete_state st{index, record, key, false, false, 0};
    eng_ok = 1;
    delete_walk(st, index->root, 0, idx_bounds{});
    if (!latched() && st.collapse) {
        // STATUS names the new root before the old one goes on the free chain.
        const int32_t old_root = index->root;
        index->root = st.new_root;
        if (eng_shared_mode) {
            index->file.status.root_page = index->root;
            rec_write_header(&index->file);
        }
        idx_free_page(index, old_root);
    }
    idx_release_freed(index);
    if (eng_shared_mode && eng_ok && !latched()) jnl_count_change(&index->file);
    index->path_depth = 0;
}

void idx_add_key(idx_file_block* index, int32_t record, char* key) {
    eng_run(eng_index_retries, [&] {
        idx_refresh(index);
        if (latched() || !idx_prepare_key(index, key)) return;
        idx_add_step(index, record, key);
    });
}

void idx_delete_key(idx_file_block* index, int32_t* record, char* key) {
    eng_run(eng_index_retries, [&] {
        idx_refresh(index);
        if (latched() || !idx_prepare_key(index, key)) return;
        idx_delete_step(index, record, key);
    });
}
