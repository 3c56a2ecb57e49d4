/*
 * Checks a data file and its indexes against each other while keeping only a four-byte status word
 * per record in memory. dbc_check_file reads those words in one pass, sorts the records by them,
 * then takes each index in turn: first its shape, then a walk of its keys against the records.
 * Findings of all steps gather in one chk_report. The walk runs through the engine, which must
 * have been started and whose modes, profile and error flag are globals, so the steps here save
 * them and put them back. The remaining functions list or replay journals and build the dbc_file
 * descriptions of the known file sets.
 */
#include "tools/dbcheck/set_check.h"

#include <algorithm>
#include <cstring>

#include "apps/filesets/practice_set.h"
#include "engine/byte_order.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "engine/journal.h"
#include "engine/page_cache.h"
#include "engine/limits.h"
#include "forms/operator_file.h"
#include "platform/dos_file.h"
#include "platform/dos_file_info.h"

namespace {

// Denies nothing to others, so stations may keep the file open during a check. cross_check hands
// the same mode to the engine for the index.
constexpr uint8_t READ_MODE = DOS_ACCESS_READ | DOS_SHARE_DENY_NONE;
constexpr size_t STREAM_BYTES = size_t{1} << 20;

void problem(chk_report& report, chk_kind kind, const std::string& text) { report.problems.push_back({kind, text}); }

// The data file as read: its STATUS and each record's status word.
struct data_words {
    // -1 means not open. The handle stays open after stream_data, because cross_check still
    // fetches single records through it; dbc_check_file closes it.
    int16_t handle = -1;
    int32_t records = 0;  // whole records, STATUS included
    rec_status_image status{};
    // Indexed by record number. Entry 0 comes from the STATUS record and is no status word, so the
    // loops over records start at 1.
    std::vector<int32_t> words;

    // Fetches one whole record; a short read counts as a failure. The offset is computed in 64
    // bits: record 3,000,000 of 1,000 bytes lies at 3,000,000,000, past the range of int32_t.
    bool read_record(int32_t n, int length, std::vector<uint8_t>* out) const {
        out->assign(static_cast<size_t>(length), 0);
        int64_t at = 0;
        uint32_t done = 0;
        return dos_seek(handle, int64_t{n} * length, DOS_SEEK_SET, &at) == DOS_OK &&
               dos_read(handle, out->data(), static_cast<uint32_t>(length), &done) == DOS_OK &&
               done == static_cast<uint32_t>(length);
    }
};

// Reads the status words in one pass; false when the file is unusable.
bool stream_data(const dbc_file& file, chk_report& report, data_words* data) {
    const std::string& name = file.data_name;
    const int length = file.record_length;
    if (dos_open(name.c_str(), READ_MODE, &data->handle) != DOS_OK) {
        // Set back to -1 so that the caller does not close a handle that was never opened.
        data->handle = -1;
        problem(report, chk_kind::data_damaged, name + ": cannot be read");
        return false;
    }
    int64_t size = 0;
    if (dos_file_length(data->handle, &size) != DOS_OK || size < ENG_STATUS_BYTES) {
        problem(report, chk_kind::data_damaged, name + ": shorter than its STATUS record");
        return false;
    }
    // Reported, but the check goes on with the whole records: 10,050 bytes at 100 a record give
    // 100 records and a tail of 50 bytes that is not looked at.
    if (size % length != 0) {
        problem(report, chk_kind::data_damaged, name + ": " + std::to_string(size) + " bytes, not a whole number of " +
                                                    std::to_string(length) + "-byte records");
    }
    data->records = static_cast<int32_t>(size / length);
    data->words.assign(static_cast<size_t>(data->records), 0);
    // Chunks hold whole records, so no status word is split between two reads. With 1,000-byte
    // records that is 1,048 records a read; a record longer than STREAM_BYTES still gets a chunk
    // of one.
    const size_t per_chunk = std::max<size_t>(1, STREAM_BYTES / static_cast<size_t>(length));
    std::vector<uint8_t> chunk(per_chunk * static_cast<size_t>(length));
    int64_t at = 0;
    dos_seek(data->handle, 0, DOS_SEEK_SET, &at);
    for (int32_t n = 0; n < data->records;) {
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(per_chunk, data->records - n));
        uint32_t done = 0;
        const uint32_t want = static_cast<uint32_t>(count) * static_cast<uint32_t>(length);
        if (dos_read(data->handle, chunk.data(), want, &done) != DOS_OK || done != want) {
            problem(report, chk_kind::data_damaged, name + ": cannot be read past record " + std::to_string(n));
            return false;
        }
        // Only the first chunk starts with record 0, which holds STATUS.
        if (n == 0) data->status = rec_decode_status(chunk.data());
        for (int32_t k = 0; k < count; ++k) data->words[static_cast<size_t>(n + k)] = get32(chunk.data() + size_t(k) * size_t(length));
        n += count;
    }
    // With another record length the words were picked from the wrong offsets, so nothing later
    // could be trusted to mean anything; returning false skips the word check and every key walk.
    if (data->status.record_length != length) {
        problem(report, chk_kind::data_damaged, name + ": STATUS gives record length " +
                                                    std::to_string(data->status.record_length) + ", not " +
                                                    std::to_string(length));
        return false;
    }
    // Only a count larger than the file is a problem here; a file holding more records than STATUS
    // counts passes.
    if (data->status.record_count > data->records) {
        problem(report, chk_kind::data_damaged, name + ": STATUS counts " + std::to_string(data->status.record_count) +
                                                    " records, the file holds " + std::to_string(data->records));
    }
    return true;
}

