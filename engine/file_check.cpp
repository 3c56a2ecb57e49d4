/*
 * Checks a data file and its index files against each other, or dumps them as text, working on
 * copies read whole into memory. chk_check_files first follows the data file's free chain and
 * sorts the records by status word, then walks each index tree, collecting its keys in order.
 * Those keys are compared with the live records in both directions, but only when the data file
 * could be opened and the walk met no damage, since a partial key list would give false findings.
 * Findings gather in one chk_report through checker::problem. chk_dump_files shares the loading
 * and decoding but judges little and keeps going past bad pages.
 */
#include "engine/file_check.h"

#include <cstring>
#include <set>
#include <sstream>
#include <utility>

#include "engine/byte_order.h"
#include "engine/data_file.h"
#include "engine/index_page.h"
#include "engine/limits.h"
#include "platform/dos_file.h"

namespace {

// Reads the whole file through a deny-none open, so other stations may keep it open meanwhile. On
// a failed read it returns false, though out still receives the bytes read up to then.
bool load(const std::string& name, std::vector<uint8_t>* out) {
    int16_t handle = -1;
    if (dos_open(name.c_str(), DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) != 0) return false;
    int64_t size = 0;
    bool ok = dos_seek(handle, 0, DOS_SEEK_END, &size) == 0 &&
              dos_seek(handle, 0, DOS_SEEK_SET, &size) == 0;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    while (ok) {
        uint32_t done = 0;
        if (dos_read(handle, chunk, sizeof chunk, &done) != 0) ok = false;
        // A read of zero bytes marks the end of the file; a short read is kept and the loop goes
        // on.
        if (done == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + done);
    }
    dos_close(handle);
    *out = std::move(bytes);
    return ok;
}

// A record file in memory.
struct record_file {
    std::vector<uint8_t> bytes;
    int32_t length = 0;   // record length
    int32_t records = 0;  // whole records, STATUS included
    rec_status_image status{};

    // Does no range check: n must lie in 0 to records - 1, so callers test a link or child number
    // before they pass it here.
    const uint8_t* record(int32_t n) const {
        return bytes.data() + static_cast<size_t>(n) * static_cast<size_t>(length);
    }
};

class checker {
public:
    explicit checker(chk_report* report) : report_(report) {}

    void problem(chk_kind kind, const std::string& text) { report_->problems.push_back({kind, text}); }

    // Loads the file and checks its STATUS fields; false when unusable.
    bool open(const std::string& name, int32_t length, chk_kind kind, record_file* file) {
        file->length = length;
        if (!load(name, &file->bytes)) {
            problem(kind, name + ": cannot be read");
            return false;
        }
        if (file->bytes.size() < ENG_STATUS_BYTES) {
            problem(kind, name + ": shorter than its STATUS record");
            return false;
        }
        file->status = rec_decode_status(file->bytes.data());
        // The division drops a partial record at the end: 110 bytes at length 20 give 5 records,
        // and the last 10 bytes are not looked at. A file shorter than one record gives 0.
        file->records = static_cast<int32_t>(file->bytes.size() / static_cast<size_t>(length));
        // A wrong length makes every record offset wrong, so the file is given up here, while a
        // wrong record count below is reported and the check goes on.
        if (file->status.record_length != length) {
            problem(kind, name + ": STATUS gives record length " +
                              std::to_string(file->status.record_length) + ", not " +
                              std::to_string(length));
            return false;
        }
        // The count STATUS had when it was last written may lag behind the
        // file (records appended since), never lie beyond it.
        if (file->status.record_count > file->records) {
            problem(kind, name + ": STATUS counts " + std::to_string(file->status.record_count) +
                              " records, the file holds " + std::to_string(file->records));
        }
        return true;
    }

