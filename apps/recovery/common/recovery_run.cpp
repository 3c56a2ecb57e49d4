#include "apps/recovery/common/recovery_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "apps/memo/memo_chain.h"
#include "apps/recovery/common/duplicate_key.h"
#include "apps/recovery/common/set_hold.h"
#include "apps/filesets/set_replacement.h"
#include "base/strings.h"
#include "engine/engine_state.h"
#include "engine/page_cache.h"
#include "platform/dos_file.h"

const fix_set fix_patient_set = {"PATIENT", 4, {0, RPT_PATIENT, RPT_PAYMENT, RPT_FAMILY, RPT_DOCTOR},
                                 {0, 1, 1, 0, 0}, true};
const fix_set fix_doctor_set = {"DR", 1, {0, RPT_DOCTOR, 0, 0, 0}, {0, 1, 0, 0, 0}, false};
const fix_set fix_family_set = {"KINREC", 1, {0, RPT_FAMILY, 0, 0, 0}, {0, 1, 0, 0, 0}, false};

fix_hooks fix_run_hooks;
fix_file_run* fix_current = nullptr;
uint16_t fix_replace_error = 0;
std::string fix_replace_name;
fix_counters fix_last_counts;
std::vector<std::string> fix_last_cut_notes;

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

constexpr int32_t LIVE_STATUS = 0;

int32_t status_word(const uint8_t* record) {
    uint32_t v = uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 |
                 uint32_t(record[3]) << 24;
    return static_cast<int32_t>(v);
}

void set_status_word(uint8_t* record, int32_t status) {
    const uint32_t u = static_cast<uint32_t>(status);
    for (int k = 0; k < 4; ++k) record[k] = static_cast<uint8_t>(u >> (8 * k));
}

