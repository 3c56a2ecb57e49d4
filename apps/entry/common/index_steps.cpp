/*
 * Walks an index while keeping its position meaningful for the caller, since later steps start
 * from there. Both searches report through the global eng_ok, which each index call may change, so
 * its value is saved or tested before the next call.
 */
#include "apps/entry/common/index_steps.h"

#include <cstdio>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/index_file.h"

namespace {

bool begins_with(const char* key, const char* prefix) {
    return std::strncmp(key, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool dep_find_record(idx_file_block* index, const char* key, int32_t record) {
    char found[DEP_KEY_BUFFER];
    std::snprintf(found, sizeof found, "%s", key);
    int32_t number = 0;
    idx_search_key(index, &number, found);
    bool hit = false;
    // Several records can share a key, so the walk goes on until the record number matches too;
    // the first key without the prefix ends it.
    while (eng_ok && begins_with(found, key)) {
        if (number == record) {
            hit = true;
            break;
        }
        idx_next_key(index, &number, found);
    }
    eng_ok = hit ? 1 : 0;
    return hit;
}

dep_prefix_match dep_search_prefix(idx_file_block* index, const char* typed, int32_t* record) {
    char key[DEP_KEY_BUFFER];
    std::snprintf(key, sizeof key, "%s", typed);
    int32_t number = 0;
    idx_search_key(index, &number, key);
    const bool above_every_key = !eng_ok;
    const bool found = eng_ok && begins_with(key, typed);
    // An empty text matches every key and skips the test for a single match, so it gives "several"
    // even for one entry.
    if (found && typed[0] != '\0') {
        int32_t next = 0;
        char after[DEP_KEY_BUFFER] = {};
        idx_next_key(index, &next, after);
        const bool more = eng_ok && begins_with(after, typed);
        if (eng_ok) {
            idx_prev_key(index, &next, after);
        } else {
            // The step ran off the end, so the entry is searched for again by key and record.
            dep_find_record(index, key, number);
        }
        if (!more) {
            *record = number;
            return dep_prefix_match::one;
        }
    }
    if (above_every_key) {
        // Above every key: the list opens at the end.
        idx_reset_position(index);
        idx_prev_key(index, &number, key);
    }
    *record = number;
    return found ? dep_prefix_match::several : dep_prefix_match::none;
}