// The free chain (each link in the file, met once, no live record on it,
// as long as STATUS says), then every record's word by kind.
void check_words(const dbc_file& file, const data_words& data, chk_report& report) {
    const std::string& name = file.data_name;
    // Serves twice: it stops the walk on a cycle, and later tells free records from leaked ones.
    std::vector<bool> on_chain(static_cast<size_t>(data.records), false);
    int32_t count = 0;
    // Follows the links through the words already in memory. With first_free 7, word 7 holding 3
    // and word 3 holding the end mark, records 7 and 3 are marked and count is 2. Each step marks
    // a new record or breaks off, so the loop ends on a damaged chain too.
    for (int32_t at = data.status.first_free; at != ENG_END_OF_CHAIN;) {
        if (at < 1 || at >= data.records) {
            problem(report, chk_kind::data_damaged, name + ": free chain leaves the file at " + std::to_string(at));
            break;
        }
        if (on_chain[static_cast<size_t>(at)]) {
            problem(report, chk_kind::data_damaged, name + ": free chain runs in a cycle at record " + std::to_string(at));
            break;
        }
        // The word of a live record or memo block is a marker and not a link, so the chain cannot
        // be followed past it.
        const int32_t next = data.words[static_cast<size_t>(at)];
        if (next == ENG_LIVE || next == ENG_MEMO_BLOCK) {
            problem(report, chk_kind::data_damaged, name + ": live record " + std::to_string(at) + " on the free chain");
            break;
        }
        on_chain[static_cast<size_t>(at)] = true;
        ++count;
        at = next;
    }
    // After an early break count covers only the part walked, so a broken chain can add this
    // problem to the one already reported.
    if (count != data.status.number_free) {
        problem(report, chk_kind::data_damaged, name + ": STATUS counts " + std::to_string(data.status.number_free) +
                                                    " free records, the chain holds " + std::to_string(count));
    }
    report.records = data.records;
    for (int32_t n = 1; n < data.records; ++n) {
        const int32_t word = data.words[static_cast<size_t>(n)];
        // The chain decides before the word does, since a free record's word is just its link.
        if (on_chain[static_cast<size_t>(n)]) {
            ++report.free;
        } else if (word == ENG_LIVE) {
            ++report.live;
        } else if (word == ENG_MEMO_BLOCK) {
            ++report.memo_blocks;
        } else if (word == ENG_END_OF_CHAIN || word >= 1) {
            // The word looks like a link or the end mark, yet the walk never came by. When the
            // chain broke off early, the records behind the break land here as well.
            problem(report, chk_kind::leaked_record, name + ": record " + std::to_string(n) + " deleted but not on the free chain");
        } else {
            problem(report, chk_kind::data_damaged, name + ": record " + std::to_string(n) + " has status word " +
                                                        std::to_string(word));
        }
    }
}

// Asks only for the attributes, so the journal is neither opened nor created. Any failure counts
// as no journal.
bool has_journal(const std::string& name) {
    char journal[ENG_FILE_NAME_BYTES + 8];
    jnl_name(name.c_str(), journal, sizeof journal);
    uint8_t attributes = 0;
    return dos_get_attributes(journal, &attributes) == DOS_OK;
}

// The data file's name, then each index's.
std::vector<std::string> names_of(const dbc_file& file) {
    std::vector<std::string> names = {file.data_name};
    for (const dbc_index& index_def : file.indexes) names.push_back(index_def.name);
    return names;
}

// Brings a key text to the length the index can hold, so the two compare equal: "SMITHSON" at key
// length 5 becomes "SMITH". Shorter texts stay as they are.
std::string cut(std::string key, int key_length) {
    if (key.size() > static_cast<size_t>(key_length)) key.resize(static_cast<size_t>(key_length));
    return key;
}

