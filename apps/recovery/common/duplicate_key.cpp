#include "apps/recovery/common/duplicate_key.h"

#include <cstring>
#include <string>
#include <vector>

#include "apps/memo/memo_chain.h"
#include "engine/engine_state.h"

namespace {

// Removes the record's key from one index. An index without equal keys
// removes by key alone and tells whose key it was: when it belonged to
// another record (this one's key had been refused there), it goes back.
void remove_key(idx_file_block* index, int32_t record, char* key) {
    int32_t number = record;
    idx_delete_key(index, &number, key);
    if (eng_ok != 0 && index->duplicates == 0 && number != record) idx_add_key(index, number, key);
}

}  // namespace

void fix_delete_record_memos(fix_file_run& run, int32_t record) {
    const fld_table& table = rpt_field_tables[run.report_file];
    uint8_t* buffer = rpt_records[run.report_file];
    rec_get(run.temp_data.get(), record, buffer);
    for (int n = 0; n < table.field_count; ++n) {
        const fld_descriptor& field = table.fields[n];
        if (field.type != FLD_TYPE_MEMO) continue;
        const int32_t first = memo_field_value(field.value);
        if (first == 0) continue;
        for (int32_t block : memo_chain_blocks(run.temp_data.get(), first, fix_chain_bound(run.temp_data.get()))) {
            rec_delete(run.temp_data.get(), block);
            --run.counts.memo_copied;
        }
    }
}

void fix_remove_record(fix_file_run& run, int32_t record, int last_index) {
    const int rf = run.report_file;
    uint8_t* buffer = rpt_records[rf];
    if (fix_has_memo(&rpt_field_tables[rf])) {
        fix_delete_record_memos(run, record);  // leaves the record in the buffer
    } else {
        rec_get(run.temp_data.get(), record, buffer);
    }
    // The key texts come from the record as it was read, before its status
    // word changes with the deletion.
    std::vector<uint8_t> copy(buffer, buffer + rpt_record_lengths[rf]);
    rec_delete(run.temp_data.get(), record);
    std::memcpy(buffer, copy.data(), copy.size());
    for (int i = 1; i <= last_index && i <= FIX_INDEX_COUNT; ++i) {
        if (!run.index_open[i]) continue;
        char key[FIX_KEY_BUFFER];
        fix_key_text(key, rf, i);
        remove_key(run.temp_index[i].get(), record, key);
    }
    if (record >= 0) {
        if (run.removed.size() <= size_t(record)) run.removed.resize(size_t(record) + 1, false);
        run.removed[size_t(record)] = true;
    }
    --run.counts.copied;
    ++run.counts.deleted;
}

void fix_resolve_duplicate(fix_file_run& run, int index, const char* key) {
    if (index < 1 || index > FIX_INDEX_COUNT || !run.index_open[index] || !run.temp_open) return;
    idx_file_block* tree = run.temp_index[index].get();
    char text[FIX_KEY_BUFFER];
    std::strncpy(text, key, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    int32_t existing = 0;
    idx_find_key(tree, &existing, text);
    if (eng_ok == 0 || existing == 0) return;

    const int32_t fresh = run.temp_record;
    const int choice = fix_run_hooks.ask_duplicate != nullptr ? fix_run_hooks.ask_duplicate(run, index, key, existing)
                                                             : FIX_CHOICE_BOTH;
    switch (choice) {
    case FIX_CHOICE_NEW: {
        fix_remove_record(run, existing, FIX_INDEX_COUNT);
        rec_get(run.temp_data.get(), fresh, rpt_records[run.report_file]);
        fix_key_text(text, run.report_file, index);
        idx_add_key(tree, fresh, text);
        if (eng_ok == 0 && fix_run_hooks.refused_again != nullptr) fix_run_hooks.refused_again(run, index, text);
        break;
    }
    case FIX_CHOICE_EXISTING:
        fix_remove_record(run, fresh, FIX_INDEX_COUNT - 1);
        break;
    case FIX_CHOICE_NEITHER:
        fix_remove_record(run, existing, FIX_INDEX_COUNT);
        fix_remove_record(run, fresh, FIX_INDEX_COUNT - 1);
        break;
    default:  // both stay; the new record has no key in this index
        break;
    }
}
