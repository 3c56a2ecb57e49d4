#include "apps/recovery/common/recovery_run.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "apps/memo/memo_chain.h"
#include "apps/recovery/common/duplicate_key.h"
#include "base/strings.h"
#include "engine/engine_state.h"
#include "platform/dos_file.h"
#include "platform/dos_replace.h"

const fix_set fix_patient_set = {"PATIENT", 4, {0, RPT_PATIENT, RPT_PAYMENT, RPT_FAMILY, RPT_DOCTOR},
                                 {0, 1, 1, 0, 0}};
const fix_set fix_doctor_set = {"DR", 1, {0, RPT_DOCTOR, 0, 0, 0}, {0, 1, 0, 0, 0}};
const fix_set fix_family_set = {"KINREC", 1, {0, RPT_FAMILY, 0, 0, 0}, {0, 1, 0, 0, 0}};

fix_hooks fix_run_hooks;
fix_file_run* fix_current = nullptr;
uint16_t fix_replace_error = 0;
fix_counters fix_last_counts;

// --- Names -------------------------------------------------------------------------

bool fix_path_of(char* out, const char* directory, const char* name) {
    char dir[FIX_PATH_BUFFER];
    if (std::strlen(directory) >= sizeof dir) return false;
    str_remove_blanks(dir, directory);
    size_t a = std::strlen(dir);
    const bool slash = a > 0 && dir[a - 1] != '\\';
    const size_t b = std::strlen(name);
    if (a + (slash ? 1 : 0) + b + 1 > size_t(FIX_PATH_BUFFER)) return false;
    std::memcpy(out, dir, a);
    if (slash) out[a++] = '\\';
    std::memcpy(out + a, name, b + 1);
    return true;
}

bool fix_temp_name(char* out, const char* directory, int file, int index) {
    if (file < 1 || file > FIX_FILE_COUNT || index < 0 || index > FIX_INDEX_COUNT) return false;
    char name[sizeof FIX_TEMP_TEMPLATE];
    std::memcpy(name, FIX_TEMP_TEMPLATE, sizeof name);
    name[FIX_TEMP_FILE_LETTER] = static_cast<char>('A' + file - 1);
    if (index > 0) name[FIX_TEMP_INDEX_LETTER] = static_cast<char>('A' + index - 1);
    return fix_path_of(out, directory, name);
}

// --- Building blocks ---------------------------------------------------------------

char* fix_key_text(char* key, int report_file, int index) {
    rpt_index_key_text(key, report_file, index);
    const int length = rpt_indexes[report_file][index].key_length;
    if (length > 0 && length < FIX_KEY_BUFFER && std::strlen(key) > size_t(length)) key[length] = '\0';
    return key;
}

bool fix_has_memo(const fld_table* table) {
    for (int n = 0; n < table->field_count; ++n) {
        if (table->fields[n].type == FLD_TYPE_MEMO) return true;
    }
    return false;
}

void fix_progress_bar(char* out, int32_t record, int32_t records) {
    int filled = 0;
    if (records > 0 && record > 0) {
        const double share = static_cast<double>(record) / static_cast<double>(records);
        filled = static_cast<int>(std::lround(share * FIX_BAR_WIDTH));
        if (filled > FIX_BAR_WIDTH) filled = FIX_BAR_WIDTH;
    }
    for (int c = 0; c < FIX_BAR_WIDTH; ++c) {
        out[c] = static_cast<char>(c < filled ? FIX_BAR_FILLED : FIX_BAR_BACKGROUND);
    }
    out[FIX_BAR_WIDTH] = '\0';
}

namespace {

// text padded with blanks to width (never cut).
void append_padded(char* out, const char* text, size_t width) {
    std::strcat(out, text);
    for (size_t n = std::strlen(text); n < width; ++n) std::strcat(out, " ");
}

}  // namespace

void fix_status_text(char* out, const fix_counters& counts) {
    char part[48];
    out[0] = '\0';
    std::snprintf(part, sizeof part, "Copied %ld,", static_cast<long>(counts.copied));
    append_padded(out, part, 15);
    const long purged = static_cast<long>(counts.to_read) - counts.memo_counted - counts.copied - counts.deleted;
    std::snprintf(part, sizeof part, "Purged %ld,", purged);
    append_padded(out, part, 14);
    std::snprintf(part, sizeof part, "Deleted %ld duplicates.", static_cast<long>(counts.deleted));
    append_padded(out, part, 26);
}

