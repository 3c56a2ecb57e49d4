/*
 * Walks the report levels record by record, keeping one record read ahead of the one being
 * printed. rpt_level_first finds a level's first record and rpt_level_next moves on; both filter
 * through match_selected, store the outcome with settle and then restart the child levels, whose
 * key prefix comes from the parent's record buffer. Record, key and record number are kept per
 * file in rpt_files and rpt_current, so two levels must not share a file. A level has to be
 * started by rpt_level_first before rpt_level_next is called on it.
 */
#include "apps/reports/common/level_walk.h"

#include <cstring>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/program_files.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"

// The middle column holds a file number, not a level number, and start_children compares it with
// the file just positioned. The links must not form a circle, or rpt_level_first would call itself
// without end.
rpt_link rpt_link_table[RPT_LEVEL_COUNT + 1] = {
    {0, 0, 0},
    {RPT_PATIENT, 0, 1},
    {RPT_PAYMENT, RPT_PATIENT, 1},
    {RPT_FAMILY, 0, 1},
    {RPT_DOCTOR, 0, 1},
};
uint8_t rpt_level_direction[RPT_LEVEL_COUNT + 1] = {RPT_ASCENDING, RPT_ASCENDING, RPT_ASCENDING,
                                                    RPT_ASCENDING, RPT_ASCENDING};

rpt_level_state rpt_levels[RPT_LEVEL_COUNT + 1];
int32_t rpt_selected_total = 0;
int32_t rpt_tested_total = 0;
bool (*rpt_select_hook)(int level) = nullptr;
void (*rpt_abort_hook)() = nullptr;

namespace {

constexpr unsigned char HIGHEST_CHARACTER = 255;

bool begins_with(const char* key, const char* prefix) {
    // An empty prefix matches every key.
    return std::strncmp(key, prefix, std::strlen(prefix)) == 0;
}

bool valid_level(int level) { return level >= 1 && level <= RPT_LEVEL_COUNT; }

// Reads the record the last step found (when it found one), then steps on
// while the key matches but the record is not selected. True when the
// level stands on a matching, selected record.
bool match_selected(int level, idx_file_block* index, const char* prefix) {
    const int file = rpt_link_table[level].file;
    rpt_file_state& state = rpt_files[file];
    // The record is read before its key is checked, so a step beyond the group leaves another
    // group's record in the buffer until settle clears it.
    if (eng_ok) rpt_read_at_position(static_cast<int16_t>(file));
    bool matched = eng_ok && rpt_key_matches(level, prefix, state.key);
    while (matched) {
        if (rpt_select(level)) break;
        rpt_abort_check();
        rpt_step_key(index, &rpt_current[file], state.key, level);
        if (eng_ok) rpt_read_at_position(static_cast<int16_t>(file));
        matched = eng_ok && rpt_key_matches(level, prefix, state.key);
    }
    return matched;
}

void start_children(int file) {
    // The parent's buffer must already hold the record to print under, since each child takes its
    // prefix from it. With the table above, starting level 1 starts level 2, which has no
    // children.
    for (int child = 1; child <= RPT_LEVEL_COUNT; ++child) {
        if (rpt_link_table[child].parent == file) rpt_level_first(child);
    }
}

void copy_key(char* to, const char* from) {
    std::strncpy(to, from, RPT_KEY_BUFFER - 1);
    to[RPT_KEY_BUFFER - 1] = '\0';
}

// Ends a positioning: present as matched (a cleared record when nothing
// matched), and the position just reached becomes the look-ahead.
void settle(int level, bool matched) {
    const int file = rpt_link_table[level].file;
    rpt_file_state& state = rpt_files[file];
    rpt_levels[level].present = matched;
    if (!matched) rpt_clear_record(file);
    state.lookahead_record = rpt_current[file];
    copy_key(state.lookahead_key, state.key);
    std::memcpy(state.lookahead.data(), state.record, state.lookahead.size());
}

}  // namespace

bool rpt_select(int level) {
    const bool passed = rpt_select_hook == nullptr || rpt_select_hook(level);
    // The level's own counts return to 0 with each rpt_level_first, so a child level counts per
    // parent record; the totals are not reset there.
    ++rpt_levels[level].tested;
    ++rpt_tested_total;
    if (passed) {
        ++rpt_levels[level].selected;
        ++rpt_selected_total;
    }
    return passed;
}

void rpt_abort_check() {
    if (rpt_abort_hook != nullptr) rpt_abort_hook();
}

idx_file_block* rpt_level_index(int level) {
    if (!valid_level(level)) return nullptr;
    const rpt_link& link = rpt_link_table[level];
    // An index number above the ordinary ones means the sort index, which is kept apart in the
    // file's state.
    if (link.index > RPT_INDEX_COUNT) {
        rpt_file_state& state = rpt_files[link.file];
        return state.sort_open ? state.sort.get() : nullptr;
    }
    return rpt_index_block(link.file, link.index);
}