    // Follows the free chain; marks its records. Each link must lie in the
    // file, be met once, and the chain must be as long as STATUS says.
    std::vector<bool> free_chain(const std::string& name, const record_file& file, chk_kind kind,
                                 bool status_words) {
        // The result is indexed by record number, with slot 0 for STATUS never set. For example,
        // first free 3, record 3 holding 5 and record 5 holding -1 mark slots 3 and 5 and give a
        // count of 2, which number_free must match.
        std::vector<bool> on_chain(static_cast<size_t>(file.records), false);
        int32_t count = 0;
        int32_t at = file.status.first_free;
        while (at != ENG_END_OF_CHAIN) {
            // This test comes first because both the marker lookup and the record read below rely
            // on it. A link of 0 or less, other than the end mark, is refused here as well.
            if (at < 1 || at >= file.records) {
                problem(kind, name + ": free chain leaves the file at " + std::to_string(at));
                break;
            }
            if (on_chain[static_cast<size_t>(at)]) {
                problem(kind, name + ": free chain runs in a cycle at record " + std::to_string(at));
                break;
            }
            int32_t next = get32(file.record(at));
            // Only data records begin with a status word, so index files pass false. The record is
            // refused before it is marked, which lets the caller still count it as live or as a
            // memo block.
            if (status_words && (next == ENG_LIVE || next == ENG_MEMO_BLOCK)) {
                problem(kind, name + ": live record " + std::to_string(at) + " on the free chain");
                break;
            }
            on_chain[static_cast<size_t>(at)] = true;
            ++count;
            at = next;
        }
        // A chain cut short by one of the breaks above usually adds this second problem, since
        // only the records reached were counted.
        if (count != file.status.number_free) {
            problem(kind, name + ": STATUS counts " + std::to_string(file.status.number_free) +
                              " free records, the chain holds " + std::to_string(count));
        }
        return on_chain;
    }

private:
    chk_report* report_;
};

// A key together with the record it names. Ordering by both lets a set hold equal keys of
// different records and find an exact pair.
struct key_entry {
    std::string key;
    int32_t record;
    bool operator<(const key_entry& o) const {
        int c = std::strcmp(key.c_str(), o.key.c_str());  // unsigned bytes
        return c != 0 ? c < 0 : record < o.record;
    }
};

// Builds the key a record should have in the index. It ends at the key length, at the end of the
// record or at the first zero byte, whichever comes first, so a key field running past the record
// is cut rather than read beyond it.
std::string record_key(const uint8_t* record, int32_t length, const chk_index_def& index_def) {
    std::string key;
    for (int i = 0; i < index_def.key_length && index_def.key_offset + i < length; ++i) {
        char c = static_cast<char>(record[index_def.key_offset + i]);
        if (c == '\0') break;
        key += c;
    }
    return key;
}

// Walks one index's tree and checks its shape and order.
struct tree_walk {
    checker& check;
    const std::string& name;
    const record_file& file;
    const chk_index_def& index_def;
    const std::vector<bool>& on_chain;
    // Pages reached from the root so far; it guards against cycles and shared children during the
    // walk and afterwards tells orphan pages apart.
    std::vector<bool> in_tree;
    // Filled in tree order, so neighbours in this list are neighbours in the index and one pass
    // over it checks the order across pages.
    std::vector<key_entry> keys;
    // Depth of the first leaf met, with the root at 0; it stays -1 when no leaf was reached.
    int leaf_depth = -1;
    bool broken = false;

    // Reports damage that makes the rest of the walk meaningless. Setting broken makes each
    // pending visit return at once, so one fault yields one problem instead of a flood.
    void damaged(const std::string& text) {
        check.problem(chk_kind::index_damaged, name + ": " + text);
        broken = true;
    }

    // Visits a page and its subtrees in key order, with bounds carrying the separators of the
    // pages above. The tests on depth, range and earlier visits come before the page is read, so
    // the recursion ends even on a file with cyclic child links.
    void visit(int32_t page, int depth, bool root, const idx_bounds& bounds) {
        if (broken) return;
        if (depth >= ENG_PATH_DEPTH) return damaged("tree deeper than the search path");
        if (page < 1 || page >= file.records) return damaged("child page " + std::to_string(page) + " outside the file");
        if (in_tree[static_cast<size_t>(page)]) return damaged("page " + std::to_string(page) + " reached twice");
        if (on_chain[static_cast<size_t>(page)]) return damaged("page " + std::to_string(page) + " in the tree and on the free chain");
        in_tree[static_cast<size_t>(page)] = true;
        idx_page p{};
        idx_page_limits limits{index_def.key_length, file.records, index_def.duplicates, root};
        if (!idx_decode_page(file.record(page), limits, eng_profile_active->key_form, &p)) {
            return damaged("page " + std::to_string(page) + " not sound (count, child, key or order)");
        }
        // Stale items are reported without stopping the walk. The clip comes before the tests on
        // the count, so those judge the page as the clip leaves it.
        if (int stale = idx_clip_page(&p, bounds, index_def.duplicates); stale > 0) {
            check.problem(chk_kind::stale_items, name + ": page " + std::to_string(page) + " holds " +
                                                     std::to_string(stale) +
                                                     " items beyond its separators");
        }
        if (p.count == 0) {
            return damaged((root ? "root page " : "page ") + std::to_string(page) + " is empty");
        }
        // The root is exempt from the minimum of ENG_ORDER items. An under-full page is still
        // searchable, so this does not set broken.
        if (!root && p.count < ENG_ORDER) {
            check.problem(chk_kind::underfull_page, name + ": page " + std::to_string(page) +
                                                        " holds " + std::to_string(p.count) + " items");
        }
        if (p.leaf()) {
            if (leaf_depth < 0) leaf_depth = depth;
            if (leaf_depth != depth) return damaged("leaves at different depths");
        }
        // Slot 0 holds only the leftmost child, so the loop runs to count inclusive. With two
        // items the order is child 0, key 1, child 1, key 2, child 2, which gives the keys in
        // sequence.
        for (int i = 0; i <= p.count; ++i) {
            if (i > 0) keys.push_back({p.items[i].key, p.items[i].record});
            if (!p.leaf()) visit(p.items[i].child, depth + 1, false, idx_child_bounds(p, i, bounds));
        }
    }
};

// Uses the engine's own idx_compare instead of key_entry's ordering, so the check follows the rule
// the index is searched by. The test is strict: a result of 0 counts as out of order.
bool in_order(const key_entry& a, const key_entry& b, bool duplicates) {
    idx_item item{b.record, 0, {}};
    std::memcpy(item.key, b.key.c_str(), b.key.size() + 1);
    return idx_compare(a.key.c_str(), a.record, item, duplicates) < 0;
}

}  // namespace