// The index-1 key of the record in the buffer, trailing blanks cut: how a
// record is named to the operator.
std::string record_name(int report_file) {
    char key[FIX_KEY_BUFFER];
    fix_key_text(key, report_file, 1);
    std::string name = key;
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// True when the chain of blocks, as walked, ends where its last block says
// the chain ends; a walk stopped early (a number outside the file, a block
// that is no memo block, a loop) has cut it.
bool chain_whole(rec_file_block* file, int32_t first, const std::vector<int32_t>& chain, std::vector<uint8_t>& block) {
    if (first != 0 && chain.empty()) return false;
    if (chain.empty()) return true;
    rec_get(file, chain.back(), block.data());
    return memo_block_next(block.data(), static_cast<int>(block.size())) == 0;
}

// Copies the chains of the record in the buffer from the old file into the
// temporary one, in the old order of slices, each block placed just before
// the record; the memo fields get the new first blocks. A broken chain is
// copied as far as it can be read, and the record is noted.
void copy_memo_chains(fix_file_run& run) {
    const fld_table& table = rpt_field_tables[run.report_file];
    uint8_t* record = rpt_records[run.report_file];
    const int length = table.record_length;
    std::vector<uint8_t> saved(record, record + length);
    std::vector<uint8_t> block(static_cast<size_t>(length), 0);
    bool cut = false;
    for (int n = 0; n < table.field_count; ++n) {
        const fld_descriptor& field = table.fields[n];
        if (field.type != FLD_TYPE_MEMO) continue;
        const int offset = static_cast<int>(reinterpret_cast<uint8_t*>(field.value) - record);
        const int32_t first = memo_field_value(reinterpret_cast<char*>(saved.data() + offset));
        if (first == 0) continue;
        const std::vector<int32_t> chain = memo_chain_blocks(run.old_data, first, fix_chain_bound(run.old_data));
        if (!chain_whole(run.old_data, first, chain, block)) cut = true;
        int32_t new_first = 0;
        int32_t reserved = 0;
        if (!chain.empty()) {
            rec_add(run.temp_data.get(), &reserved, block.data());
            new_first = reserved;
        }
        for (size_t b = 0; b < chain.size(); ++b) {
            rec_get(run.old_data, chain[b], block.data());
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
    if (cut) run.cut_notes.push_back(record_name(run.report_file));
}

void close_handle(int16_t& handle) {
    if (handle >= 0) dos_close(handle);
    handle = -1;
}

// The keys of one pass with their record numbers, kept flat (each key in
// key_length + 1 bytes) so that a pass over a large file stays small.
class pass_keys {
public:
    explicit pass_keys(int key_length) : width_(static_cast<size_t>(key_length) + 1) {}
    void add(const char* key, int32_t number) {
        const size_t at = texts_.size();
        texts_.resize(at + width_, '\0');
        std::strncpy(texts_.data() + at, key, width_ - 1);
        numbers_.push_back(number);
    }
    // Entry positions in key order, equal keys in the order they came.
    std::vector<uint32_t> sorted() const {
        std::vector<uint32_t> order(numbers_.size());
        for (uint32_t n = 0; n < order.size(); ++n) order[n] = n;
        std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
            return std::strcmp(text(a), text(b)) < 0;  // as the index orders them: unsigned bytes
        });
        return order;
    }
    int32_t number(uint32_t at) const { return numbers_[at]; }
    void copy(uint32_t at, char* key) const { std::memcpy(key, text(at), width_); }

private:
    const char* text(uint32_t at) const { return texts_.data() + size_t(at) * width_; }
    size_t width_;
    std::vector<char> texts_;
    std::vector<int32_t> numbers_;
};

// Closes and deletes every temporary file of the run.
void drop_temporaries(fix_file_run& run) {
    char name[FIX_PATH_BUFFER];
    for (int i = 1; i <= FIX_INDEX_COUNT; ++i) {
        if (run.index_open[i]) idx_close(run.temp_index[i].get());
        run.index_open[i] = false;
    }
    if (run.temp_open) rec_close_file(run.temp_data.get());
    run.temp_open = false;
    for (int i = 0; i <= FIX_INDEX_COUNT; ++i) {
        if (run.temp_hold[i] < 0) continue;
        close_handle(run.temp_hold[i]);
        if (fix_temp_name(name, run.directory, run.file, i)) dos_delete(name);
    }
}

void close_old(fix_file_run& run) {
    if (!run.old_open) return;
    rec_close_file(run.old_data);
    run.old_open = false;
}

// The run's own handle on a temporary file the engine has just made: the
// file stays out of every other open until the run lets it go.
void hold_temporary(fix_file_run& run, int index, int16_t handle) {
    int16_t copy = -1;
    if (dos_dup(handle, &copy) == DOS_OK) run.temp_hold[index] = copy;
}

// Replaces the old data file and indexes by the temporary ones, all or none.
bool replace_set(fix_file_run& run, fix_file_hold& hold) {
    std::vector<fs_swap> swaps;
    char temp[FIX_PATH_BUFFER];
    for (int i = 0; i <= FIX_INDEX_COUNT; ++i) {
        if (run.temp_hold[i] < 0) continue;
        fix_temp_name(temp, "", run.file, i);
        swaps.push_back({temp, rpt_file_names[run.report_file][i], fix_keep_name(run.file, i)});
    }
    run.replacing = true;
    fix_replace_name.clear();
    fix_replace_error = fs_replace_files(run.directory, swaps, &fix_replace_name);
    for (int16_t& handle : run.temp_hold) close_handle(handle);
    fix_release_file(hold);
    run.replacing = false;
    return fix_replace_error == DOS_OK;
}

// The old data file read ahead in large blocks through the run's own handle
// on it (the engine would read record by record). The handle shares its
// file position with the engine's: each block read puts it back.
class block_reader {
public:
    block_reader(int16_t handle, int length) : handle_(handle), length_(length) {}
    // Record r into out; false when it could not be read this way (the
    // caller reads it through the engine).
    bool get(int32_t r, uint8_t* out) {
        if (handle_ < 0) return false;
        if (r < first_ || r >= first_ + count_) {
            if (!fill(r)) return false;
        }
        std::memcpy(out, block_.data() + size_t(r - first_) * size_t(length_), size_t(length_));
        return true;
    }

private:
    bool fill(int32_t r) {
        const int32_t per_block = std::max(1, BLOCK_BYTES / length_);
        block_.resize(size_t(per_block) * size_t(length_));
        int64_t kept = 0, at = 0;
        uint32_t done = 0;
        bool ok = dos_seek(handle_, 0, DOS_SEEK_CUR, &kept) == DOS_OK;
        ok = ok && dos_seek(handle_, int64_t{r} * length_, DOS_SEEK_SET, &at) == DOS_OK &&
             dos_read(handle_, block_.data(), static_cast<uint32_t>(block_.size()), &done) == DOS_OK;
        if (dos_seek(handle_, kept, DOS_SEEK_SET, &at) != DOS_OK) ok = false;
        first_ = r;
        count_ = ok ? static_cast<int32_t>(done / static_cast<uint32_t>(length_)) : 0;
        return count_ > 0;
    }
    static constexpr int BLOCK_BYTES = 1 << 20;
    int16_t handle_;
    int length_;
    std::vector<uint8_t> block_;
    int32_t first_ = 0, count_ = 0;
};

// The page cache widened for the run and put back to the profile's size
// at its end; no other index is open while a recovery run works.
struct page_slots {
    page_slots() { idx_cache_init(FIX_CACHE_SLOTS); }
    ~page_slots() { idx_cache_init(eng_profile_active->cache_slots); }
    page_slots(const page_slots&) = delete;
    page_slots& operator=(const page_slots&) = delete;
};

// Ends a run that did not get to its replacement.
fix_outcome give_up(fix_file_run& run, fix_file_hold& hold, fix_outcome outcome) {
    close_old(run);
    drop_temporaries(run);
    fix_release_file(hold);
    fix_last_counts = run.counts;
    fix_last_cut_notes = run.cut_notes;
    fix_current = nullptr;
    return outcome;
}

}  // namespace