// Walks the index's keys in order through the engine (read-only, sharing
// the file with any station) and checks each against its record.
void cross_check(const dbc_file& file, size_t n, const data_words& data, chk_report& report) {
    const dbc_index& index_def = file.indexes[n];
    // The engine takes these settings from globals. Every way out of this function must restore
    // all three, or the next index would be opened with them.
    const uint8_t shared = eng_shared_mode, open_mode = eng_shared_open_mode;
    const eng_journal_mode journal_mode = eng_journal;
    eng_shared_mode = 1;
    eng_shared_open_mode = READ_MODE;
    // An index no station has had open in shared mode has no journal, and
    // the walk must not make one: the checker leaves the directory as it is.
    if (!has_journal(index_def.name)) eng_journal = eng_journal_mode::off;
    idx_file_block index{};
    idx_open(&index, index_def.name.c_str(), index_def.key_length, index_def.duplicates ? 1 : 0);
    // The open mode and journal mode matter for idx_open alone and go back before its result is
    // looked at, which covers both outcomes. Shared mode stays on until the walk is over.
    eng_shared_open_mode = open_mode;
    eng_journal = journal_mode;
    if (eng_ok == 0) {
        eng_clear_error();
        eng_shared_mode = shared;
        problem(report, chk_kind::index_damaged, index_def.name + ": cannot be opened to walk its keys");
        return;
    }
    // Marks the live records for which an acceptable key was met; the last loop reports the
    // others.
    std::vector<bool> seen(static_cast<size_t>(data.records), false);
    std::vector<uint8_t> record;
    idx_reset_position(&index);
    for (;;) {
        char key[ENG_MAX_KEY_LENGTH + 2] = {};
        int32_t at = 0;
        idx_next_key(&index, &at, key);
        // The end of the keys also shows as eng_ok 0, which is why the flag is set back after the
        // loop.
        if (eng_ok == 0) break;
        // The range test comes first because a damaged key may name a record beyond the words
        // vector.
        const bool live = at >= 1 && at < data.records && data.words[static_cast<size_t>(at)] == ENG_LIVE;
        if (!live) {
            problem(report, chk_kind::orphan_key,
                    index_def.name + ": key \"" + key + "\" names record " + std::to_string(at) + ", not live");
            continue;
        }
        // This holds for indexes with duplicates too: there several records may share a key text,
        // but one record still has a single key.
        if (seen[static_cast<size_t>(at)]) {
            problem(report, chk_kind::orphan_key,
                    index_def.name + ": key \"" + key + "\" names record " + std::to_string(at) + ", which has a key already");
            continue;
        }
        if (file.knows_key(n) && data.read_record(at, file.record_length, &record)) {
            const std::string want = cut(file.key_of(record.data(), n), index_def.key_length);
            // If record 12 holds "JONES" and the index has "JONAS" for it, this key is an orphan
            // and record 12 stays unseen. Should "JONES" not turn up elsewhere in the walk, the
            // last loop adds a missing key for it.
            if (want != key) {
                // The record's own key is still to be found (else it is missing).
                problem(report, chk_kind::orphan_key, index_def.name + ": key \"" + key + "\" names record " +
                                                          std::to_string(at) + ", which holds \"" + want + "\"");
                continue;
            }
        }
        seen[static_cast<size_t>(at)] = true;
    }
    eng_clear_error();
    eng_ok = 1;
    // Nothing was changed: the pages are dropped and the file closed
    // without the engine's close, which would write STATUS back.
    idx_forget_pages(&index);
    dos_close(index.file.handle);
    eng_shared_mode = shared;
    // Without a known key text, a live record that has no key in this index is not reported.
    if (!file.knows_key(n)) return;
    for (int32_t at = 1; at < data.records; ++at) {
        if (data.words[static_cast<size_t>(at)] != ENG_LIVE || seen[static_cast<size_t>(at)]) continue;
        // Stays empty when the record cannot be read; the missing key is reported all the same.
        std::string want;
        if (data.read_record(at, file.record_length, &record)) want = cut(file.key_of(record.data(), n), index_def.key_length);
        problem(report, chk_kind::missing_key,
                index_def.name + ": live record " + std::to_string(at) + " has no key \"" + want + "\"");
    }
}

}  // namespace