int chk_report::count(chk_kind kind) const {
    int n = 0;
    for (const chk_problem& p : problems) n += p.kind == kind;
    return n;
}

const char* chk_kind_name(chk_kind kind) {
    switch (kind) {
    case chk_kind::data_damaged: return "data damaged";
    case chk_kind::leaked_record: return "leaked record";
    case chk_kind::index_damaged: return "index damaged";
    case chk_kind::orphan_page: return "orphan page";
    case chk_kind::underfull_page: return "under-full page";
    case chk_kind::stale_items: return "stale items";
    case chk_kind::orphan_key: return "orphan key";
    case chk_kind::missing_key: return "missing key";
    }
    return "";
}

chk_report chk_check_files(const std::string& data_name, int record_length,
                           const std::vector<chk_index_def>& indexes) {
    chk_report report;
    checker check(&report);
    record_file data;
    // With an empty data name the indexes are checked for their own structure alone, and no
    // problem is raised for the data file.
    bool data_ok = !data_name.empty() &&
                   check.open(data_name, record_length, chk_kind::data_damaged, &data);
    std::vector<int32_t> words;
    if (data_ok) {
        report.records = data.records;
        std::vector<bool> on_chain = check.free_chain(data_name, data, chk_kind::data_damaged, true);
        words.assign(static_cast<size_t>(data.records), 0);
        for (int32_t n = 1; n < data.records; ++n) {
            int32_t word = get32(data.record(n));
            words[static_cast<size_t>(n)] = word;
            // The chain is asked before the word, because a free record's word is a link and looks
            // just like that of a leaked one.
            if (on_chain[static_cast<size_t>(n)]) {
                ++report.free;
            } else if (word == ENG_LIVE) {
                ++report.live;
            } else if (word == ENG_MEMO_BLOCK) {
                ++report.memo_blocks;
            } else if (word == ENG_END_OF_CHAIN || word >= 1) {
                // An end mark or a link off the chain means the record was deleted but cannot be
                // reused. If the chain was cut short above, the free records behind the cut land
                // here too.
                check.problem(chk_kind::leaked_record,
                              data_name + ": record " + std::to_string(n) + " deleted but not on the free chain");
            } else {
                check.problem(chk_kind::data_damaged, data_name + ": record " + std::to_string(n) +
                                                          " has status word " + std::to_string(word));
            }
        }
    }
    for (const chk_index_def& index_def : indexes) {
        chk_index_stats stats;
        record_file file;
        if (!check.open(index_def.name, eng_page_record_size(index_def.key_length), chk_kind::index_damaged, &file)) {
            // Statistics are added even for an unusable index, so that report.indexes keeps the
            // same positions as the indexes passed in.
            report.indexes.push_back(stats);
            continue;
        }
        std::vector<bool> on_chain = check.free_chain(index_def.name, file, chk_kind::index_damaged, false);
        tree_walk walk{check, index_def.name, file, index_def, on_chain,
                       std::vector<bool>(static_cast<size_t>(file.records), false), {}, -1, false};
        const int32_t root = file.status.root_page;
        // Root 0 is an empty tree: nothing is visited, and the height below comes out as -1 + 1 =
        // 0.
        if (root != 0) walk.visit(root, 0, true, idx_bounds{});
        for (size_t i = 1; i < walk.keys.size() && !walk.broken; ++i) {
            if (!in_order(walk.keys[i - 1], walk.keys[i], index_def.duplicates)) {
                walk.damaged("keys out of order at \"" + walk.keys[i].key + "\"");
            }
        }
        // The walk refuses pages on the free chain, so no page counts twice: tree pages, free
        // pages and orphans together make up records - 1.
        for (int32_t n = 1; n < file.records && !walk.broken; ++n) {
            stats.pages += walk.in_tree[static_cast<size_t>(n)];
            stats.free_pages += on_chain[static_cast<size_t>(n)];
            if (!walk.in_tree[static_cast<size_t>(n)] && !on_chain[static_cast<size_t>(n)]) {
                check.problem(chk_kind::orphan_page, index_def.name + ": page " + std::to_string(n) +
                                                         " neither in the tree nor free");
            }
        }
        stats.keys = static_cast<int32_t>(walk.keys.size());
        stats.height = walk.leaf_depth + 1;
        report.indexes.push_back(stats);
        if (!data_ok || walk.broken) continue;
        std::set<key_entry> present;
        for (const key_entry& k : walk.keys) {
            present.insert(k);
            // The range test must come first, as the record number in a key may lie outside words.
            // It also rules out record 0, whose slot in words was left at 0 and would pass as
            // live.
            bool live = k.record >= 1 && k.record < data.records &&
                        words[static_cast<size_t>(k.record)] == ENG_LIVE;
            if (!live) {
                check.problem(chk_kind::orphan_key, index_def.name + ": key \"" + k.key + "\" names record " +
                                                        std::to_string(k.record) + ", not live");
            }
        }
        // A negative offset gives no place in the record to build the key from, so for such an
        // index only the direction from key to record is checked.
        if (index_def.key_offset < 0) continue;
        for (int32_t n = 1; n < data.records; ++n) {
            if (words[static_cast<size_t>(n)] != ENG_LIVE || get32(data.record(n)) != ENG_LIVE) continue;
            key_entry want{record_key(data.record(n), data.length, index_def), n};
            // The pair must match, not just the key: if records 4 and 7 both hold "AB" and the
            // index has "AB" for 4 only, record 7 is reported.
            if (present.count(want) == 0) {
                check.problem(chk_kind::missing_key, index_def.name + ": live record " + std::to_string(n) +
                                                         " has no key \"" + want.key + "\"");
            }
        }
    }
    return report;
}