void fix_fatal_cleanup() {
    fix_file_run* run = fix_current;
    if (run == nullptr || run->replacing) return;
    // No engine call here: the engine is ending the program. The
    // temporary files go by their own handles; the old files stay as they are.
    char name[FIX_PATH_BUFFER];
    for (int i = 0; i <= FIX_INDEX_COUNT; ++i) {
        const bool made = i == 0 ? run->temp_data != nullptr : run->temp_index[i] != nullptr;
        if (!made) continue;
        const bool engine_open = i == 0 ? run->temp_open : run->index_open[i];
        if (engine_open) {
            const int16_t handle = i == 0 ? run->temp_data->handle : run->temp_index[i]->file.handle;
            if (handle >= 0) dos_close(handle);
        }
        close_handle(run->temp_hold[i]);
        if (fix_temp_name(name, run->directory, run->file, i)) dos_delete(name);
    }
    run->temp_open = false;
    for (bool& open : run->index_open) open = false;
    fix_current = nullptr;
}

fix_outcome fix_repair_file(const fix_set& set, int file, const char* directory, bool purge) {
    if (file < 1 || file > set.file_count || set.report_file[file] == 0) return fix_outcome::not_opened;
    uint8_t selected[FIX_FILE_COUNT + 1] = {};
    selected[file] = 1;
    fix_set_hold hold;
    if (fix_take_set(set, selected, directory, hold) != fix_take_result::taken || !hold.files[file].held) {
        fix_release_set(hold);
        return fix_outcome::not_opened;
    }
    const fix_outcome outcome = fix_repair_held(set, file, directory, purge, hold.files[file]);
    fix_release_set(hold);
    return outcome;
}

