#include "engine/btree_insert_delete.h"

#include <cstring>

#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "engine/page_cache.h"

namespace {

bool latched() { return eng_error_latched != 0; }

struct add_state {
    idx_file_block* index;
    int32_t record;
    const char* key;
    bool pass_up;
    idx_item up;
};

struct delete_state {
    idx_file_block* index;
    int32_t* record;
    const char* key;
    bool underflow;
};

// A page met `depth` levels below the root; a walk deeper than the path
// means the pages form a cycle (index damaged).
idx_page* fetch_at_depth(idx_file_block* index, int32_t page, int depth) {
    if (depth >= ENG_PATH_DEPTH) {
        idx_damaged(index, page);
        return nullptr;
    }
    return idx_get_page(index, page);
}

// Inserts the passed-up item after item `after` of the page; a full page is
// split 18/18 and its middle item passed up in turn.
void insert_item(add_state& st, int32_t page, int after) {
    idx_page* p = idx_get_page(st.index, page);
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
    idx_store_page(st.index, page, left);
}

void add_walk(add_state& st, int32_t page, int depth) {
    if (page == 0) {
        st.pass_up = true;
        st.up = idx_item{st.record, 0, {}};
        std::memcpy(st.up.key, st.key, std::strlen(st.key) + 1);
        return;
    }
    idx_page* p = fetch_at_depth(st.index, page, depth);
    if (p == nullptr) return;
    int found = 0;
    int less = 0;
    if (idx_search_page(*p, st.key, st.record, st.index->duplicates != 0, &found, &less)) {
        eng_ok = 0;
        st.pass_up = false;
        return;
    }
    add_walk(st, p->items[less].child, depth + 1);
    if (!latched() && st.pass_up) insert_item(st, page, less);
}

// Checks that a repair meets the shapes a sound tree gives it.
bool repair_shape_ok(const idx_page& child, const idx_page& neighbour) {
    return child.count == ENG_ORDER - 1 && neighbour.count >= ENG_ORDER &&
           child.leaf() == neighbour.leaf();
}

// Child `at` of the parent holds 17 items: borrow from a neighbour or merge
// with it.
void repair(delete_state& st, int32_t parent_page, int at) {
    idx_page* pp = idx_get_page(st.index, parent_page);
    if (pp == nullptr) return;
    idx_page parent = *pp;
    const int32_t child_page = parent.items[at].child;
    idx_page* cp = idx_get_page(st.index, child_page);
    if (cp == nullptr) return;
    idx_page child = *cp;
    if (parent.count == 0) {
        idx_damaged(st.index, parent_page);
        return;
    }
    const bool right_side = at < parent.count;
    const int32_t neighbour_page = parent.items[right_side ? at + 1 : at - 1].child;
    idx_page* np = idx_get_page(st.index, neighbour_page);
    if (np == nullptr) return;
    idx_page neighbour = *np;
    if (!repair_shape_ok(child, neighbour)) {
        idx_damaged(st.index, child_page);
        return;
    }
    const size_t item = sizeof(idx_item);
    if (right_side) {
        const int k = (neighbour.count - (ENG_ORDER - 1)) / 2;
        child.items[ENG_ORDER] = parent.items[at + 1];
        child.items[ENG_ORDER].child = neighbour.leftmost();
        if (k > 0) {
            std::memcpy(&child.items[ENG_ORDER + 1], &neighbour.items[1], item * (k - 1));
            parent.items[at + 1] = neighbour.items[k];
            parent.items[at + 1].child = neighbour_page;
            neighbour.items[0].child = neighbour.items[k].child;
            std::memmove(&neighbour.items[1], &neighbour.items[k + 1],
                         item * static_cast<size_t>(neighbour.count - k));
            neighbour.count = static_cast<uint8_t>(neighbour.count - k);
            child.count = static_cast<uint8_t>(ENG_ORDER - 1 + k);
            st.underflow = false;
            idx_store_page(st.index, neighbour_page, neighbour);
        } else {
            std::memcpy(&child.items[ENG_ORDER + 1], &neighbour.items[1],
                        item * neighbour.count);
            child.count = static_cast<uint8_t>(ENG_ORDER + neighbour.count);
            std::memmove(&parent.items[at + 1], &parent.items[at + 2],
                         item * static_cast<size_t>(parent.count - at - 1));
            --parent.count;
            idx_free_page(st.index, neighbour_page);
            st.underflow = parent.count < ENG_ORDER;
        }
        idx_store_page(st.index, child_page, child);
    } else {
        const int n = neighbour.count + 1;
        const int k = (n - ENG_ORDER) / 2;
        if (k > 0) {
            std::memmove(&child.items[1 + k], &child.items[1], item * child.count);
            child.items[k] = parent.items[at];
            child.items[k].child = child.leftmost();
            std::memcpy(&child.items[1], &neighbour.items[n - k + 1], item * (k - 1));
            child.items[0].child = neighbour.items[n - k].child;
            parent.items[at] = neighbour.items[n - k];
            parent.items[at].child = child_page;
            neighbour.count = static_cast<uint8_t>(n - k - 1);
            child.count = static_cast<uint8_t>(ENG_ORDER - 1 + k);
            st.underflow = false;
            idx_store_page(st.index, child_page, child);
        } else {
            neighbour.items[n] = parent.items[at];
            neighbour.items[n].child = child.leftmost();
            std::memcpy(&neighbour.items[n + 1], &child.items[1], item * child.count);
            neighbour.count = static_cast<uint8_t>(n + child.count);
            --parent.count;
            idx_free_page(st.index, child_page);
            st.underflow = parent.count < ENG_ORDER;
        }
        idx_store_page(st.index, neighbour_page, neighbour);
    }
    idx_store_page(st.index, parent_page, parent);
}

// Replaces item `at` of page `holder` by the greatest key below it: walks
// from `page` always into the child of the last item down to a leaf.
void predecessor_walk(delete_state& st, int32_t holder, int at, int32_t page, int depth) {
    idx_page* p = fetch_at_depth(st.index, page, depth);
    if (p == nullptr) return;
    const int32_t child = p->items[p->count].child;
    if (child != 0) {
        predecessor_walk(st, holder, at, child, depth + 1);
        if (latched() || !st.underflow) return;
        p = idx_get_page(st.index, page);
        if (p != nullptr) repair(st, page, p->count);
        return;
    }
    if (p->count == 0) {
        idx_damaged(st.index, page);
        return;
    }
    idx_item last = p->items[p->count];
    --p->count;
    st.underflow = p->count < ENG_ORDER;
    idx_page_changed(st.index, page);
    idx_page* h = idx_get_page(st.index, holder);
    if (h == nullptr) return;
    last.child = h->items[at].child;
    h->items[at] = last;
    idx_page_changed(st.index, holder);
}

void delete_walk(delete_state& st, int32_t page, int depth) {
    if (page == 0) {
        eng_ok = 0;
        st.underflow = false;
        return;
    }
    idx_page* p = fetch_at_depth(st.index, page, depth);
    if (p == nullptr) return;
    int found = 0;
    int less = 0;
    if (!idx_search_page(*p, st.key, *st.record, st.index->duplicates != 0, &found, &less)) {
        delete_walk(st, p->items[less].child, depth + 1);
        if (!latched() && st.underflow) repair(st, page, less);
        return;
    }
    *st.record = p->items[found].record;
    if (p->leaf()) {
        std::memmove(&p->items[found], &p->items[found + 1],
                     sizeof(idx_item) * static_cast<size_t>(p->count - found));
        --p->count;
        st.underflow = p->count < ENG_ORDER;
        idx_page_changed(st.index, page);
        return;
    }
    predecessor_walk(st, page, found, p->items[found - 1].child, depth + 1);
    if (!latched() && st.underflow) repair(st, page, found - 1);
}

}  // namespace

void idx_add_step(idx_file_block* index, int32_t record, const char* key) {
    add_state st{index, record, key, false, {}};
    eng_ok = 1;
    add_walk(st, index->root, 0);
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
    index->path_depth = 0;
}

void idx_delete_step(idx_file_block* index, int32_t* record, const char* key) {
    delete_state st{index, record, key, false};
    eng_ok = 1;
    delete_walk(st, index->root, 0);
    if (!latched() && st.underflow) {
        idx_page* root = idx_get_page(index, index->root);
        if (root != nullptr && root->count == 0) {
            int32_t old_root = index->root;
            index->root = root->leftmost();
            idx_free_page(index, old_root);
        }
    }
    idx_release_freed(index);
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