char* rpt_link_prefix(char* key, int level) {
    key[0] = '\0';
    if (!valid_level(level) || rpt_link_table[level].parent == 0) return key;
    rpt_key_text(key, rpt_link_table[level].parent, 1);
    // A parent key of 40 characters gives its first 32 as the prefix; a shorter key is used whole.
    if (std::strlen(key) > size_t(RPT_LINK_PREFIX_LENGTH)) key[RPT_LINK_PREFIX_LENGTH] = '\0';
    return key;
}

bool rpt_key_matches(int level, const char* prefix, const char* key) {
    if (rpt_link_table[level].parent == 0) return true;
    return begins_with(key, prefix);
}

// Searches for the prefix with the highest character added, which lands just behind the group, and
// steps back once. With keys AB1, AB2 and AC1 and the prefix AB, the search lands on AC1 and the
// step back gives AB2.
void rpt_last_key_with_prefix(idx_file_block* index, int32_t* record, char* key) {
    char prefix[RPT_KEY_BUFFER];
    copy_key(prefix, key);
    // With no prefix the wanted key is the last of the whole index, which a backward step from the
    // reset position gives.
    if (prefix[0] == '\0') {
        idx_reset_position(index);
        idx_prev_key(index, record, key);
        return;
    }
    size_t n = std::strlen(key);
    // A prefix that fills the buffer is searched for as it is; the loop below then runs forward to
    // the end of the group.
    if (n + 1 < size_t(RPT_KEY_BUFFER)) {
        key[n] = static_cast<char>(HIGHEST_CHARACTER);
        key[n + 1] = '\0';
    }
    idx_search_key(index, record, key);
    if (eng_ok && begins_with(key, prefix)) {
        while (eng_ok && begins_with(key, prefix)) idx_next_key(index, record, key);
        idx_prev_key(index, record, key);
    } else {
        idx_prev_key(index, record, key);
        // The key before may belong to a lower group, so it counts as found only when it carries
        // the prefix.
        eng_ok = eng_ok && begins_with(key, prefix);
    }
}

void rpt_first_key(idx_file_block* index, int32_t* record, char* key, int level) {
    if (rpt_level_direction[level] == RPT_DESCENDING) {
        rpt_last_key_with_prefix(index, record, key);
    } else {
        // The search may land on a key of a later group when the prefix has none; match_selected
        // tests for that.
        idx_search_key(index, record, key);
    }
}

void rpt_step_key(idx_file_block* index, int32_t* record, char* key, int level) {
    if (rpt_level_direction[level] == RPT_DESCENDING) {
        idx_prev_key(index, record, key);
    } else {
        idx_next_key(index, record, key);
    }
}

void rpt_level_first(int level) {
    if (!valid_level(level)) return;
    rpt_abort_check();
    rpt_level_state& flags = rpt_levels[level];
    flags.selected = 0;
    flags.tested = 0;
    flags.present = false;
    const int file = rpt_link_table[level].file;
    rpt_file_state& state = rpt_files[file];
    idx_file_block* index = rpt_level_index(level);

    rpt_link_prefix(state.key, level);
    char prefix[RPT_KEY_BUFFER];
    // state.key goes in as the prefix and comes back as the key found, so the prefix is kept apart
    // for the match tests.
    copy_key(prefix, state.key);
    bool matched = false;
    if (index != nullptr) {
        rpt_first_key(index, &rpt_current[file], state.key, level);
        matched = match_selected(level, index, prefix);
    }
    settle(level, matched);
    start_children(file);
    flags.had = flags.present;
}

// With records A and B, rpt_level_first leaves A both current and ahead. The first call here keeps
// A current and reads B ahead; the second makes B current and finds nothing more, so present turns
// false while B is still to be printed.
void rpt_level_next(int level) {
    if (!valid_level(level)) return;
    rpt_abort_check();
    rpt_level_state& flags = rpt_levels[level];
    const bool ahead = flags.present;
    flags.had = true;
    flags.present = false;
    const int file = rpt_link_table[level].file;
    rpt_file_state& state = rpt_files[file];
    idx_file_block* index = rpt_level_index(level);

    const int32_t kept_record = state.lookahead_record;
    char kept_key[RPT_KEY_BUFFER];
    copy_key(kept_key, state.lookahead_key);
    // settle overwrites the look-ahead with the new record, so the old one is saved here to become
    // current at the end.
    state.spare = state.lookahead;

    // Past the last record the index has no position: a step from there
    // would start the index over.
    bool matched = false;
    if (index != nullptr && ahead) {
        rpt_step_key(index, &rpt_current[file], state.key, level);
        char prefix[RPT_KEY_BUFFER];
        rpt_link_prefix(prefix, level);
        matched = match_selected(level, index, prefix);
    }
    settle(level, matched);

    // Number, key and record are put back together and before the children start, so that their
    // prefixes come from the record now current and not from the one read ahead.
    rpt_current[file] = kept_record;
    copy_key(state.key, kept_key);
    std::memcpy(state.record, state.spare.data(), state.spare.size());
    start_children(file);
}