fix_outcome fix_repair_held(const fix_set& set, int file, const char* directory, bool purge, fix_file_hold& hold) {
    if (file < 1 || file > set.file_count || set.report_file[file] == 0 || !hold.held) return fix_outcome::not_opened;
    fix_file_run run;
    run.file = file;
    run.report_file = set.report_file[file];
    run.purge = purge;
    run.old_data = hold.data.get();
    run.old_open = true;
    std::snprintf(run.directory, sizeof run.directory, "%s", directory);
    // A tree of a large file is deeper than the engine's few page slots:
    // while the run alone has indexes open, the cache holds whole paths.
    // (The pages and their order on disk are the same.)
    page_slots slots;
    const int rf = run.report_file;
    const int length = rpt_record_lengths[rf];
    char name[FIX_PATH_BUFFER];
    fix_current = &run;

    for (int i = 1; i <= FIX_INDEX_COUNT; ++i) {
        const rpt_index_def& index_def = rpt_indexes[rf][i];
        if (index_def.key_length == 0) continue;
        if (!fix_temp_name(name, directory, file, i)) return give_up(run, hold, fix_outcome::open_failed);
        run.temp_index[i] = std::make_unique<idx_file_block>();
        idx_make(run.temp_index[i].get(), name, index_def.key_length, index_def.duplicates);
        if (eng_ok == 0) return give_up(run, hold, fix_outcome::open_failed);
        run.index_open[i] = true;
        hold_temporary(run, i, run.temp_index[i]->file.handle);
    }
    run.temp_data = std::make_unique<rec_file_block>();
    if (!fix_temp_name(name, directory, file, 0)) return give_up(run, hold, fix_outcome::create_failed);
    rec_make_file(run.temp_data.get(), name, length);
    if (eng_ok == 0) {
        eng_clear_error();
        return give_up(run, hold, fix_outcome::create_failed);
    }
    run.temp_open = true;
    hold_temporary(run, 0, run.temp_data->handle);

    const bool memo = purge && fix_has_memo(&rpt_field_tables[rf]);
    uint8_t* record = rpt_records[rf];
    std::vector<int32_t> free_records;  // without purge: the records to chain again
    // One read of the old file gives the records' keys for every index.
    std::vector<pass_keys> keys;
    for (int i = 0; i <= FIX_INDEX_COUNT; ++i) keys.emplace_back(i == 0 ? 0 : rpt_indexes[rf][i].key_length);
    int first = 0;
    for (int i = 1; i <= FIX_INDEX_COUNT && first == 0; ++i) first = run.index_open[i] ? i : 0;
    if (first != 0) {
        run.pass = first;
        const int32_t records = rec_file_length(run.old_data) - 1;
        run.counts.to_read = records;
        if (fix_run_hooks.progress != nullptr) fix_run_hooks.progress(run, 0, records);
        block_reader reader(hold.data_hold, length);
        for (int32_t r = 1; r <= records; ++r) {
            if (fix_run_hooks.progress != nullptr) fix_run_hooks.progress(run, r, records);
            if (!reader.get(r, record)) rec_get(run.old_data, r, record);
            const int32_t status = status_word(record);
            if (status == FIX_MEMO_BLOCK_STATUS) ++run.counts.memo_counted;
            if (!purge) {
                // The copy keeps every record at its number; a record that
                // is neither live nor a memo block is free, whatever its
                // word said, and is chained again below.
                int32_t at = 0;
                if (status != LIVE_STATUS && status != FIX_MEMO_BLOCK_STATUS) {
                    free_records.push_back(r);
                    set_status_word(record, LIVE_STATUS);
                    rec_add(run.temp_data.get(), &at, record);
                    set_status_word(record, status);
                } else {
                    rec_add(run.temp_data.get(), &at, record);
                }
            }
            if (status == LIVE_STATUS) {
                int32_t number = r;
                if (purge) {
                    if (memo) copy_memo_chains(run);
                    rec_add(run.temp_data.get(), &number, record);
                    ++run.counts.copied;
                }
                for (int i = first; i <= FIX_INDEX_COUNT; ++i) {
                    char key[FIX_KEY_BUFFER];
                    if (run.index_open[i]) keys[size_t(i)].add(fix_key_text(key, rf, i), number);
                }
            }
            if (fix_run_hooks.abort_requested != nullptr && fix_run_hooks.abort_requested(run, r, records)) {
                return give_up(run, hold, fix_outcome::aborted);
            }
        }
    }
    for (int i = first; i <= FIX_INDEX_COUNT && first != 0; ++i) {
        if (!run.index_open[i]) continue;
        run.pass = i;
        // The records of the pass: the old file's, or with purge after the
        // first index the purged copy's (its memo blocks included).
        const int32_t records = rec_file_length(purge && i != first ? run.temp_data.get() : run.old_data) - 1;
        if (i != first && fix_run_hooks.progress != nullptr) fix_run_hooks.progress(run, 0, records);
        // The keys go in in key order (equal keys in record order), so the
        // index grows at its right edge; the record already holding a key
        // is the earlier one, as in record order.
        const std::vector<uint32_t> order = keys[size_t(i)].sorted();
        for (size_t n = 0; n < order.size(); ++n) {
            const int32_t number = keys[size_t(i)].number(order[n]);
            const int32_t shown = static_cast<int32_t>((int64_t(n) + 1) * records / int64_t(order.size()));
            if (i != first && fix_run_hooks.progress != nullptr) fix_run_hooks.progress(run, shown, records);
            if (number >= 0 && size_t(number) < run.removed.size() && run.removed[size_t(number)]) continue;
            run.old_record = purge ? 0 : number;
            run.temp_record = purge ? number : 0;
            char key[FIX_KEY_BUFFER];
            keys[size_t(i)].copy(order[n], key);
            idx_add_key(run.temp_index[i].get(), number, key);
            if (eng_ok == 0) {
                if (fix_run_hooks.duplicate != nullptr) {
                    fix_run_hooks.duplicate(run, i, key);
                } else if (purge) {
                    fix_resolve_duplicate(run, i, key);
                }
            }
            if (fix_run_hooks.abort_requested != nullptr && fix_run_hooks.abort_requested(run, shown, records)) {
                return give_up(run, hold, fix_outcome::aborted);
            }
        }
        keys[size_t(i)] = pass_keys(0);  // done with: the memory goes
        if (fix_run_hooks.pass_done != nullptr) fix_run_hooks.pass_done(run, records);
    }
    // The free chain anew, lowest record first.
    for (auto at = free_records.rbegin(); at != free_records.rend(); ++at) rec_delete(run.temp_data.get(), *at);
    close_old(run);

    // Every temporary file is complete and committed before the replacement.
    rec_flush_file(run.temp_data.get());
    rec_close_file(run.temp_data.get());
    run.temp_open = false;
    for (int i = 1; i <= FIX_INDEX_COUNT; ++i) {
        if (!run.index_open[i]) continue;
        idx_flush(run.temp_index[i].get());
        idx_close(run.temp_index[i].get());
        run.index_open[i] = false;
    }
    const fix_outcome outcome = replace_set(run, hold) ? fix_outcome::repaired : fix_outcome::replace_failed;
    fix_last_counts = run.counts;
    fix_last_cut_notes = run.cut_notes;
    fix_current = nullptr;
    return outcome;
}