size_t fix_chain_bound(rec_file_block* block) {
    const int32_t records = rec_file_length(block);
    return records > 1 ? static_cast<size_t>(records - 1) : 0;
}

// --- The run -----------------------------------------------------------------------

namespace {

int32_t status_word(const uint8_t* record) {
    uint32_t v = uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 |
                 uint32_t(record[3]) << 24;
    return static_cast<int32_t>(v);
}

// Copies the chains of the record in the buffer from the old file into the
// temporary one, in the old order of slices, each block placed just before
// the record; the memo fields get the new first blocks.
void copy_memo_chains(fix_file_run& run) {
    const fld_table& table = rpt_field_tables[run.report_file];
    uint8_t* record = rpt_records[run.report_file];
    const int length = table.record_length;
    std::vector<uint8_t> saved(record, record + length);
    std::vector<uint8_t> block(static_cast<size_t>(length), 0);
    for (int n = 0; n < table.field_count; ++n) {
        const fld_descriptor& field = table.fields[n];
        if (field.type != FLD_TYPE_MEMO) continue;
        const int offset = static_cast<int>(reinterpret_cast<uint8_t*>(field.value) - record);
        const int32_t first = memo_field_value(reinterpret_cast<char*>(saved.data() + offset));
        if (first == 0) continue;
        // The walk is bounded: a damaged chain is copied up to where it breaks.
        const std::vector<int32_t> chain = memo_chain_blocks(run.old_data.get(), first, fix_chain_bound(run.old_data.get()));
        int32_t new_first = 0;
        int32_t reserved = 0;
        if (!chain.empty()) {
            rec_add(run.temp_data.get(), &reserved, block.data());
            new_first = reserved;
        }
        for (size_t b = 0; b < chain.size(); ++b) {
            rec_get(run.old_data.get(), chain[b], block.data());
            int32_t next = 0;
            if (b + 1 < chain.size()) rec_add(run.temp_data.get(), &next, block.data());
            const int at = length - 4;
            const uint32_t u = static_cast<uint32_t>(next);
            for (int k = 0; k < 4; ++k) block[static_cast<size_t>(at + k)] = static_cast<uint8_t>(u >> (8 * k));
            rec_put(run.temp_data.get(), reserved, block.data());
            ++run.counts.memo_copied;
            reserved = next;
        }
        memo_set_field_value(reinterpret_cast<char*>(saved.data() + offset), new_first);
    }
    std::memcpy(record, saved.data(), static_cast<size_t>(length));
}

// Closes and deletes every temporary file of the run.
void drop_temporaries(fix_file_run& run, const char* directory) {
    char name[FIX_PATH_BUFFER];
    for (int i = 1; i <= FIX_INDEX_COUNT; ++i) {
        if (!run.index_open[i]) continue;
        idx_close(run.temp_index[i].get());
        run.index_open[i] = false;
        if (fix_temp_name(name, directory, run.file, i)) dos_delete(name);
    }
    if (run.temp_open) {
        rec_close_file(run.temp_data.get());
        run.temp_open = false;
        if (fix_temp_name(name, directory, run.file, 0)) dos_delete(name);
    }
}

void close_old(fix_file_run& run) {
    if (!run.old_open) return;
    rec_close_file(run.old_data.get());
    run.old_open = false;
}

bool replace(const char* directory, int file, int index, const char* old_name) {
    char temp[FIX_PATH_BUFFER];
    char target[FIX_PATH_BUFFER];
    if (!fix_temp_name(temp, directory, file, index) || !fix_path_of(target, directory, old_name)) {
        fix_replace_error = DOS_ENOFILE;
        return false;
    }
    fix_replace_error = dos_replace_file(temp, target);
    return fix_replace_error == 0;
}

}  // namespace