// Runs the whole check and returns its report; damage is recorded there and does not stop the
// remaining indexes from having their shape checked. The engine profile is switched for utility
// files only, and the caller's profile is active again on return.
chk_report dbc_check_file(const dbc_file& file) {
    chk_report report;
    const eng_profile* profile = eng_profile_active;
    if (file.utility && profile != &eng_utility_profile) eng_select_profile(&eng_utility_profile);
    data_words data;
    const bool data_ok = stream_data(file, report, &data);
    if (data_ok) check_words(file, data, report);
    for (size_t n = 0; n < file.indexes.size(); ++n) {
        const dbc_index& index_def = file.indexes[n];
        // The shape of the index, one file in memory at a time.
        chk_index_def shape_def;
        shape_def.name = index_def.name;
        shape_def.key_length = index_def.key_length;
        shape_def.duplicates = index_def.duplicates;
        const chk_report shape = chk_check_files("", file.record_length, {shape_def});
        // One entry is added per index even when the shape check gave no statistics, so that
        // report.indexes[i] always belongs to file.indexes[i], as the printing in main.cpp
        // expects.
        report.indexes.push_back(shape.indexes.empty() ? chk_index_stats{} : shape.indexes.front());
        report.problems.insert(report.problems.end(), shape.problems.begin(), shape.problems.end());
        // The walk needs the status words and an index whose pages hang together, so it is left
        // out when either is missing.
        if (data_ok && shape.count(chk_kind::index_damaged) == 0) cross_check(file, n, data, report);
    }
    if (data.handle >= 0) dos_close(data.handle);
    if (eng_profile_active != profile) eng_select_profile(profile);
    return report;
}

std::vector<dbc_journal> dbc_pending_journals(const dbc_file& file) {
    std::vector<dbc_journal> pending;
    for (const std::string& name : names_of(file)) {
        const int writes = eng_pending_journal(name.c_str());
        // Zero means nothing is pending and is left out; -1, a journal that cannot be read, is
        // kept so that the caller can name it.
        if (writes != 0) pending.push_back({name, writes});
    }
    return pending;
}

std::vector<dbc_journal> dbc_replay_journals(const dbc_file& file) {
    std::vector<dbc_journal> replayed;
    for (const dbc_journal& pending : dbc_pending_journals(file)) {
        // The count comes from the replay itself, not from the pending list, so a journal that was
        // readable may still end up here with -1. Names follow the order of names_of, the data
        // file first.
        replayed.push_back({pending.name, eng_replay_journal(pending.name.c_str())});
    }
    return replayed;
}

namespace {

// Adds the backslash only where it is needed: "D:\DATA" and "D:\DATA\" give the same path. An
// empty directory leaves the bare name, which is relative to the current directory.
std::string path_in(const std::string& directory, const std::string& name) {
    std::string path = directory;
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + name;
}

}  // namespace

// The file table counts from 1 and the returned list from 0, so file f stands at f - 1. Slot 0 of
// a table row is the data file, and its name is cut at the first dot.
std::vector<std::string> dbc_practice_names() {
    std::vector<std::string> names;
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        std::string name = rpt_file_names[f][0];
        names.push_back(name.substr(0, name.find('.')));
    }
    return names;
}

// Compares the name exactly, case included, and leaves *out untouched when nothing matches.
bool dbc_practice_file(const std::string& directory, const std::string& name, dbc_file* out) {
    rpt_field_setup();
    const std::vector<std::string> names = dbc_practice_names();
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        if (names[static_cast<size_t>(f - 1)] != name) continue;
        dbc_file file;
        file.data_name = path_in(directory, rpt_file_names[f][0]);
        file.record_length = rpt_record_lengths[f];
        std::vector<int> numbers;
        for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
            const rpt_index_def& index_def = rpt_indexes[f][i];
            // A key length of 0 marks an unused index slot.
            if (index_def.key_length == 0) continue;
            file.indexes.push_back({path_in(directory, rpt_file_names[f][i]), index_def.key_length, index_def.duplicates != 0});
            // Skipped slots would shift the numbering, so the table's own number is kept: with
            // slots 1 and 3 in use, numbers is {1, 3} and index 1 of the check is slot 3.
            numbers.push_back(i);
        }
        // Captures by value because the function outlives this call inside *out. It copies the
        // image over the shared record buffer of file f, from which the key text is then made, so
        // whatever that buffer held is lost and only one record can be handled at a time.
        file.key_of = [f, numbers](const uint8_t* record, size_t n) {
            std::memcpy(rpt_records[f], record, static_cast<size_t>(rpt_record_lengths[f]));
            char key[RPT_KEY_BUFFER];
            return std::string(rpt_index_key_text(key, f, numbers[n]));
        };
        *out = std::move(file);
        return true;
    }
    return false;
}

dbc_file dbc_operator_file(const std::string& directory, const std::string& program) {
    dbc_file file;
    file.data_name = path_in(directory, program + PWD_FILE_EXTENSION);
    file.record_length = static_cast<int>(PWD_RECORD_SIZE);
    file.indexes.push_back({path_in(directory, program + PWD_INDEX_EXTENSION), static_cast<int>(PWD_NAME_LENGTH), false});
    // Makes dbc_check_file switch to the utility profile for this file.
    file.utility = true;
    // The index number is ignored as there is a single index. Its key is the operator name, taken
    // after the stored image has been converted to a pwd_record.
    file.key_of = [](const uint8_t* record, size_t) {
        pwd_record r{};
        sec_convert_record(record, &r);
        return std::string(r.operator_name);
    };
    return file;
}