std::string chk_dump_files(const std::string& data_name, int record_length,
                           const std::vector<chk_index_def>& indexes) {
    std::ostringstream out;
    auto status_line = [&](const std::string& name, const record_file& f) {
        out << name << ": " << f.bytes.size() << " bytes, " << f.records << " records of "
            << f.length << "\n  STATUS first free " << f.status.first_free << ", number free "
            << f.status.number_free << ", root " << f.status.root_page << ", record count "
            << f.status.record_count << ", record length " << f.status.record_length << "\n";
    };
    auto chain = [&](const record_file& f) {
        out << "  free chain:";
        int32_t at = f.status.first_free;
        // The step limit ends the listing of a cyclic chain, which is printed as it stands. A link
        // outside the file is printed too, before the loop stops at it.
        for (int32_t steps = 0; at != ENG_END_OF_CHAIN && steps <= f.records; ++steps) {
            out << ' ' << at;
            if (at < 1 || at >= f.records) break;
            at = get32(f.record(at));
        }
        out << "\n";
    };
    record_file data;
    data.length = record_length;
    if (load(data_name, &data.bytes) && data.bytes.size() >= ENG_STATUS_BYTES) {
        data.status = rec_decode_status(data.bytes.data());
        data.records = static_cast<int32_t>(data.bytes.size() / static_cast<size_t>(record_length));
        status_line(data_name, data);
        chain(data);
        for (int32_t n = 1; n < data.records; ++n) {
            out << "  record " << n << ": status " << get32(data.record(n)) << "\n";
        }
    } else {
        out << data_name << ": cannot be read\n";
    }
    for (const chk_index_def& index_def : indexes) {
        record_file f;
        f.length = eng_page_record_size(index_def.key_length);
        if (!load(index_def.name, &f.bytes) || f.bytes.size() < ENG_STATUS_BYTES) {
            out << index_def.name << ": cannot be read\n";
            continue;
        }
        f.status = rec_decode_status(f.bytes.data());
        f.records = static_cast<int32_t>(f.bytes.size() / static_cast<size_t>(f.length));
        status_line(index_def.name, f);
        chain(f);
        for (int32_t n = 1; n < f.records; ++n) {
            idx_page p{};
            // Pages are taken by number and not through the tree, so each is decoded under the
            // root's limits. Nothing is clipped either, and stale items therefore show up in the
            // listing.
            idx_page_limits limits{index_def.key_length, f.records, index_def.duplicates, true};
            if (!idx_decode_page(f.record(n), limits, eng_profile_active->key_form, &p)) {
                out << "  page " << n << ": not a sound page (count byte " << int{f.record(n)[0]} << ")\n";
                continue;
            }
            out << "  page " << n << ": " << int{p.count} << " items, leftmost " << p.leftmost() << "\n";
            for (int i = 1; i <= p.count; ++i) {
                out << "    " << i << " \"" << p.items[i].key << "\" record " << p.items[i].record
                    << " child " << p.items[i].child << "\n";
            }
        }
    }
    return out.str();
}