fix_outcome fix_repair_file(const fix_set& set, int file, const char* directory, bool purge) {
    if (file < 1 || file > set.file_count || set.report_file[file] == 0) return fix_outcome::not_opened;
    fix_file_run run;
    run.file = file;
    run.report_file = set.report_file[file];
    run.purge = purge;
    const int rf = run.report_file;
    const int length = rpt_record_lengths[rf];
    char name[FIX_PATH_BUFFER];

    if (!fix_path_of(name, directory, rpt_file_names[rf][0])) return fix_outcome::not_opened;
    run.old_data = std::make_unique<rec_file_block>();
    rec_open_file(run.old_data.get(), name, length);
    if (eng_ok == 0) return fix_outcome::not_opened;
    run.old_open = true;

    for (int i = 1; i <= FIX_INDEX_COUNT; ++i) {
        const rpt_index_def& index_def = rpt_indexes[rf][i];
        if (index_def.key_length == 0) continue;
        run.temp_index[i] = std::make_unique<idx_file_block>();
        if (!fix_temp_name(name, directory, file, i)) {
            drop_temporaries(run, directory);
            close_old(run);
            return fix_outcome::open_failed;
        }
        idx_make(run.temp_index[i].get(), name, index_def.key_length, index_def.duplicates);
        if (eng_ok == 0) {
            drop_temporaries(run, directory);
            close_old(run);
            return fix_outcome::open_failed;
        }
        run.index_open[i] = true;
    }
    if (purge) {
        run.temp_data = std::make_unique<rec_file_block>();
        if (fix_temp_name(name, directory, file, 0)) rec_make_file(run.temp_data.get(), name, length);
        if (eng_ok == 0 || !fix_temp_name(name, directory, file, 0)) {
            drop_temporaries(run, directory);
            close_old(run);
            return fix_outcome::create_failed;
        }
        run.temp_open = true;
    }

    fix_current = &run;
    const bool memo = purge && fix_has_memo(&rpt_field_tables[rf]);
    uint8_t* record = rpt_records[rf];
    bool first_pass = true;
    for (int i = 1; i <= FIX_INDEX_COUNT; ++i) {
        if (!run.index_open[i]) continue;
        run.pass = i;
        const bool from_temp = purge && !first_pass;
        rec_file_block* source = from_temp ? run.temp_data.get() : run.old_data.get();
        const int32_t records = rec_file_length(source) - 1;
        if (first_pass) run.counts.to_read = records;
        if (fix_run_hooks.progress != nullptr) fix_run_hooks.progress(run, 0, records);
        for (int32_t r = 1; r <= records; ++r) {
            if (fix_run_hooks.progress != nullptr) fix_run_hooks.progress(run, r, records);
            rec_get(source, r, record);
            const int32_t status = status_word(record);
            if (first_pass && status == FIX_MEMO_BLOCK_STATUS) ++run.counts.memo_counted;
            if (status == 0) {
                run.old_record = from_temp ? 0 : r;
                run.temp_record = purge ? r : 0;
                if (first_pass && purge) {
                    if (memo) copy_memo_chains(run);
                    rec_add(run.temp_data.get(), &run.temp_record, record);
                    ++run.counts.copied;
                }
                char key[FIX_KEY_BUFFER];
                fix_key_text(key, rf, i);
                const int32_t number = purge ? run.temp_record : r;
                idx_add_key(run.temp_index[i].get(), number, key);
                if (eng_ok == 0) {
                    if (fix_run_hooks.duplicate != nullptr) {
                        fix_run_hooks.duplicate(run, i, key);
                    } else if (purge) {
                        fix_resolve_duplicate(run, i, key);
                    }
                }
            }
            if (fix_run_hooks.abort_requested != nullptr && fix_run_hooks.abort_requested(run, r, records)) {
                close_old(run);
                drop_temporaries(run, directory);
                fix_last_counts = run.counts;
                fix_current = nullptr;
                return fix_outcome::aborted;
            }
        }
        if (fix_run_hooks.pass_done != nullptr) fix_run_hooks.pass_done(run, records);
        first_pass = false;
    }
    close_old(run);

    // Every temporary file is committed before the first old file goes.
    if (run.temp_open) rec_flush_file(run.temp_data.get());
    for (int i = 1; i <= FIX_INDEX_COUNT; ++i) {
        if (run.index_open[i]) idx_flush(run.temp_index[i].get());
    }
    fix_outcome outcome = fix_outcome::repaired;
    if (run.temp_open) {
        rec_close_file(run.temp_data.get());
        run.temp_open = false;
        if (!replace(directory, file, 0, rpt_file_names[rf][0])) outcome = fix_outcome::replace_failed;
    }
    for (int i = 1; i <= FIX_INDEX_COUNT; ++i) {
        if (!run.index_open[i]) continue;
        idx_close(run.temp_index[i].get());
        run.index_open[i] = false;
        if (outcome == fix_outcome::repaired && !replace(directory, file, i, rpt_file_names[rf][i])) {
            outcome = fix_outcome::replace_failed;
        }
    }
    fix_last_counts = run.counts;
    fix_current = nullptr;
    return outcome;
}
