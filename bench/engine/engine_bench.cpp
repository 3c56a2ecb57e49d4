// The engine against SQLite on the same workloads, in one run:
//
//   qk_engine_bench [RECORDS ...]        (default: 100000 1000000)
//
// Two record shapes: the family-member file (32-byte records, one unique
// 20-character key) and the patient file (363-byte records, one unique
// 32-character key and three keys with duplicates). For each size: bulk
// load, random key lookups, a full scan in key order, key-changing edits
// and deletes in exclusive mode, against SQLite with the journal and syncs
// off; then adds, edits and deletes one change at a time in shared mode,
// under the locks the programs take, against SQLite in WAL mode with one
// transaction per change (synchronous OFF on both SQLite sides, so neither
// side ever syncs: equal durability, said in the output); the engine's
// shared changes are measured with the journal as it runs (writes that
// cross a 4 KiB block copied first), with every write copied, and without
// a journal, as before it, in ten rounds that take turns with SQLite's.
// Prints microseconds per operation, the ratio engine / SQLite,
// the file sizes and the height of each tree; ends with the checker's
// verdict on the engine's files.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/file_check.h"
#include "engine/index_file.h"
#include "engine/journal.h"
#include "engine/locks.h"
#include "engine/page_cache.h"
#include "platform/dos_path.h"

namespace {

// A key's bytes inside the record. The length leaves out the NUL that record_bytes writes after
// the key, so a key takes length + 1 bytes from offset on, and the next key or the record's end
// must lie beyond them.
struct key_place {
    int offset;
    int length;
    bool duplicates;
    // Divides the hash in key_text, so it must not be 0 when duplicates is set; unique keys leave
    // it at 0.
    int distinct;  // duplicates: how many different values
};

struct shape {
    const char* name;
    int record_length;
    std::vector<key_place> keys;  // keys[0] is the unique key
};

const shape family{"family member", 32, {{4, 20, false, 0}}};
// With the NULs the keys take bytes 4 to 36, 40 to 48, 50 to 60 and 62 to 68, so no key overwrites
// another.
const shape patient{"patient", 363,
                    {{4, 32, false, 0}, {40, 8, true, 500}, {50, 10, true, 365}, {62, 6, true, 1000}}};

// The SplitMix64 step. Each part of it can be undone (adding a constant, xor with a right shift,
// multiplying by an odd number), so different inputs give different results; the unique keys rest
// on this.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The key of index k for item i in its version v (an edit makes a new
// version, which changes the unique key and the first duplicate key).
std::string key_text(const shape& s, size_t k, uint64_t i, uint32_t v) {
    const key_place& place = s.keys[k];
    char text[64];
    if (!place.duplicates) {
        // Prints 32 hex digits. The first 16 hold the whole of mix(i * 64 + v), so even a key cut
        // to 20 digits stays unique as long as v is below 64; from 64 on, item i would run into
        // the keys of item i + 1.
        std::snprintf(text, sizeof text, "%016llX%016llX",
                      static_cast<unsigned long long>(mix(i * 64 + v)),
                      static_cast<unsigned long long>(mix(i * 64 + v + 7)));
    } else {
        // The version enters for index 1 alone, so an edit leaves the keys of indexes 2 and 3 as
        // they are. The remainder limits the key to place.distinct values, shared by many items.
        uint64_t value = mix((i + (k == 1 ? v : 0)) * 8 + k) % static_cast<uint64_t>(place.distinct);
        // Gives 30 characters, of which the last length are kept: value 42 with length 6 becomes
        // "000042". The leading G falls away for the lengths used here, and the digits kept must
        // be enough for distinct - 1.
        std::snprintf(text, sizeof text, "G%029llu", static_cast<unsigned long long>(value));
        std::string t = text;
        return t.substr(t.size() - static_cast<size_t>(place.length));
    }
    return std::string(text, static_cast<size_t>(place.length));
}

// Builds the same bytes for the same item and version each time, so both sides store identical
// records and nothing has to be remembered between phases.
std::vector<uint8_t> record_bytes(const shape& s, uint64_t i, uint32_t v) {
    std::vector<uint8_t> r(static_cast<size_t>(s.record_length), 0);
    // Bytes 0 to 3 stay zero; the letters start at byte 4 and shift with the item number.
    for (size_t b = 4; b < r.size(); ++b) r[b] = static_cast<uint8_t>('a' + (i + b) % 26);
    for (size_t k = 0; k < s.keys.size(); ++k) {
        std::string key = key_text(s, k, i, v);
        // The + 1 copies the NUL too. In the family record the key fills bytes 4 to 23, the NUL
        // lands on 24 and the filler letters go on from 25.
        std::memcpy(&r[static_cast<size_t>(s.keys[k].offset)], key.c_str(), key.size() + 1);
    }
    return r;
}

double now_us() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so a difference of two readings
    // is a true duration.
    return static_cast<double>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count()) / 1000.0;
}

// Times body, which does `count` operations; microseconds per operation.
double per_op(size_t count, const std::function<void()>& body) {
    double start = now_us();
    body();
    // A count of 0 divides by 1, which avoids a division by zero.
    return (now_us() - start) / static_cast<double>(count == 0 ? 1 : count);
}

// Exits without unwinding, so the removal calls at the end of run and main are skipped and the
// files of a failed run stay in the temporary directory.
[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "qk_engine_bench: %s\n", what);
    std::exit(2);
}

// The engine calls here report failure through globals rather than return values. run calls this
// after each timed phase, outside the measured time, so a failed phase ends the program before its
// figures are printed.
void engine_must(const char* what) {
    if (eng_error_latched != 0 || eng_error != 0) die(what);
}

// The workload's state: which items are live and in which version.
struct population {
    std::vector<uint32_t> version;  // per item
    std::vector<uint8_t> live;
    // Edits take items from the front and deletes from the back, so an item to be deleted has not
    // been edited before.
    std::vector<uint64_t> order;    // items in a random order, for edits and deletes
};

// The fixed seed gives the same order on each call; run makes one population per side, and both
// sides therefore change the same items in the same sequence while counting versions separately.
population make_population(size_t n) {
    population p;
    p.version.assign(n, 0);
    p.live.assign(n, 1);
    p.order.resize(n);
    std::iota(p.order.begin(), p.order.end(), 0);
    std::mt19937_64 rng(42);
    std::shuffle(p.order.begin(), p.order.end(), rng);
    return p;
}

// ---------------------------------------------------------------- engine

struct engine_set {
    // Not owned; the shape must outlive the set.
    const shape* s;
    rec_file_block data{};
    std::vector<idx_file_block> indexes;

    // Drive D: is mapped to the run's directory by dos_path_reset, which has to come before make
    // or open.
    std::string data_name() const { return "D:\\BENCH.DAT"; }
    std::string index_name(size_t k) const { return "D:\\BENCH.K" + std::to_string(k + 1); }

    void make() {
        rec_make_file(&data, data_name().c_str(), s->record_length);
        indexes.assign(s->keys.size(), idx_file_block{});
        for (size_t k = 0; k < s->keys.size(); ++k) {
            idx_make(&indexes[k], index_name(k).c_str(), s->keys[k].length, s->keys[k].duplicates);
        }
        engine_must("make");
    }
    void open() {
        rec_open_file(&data, data_name().c_str(), s->record_length);
        // Starts from blank blocks, since run closes and reopens the same set many times.
        indexes.assign(s->keys.size(), idx_file_block{});
        for (size_t k = 0; k < s->keys.size(); ++k) {
            idx_open(&indexes[k], index_name(k).c_str(), s->keys[k].length, s->keys[k].duplicates);
        }
        engine_must("open");
    }
    void close() {
        rec_close_file(&data);
        for (auto& ix : indexes) idx_close(&ix);
        engine_must("close");
    }

    // Tries again at once, without a pause, until the lock call returns 0. In the calls below a
    // last argument of 0 takes a lock and 1 releases it.
    static void wait(const std::function<int16_t()>& lock) {
        while (lock() != 0) {
        }
    }
    // One key change under the index's STATUS lock (nothing in exclusive mode).
    void key_change(size_t k, bool add, int32_t record, const std::string& key) {
        idx_file_block* ix = &indexes[k];
        wait([&] { return rec_lock_status(&ix->file, 0); });
        char text[ENG_SLOT_KEY_BYTES];
        // The index calls get a local buffer of the slot's key size, cut and NUL-ended by
        // snprintf, instead of the string's own storage.
        std::snprintf(text, sizeof text, "%s", key.c_str());
        int32_t n = record;
        if (add) {
            idx_add_key(ix, record, text);
        } else {
            idx_delete_key(ix, &n, text);
        }
        // Checked per change, since a refused key would leave index and data file out of step and
        // make the later figures meaningless.
        if (!eng_ok) die("key change refused");
        rec_lock_status(&ix->file, 1);
    }
    // Looks in the unique index, whose keys name one record each. Every caller asks for an item
    // known to be present, so a miss ends the program.
    int32_t find(const std::string& unique_key) {
        char text[ENG_SLOT_KEY_BYTES];
        std::snprintf(text, sizeof text, "%s", unique_key.c_str());
        int32_t n = 0;
        idx_find_key(&indexes[0], &n, text);
        if (!eng_ok) die("key not found");
        return n;
    }

    void add(uint64_t i, uint32_t v) {
        std::vector<uint8_t> r = record_bytes(*s, i, v);
        wait([&] { return rec_lock_region(&data, 0, 0); });
        int32_t n = 0;
        rec_add(&data, &n, r.data());
        // The new record is locked before region 0 is released, so there is no moment in which the
        // record exists without a lock while its keys are still missing.
        wait([&] { return rec_lock_region(&data, n, 0); });
        rec_lock_region(&data, 0, 1);
        for (size_t k = 0; k < s->keys.size(); ++k) key_change(k, true, n, key_text(*s, k, i, v));
        rec_lock_region(&data, n, 1);
    }
    // Finds the record by its old unique key, moves the changed keys, then writes the new body,
    // holding the record's lock from before the first key change until after the write.
    void edit(uint64_t i, uint32_t from, uint32_t to) {
        int32_t n = find(key_text(*s, 0, i, from));
        wait([&] { return rec_lock_region(&data, n, 0); });
        for (size_t k = 0; k < s->keys.size(); ++k) {
            std::string before = key_text(*s, k, i, from);
            std::string after = key_text(*s, k, i, to);
            // Saves work for keys that the version does not touch, and for index 1 when both
            // versions happen to give the same value. Without it the add would offer an index a
            // key and record pair it already holds.
            if (before == after) continue;
            // Adding before deleting keeps the record reachable through this index at every
            // moment.
            key_change(k, true, n, after);
            key_change(k, false, n, before);
        }
        std::vector<uint8_t> r = record_bytes(*s, i, to);
        rec_put(&data, n, r.data());
        rec_lock_region(&data, n, 1);
    }
    // Region 0 stays locked through the whole delete, unlike in add, which gives it back before
    // the key changes. The key texts come from key_text, not from the record, so deleting the
    // record first loses nothing that is needed.
    void remove(uint64_t i, uint32_t v) {
        int32_t n = find(key_text(*s, 0, i, v));
        wait([&] { return rec_lock_region(&data, 0, 0); });
        wait([&] { return rec_lock_region(&data, n, 0); });
        rec_delete(&data, n);
        for (size_t k = 0; k < s->keys.size(); ++k) key_change(k, false, n, key_text(*s, k, i, v));
        rec_lock_region(&data, n, 1);
        rec_lock_region(&data, 0, 1);
    }
};

// ---------------------------------------------------------------- SQLite

struct sqlite_set {
    const shape* s;
    sqlite3* db = nullptr;
    // The four statements are prepared once in open and reused for each operation, so parsing SQL
    // is not part of the change and lookup figures.
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* lookup = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* erase = nullptr;

    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), message != nullptr ? message : "?");
            die("sqlite");
        }
    }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) die(sqlite3_errmsg(db));
        return st;
    }
    // Creates the table and indexes, then builds the statements from the number of keys. Parameter
    // 1 is the body and key k (from 0) is parameter k + 2, which bind_record relies on.
    void open(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) die("sqlite open");
        std::string columns = "id INTEGER PRIMARY KEY, body BLOB";
        for (size_t k = 0; k < s->keys.size(); ++k) {
            columns += ", k" + std::to_string(k + 1) + " TEXT COLLATE BINARY";
        }
        exec("CREATE TABLE IF NOT EXISTS t(" + columns + ")");
        for (size_t k = 0; k < s->keys.size(); ++k) {
            std::string c = "k" + std::to_string(k + 1);
            // For the first key this gives CREATE UNIQUE INDEX IF NOT EXISTS ik1 ON t(k1); keys
            // with duplicates get a plain index.
            exec(std::string("CREATE ") + (s->keys[k].duplicates ? "" : "UNIQUE ") +
                 "INDEX IF NOT EXISTS i" + c + " ON t(" + c + ")");
        }
        std::string names = "body";
        std::string marks = "?1";
        std::string sets = "body = ?1";
        for (size_t k = 0; k < s->keys.size(); ++k) {
            std::string c = "k" + std::to_string(k + 1);
            names += ", " + c;
            marks += ", ?" + std::to_string(k + 2);
            sets += ", " + c + " = ?" + std::to_string(k + 2);
        }
        insert = prepare("INSERT INTO t(" + names + ") VALUES(" + marks + ")");
        lookup = prepare("SELECT body FROM t WHERE k1 = ?1");
        // The old key needs a parameter of its own after the new values. With one key the text is
        // UPDATE t SET body = ?1, k1 = ?2 WHERE k1 = ?3; with four keys the last parameter is ?6.
        update = prepare("UPDATE t SET " + sets + " WHERE k1 = ?" + std::to_string(s->keys.size() + 2));
        erase = prepare("DELETE FROM t WHERE k1 = ?1");
    }
    void close() {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (sqlite3_stmt* st : {insert, lookup, update, erase}) sqlite3_finalize(st);
        sqlite3_close(db);
    }
    static void step_done(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) die("sqlite step");
        // A statement must be reset before it can be bound and run again.
        sqlite3_reset(st);
    }
    void bind_record(sqlite3_stmt* st, uint64_t i, uint32_t v) {
        std::vector<uint8_t> r = record_bytes(*s, i, v);
        // SQLITE_TRANSIENT makes SQLite take its own copy; r is gone when this method returns,
        // before the statement is stepped.
        sqlite3_bind_blob(st, 1, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
        for (size_t k = 0; k < s->keys.size(); ++k) {
            std::string key = key_text(*s, k, i, v);
            sqlite3_bind_text(st, static_cast<int>(k + 2), key.c_str(), -1, SQLITE_TRANSIENT);
        }
    }
    void add(uint64_t i, uint32_t v) {
        bind_record(insert, i, v);
        step_done(insert);
    }
    void get(uint64_t i, uint32_t v, std::vector<uint8_t>* out) {
        std::string key = key_text(*s, 0, i, v);
        sqlite3_bind_text(lookup, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(lookup) != SQLITE_ROW) die("sqlite lookup");
        const auto* body = static_cast<const uint8_t*>(sqlite3_column_blob(lookup, 0));
        // Copied before the reset, because the column's pointer is no longer valid after it.
        out->assign(body, body + sqlite3_column_bytes(lookup, 0));
        sqlite3_reset(lookup);
    }
    void edit(uint64_t i, uint32_t from, uint32_t to) {
        bind_record(update, i, to);
        std::string key = key_text(*s, 0, i, from);
        sqlite3_bind_text(update, static_cast<int>(s->keys.size() + 2), key.c_str(), -1, SQLITE_TRANSIENT);
        step_done(update);
        // An UPDATE that matches no row also ends with SQLITE_DONE, so the row count is what shows
        // that the old key was found.
        if (sqlite3_changes(db) != 1) die("sqlite edit");
    }
    void remove(uint64_t i, uint32_t v) {
        std::string key = key_text(*s, 0, i, v);
        sqlite3_bind_text(erase, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        step_done(erase);
        if (sqlite3_changes(db) != 1) die("sqlite delete");
    }
    size_t scan() {
        sqlite3_stmt* st = prepare("SELECT body FROM t ORDER BY k1");
        size_t rows = 0;
        size_t bytes = 0;
        // An error ends the loop just as the last row does; run notices it because the count then
        // differs from n.
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            bytes += static_cast<size_t>(sqlite3_column_bytes(st, 0));
        }
        sqlite3_finalize(st);
        return bytes == 0 ? 0 : rows;
    }
};

// ---------------------------------------------------------------- runs

struct figure {
    std::string what;
    double engine;
    double sqlite;
};

void print_figures(const std::vector<figure>& figures) {
    std::printf("  %-52s %14s %14s %8s\n", "operation", "engine us/op", "SQLite us/op", "ratio");
    for (const figure& f : figures) {
        std::printf("  %-52s %14.2f %14.2f %8.2f\n", f.what.c_str(), f.engine, f.sqlite,
                    f.sqlite > 0 ? f.engine / f.sqlite : 0.0);
    }
}

// Decimal megabytes; a file that cannot be measured counts as 0.
double megabytes(const std::filesystem::path& p) {
    std::error_code ec;
    auto size = std::filesystem::file_size(p, ec);
    return ec ? 0.0 : static_cast<double>(size) / 1e6;
}

// Runs all phases for one shape and size in an emptied directory and returns their figures. The
// phases build on each other: lookups need every item in version 0, so they come before the edits,
// and the shared phase works on items the exclusive phase left alone.
std::vector<figure> run(const shape& s, size_t n, const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    dos_path_reset(("D=" + dir.string()).c_str());
    const size_t lookups = std::min<size_t>(n, 100000);
    // For 100000 records this is 10000 exclusive edits and as many deletes, with 2000 shared
    // changes; for 1000000 it is 20000 and again 2000.
    const size_t changes = std::min<size_t>(n / 10, 20000);
    const size_t shared_changes = std::min<size_t>(n / 50, 2000);
    std::vector<figure> figures;
    std::mt19937_64 rng(7);
    std::vector<uint64_t> probes(lookups);
    // All probes are below n, so each one hits; an item may come up more than once. Both sides use
    // the same list.
    for (auto& p : probes) p = rng() % n;

    population ep = make_population(n);
    population sp = make_population(n);
    engine_set e{&s, {}, {}};
    sqlite_set q{&s};

    // Exclusive mode against SQLite without journal or syncs.
    eng_shared_mode = 0;
    e.make();
    q.open((dir / "bench.db").string());
    q.exec("PRAGMA journal_mode = OFF");
    q.exec("PRAGMA synchronous = OFF");
    figure load{"bulk load (exclusive)", 0, 0};
    load.engine = per_op(n, [&] {
        for (uint64_t i = 0; i < n; ++i) e.add(i, 0);
        // The flushes are inside the timed body, so pages still held in memory are written at the
        // engine's expense, as COMMIT is at SQLite's.
        rec_flush_file(&e.data);
        for (auto& ix : e.indexes) idx_flush(&ix);
    });
    engine_must("load");
    load.sqlite = per_op(n, [&] {
        // One transaction for the whole load; without it each insert would commit by itself.
        q.exec("BEGIN");
        for (uint64_t i = 0; i < n; ++i) q.add(i, 0);
        q.exec("COMMIT");
    });
    figures.push_back(load);

    std::vector<uint8_t> buffer(static_cast<size_t>(s.record_length));
    figure lookup{"random key lookup + read", 0, 0};
    lookup.engine = per_op(lookups, [&] {
        for (uint64_t i : probes) rec_get(&e.data, e.find(key_text(s, 0, i, 0)), buffer.data());
    });
    engine_must("lookup");
    lookup.sqlite = per_op(lookups, [&] {
        for (uint64_t i : probes) q.get(i, 0, &buffer);
    });
    figures.push_back(lookup);

    figure scan{"full scan in key order", 0, 0};
    size_t scanned = 0;
    scan.engine = per_op(n, [&] {
        idx_reset_position(&e.indexes[0]);
        char key[ENG_SLOT_KEY_BYTES];
        int32_t record = 0;
        for (;;) {
            idx_next_key(&e.indexes[0], &record, key);
            // The end of the index shows as eng_ok being false. The checks after the timing tell a
            // true end from an error or a scan that stopped early.
            if (!eng_ok) break;
            rec_get(&e.data, record, buffer.data());
            ++scanned;
        }
    });
    engine_must("scan");
    if (scanned != n) die("engine scan count");
    scan.sqlite = per_op(n, [&] {
        if (q.scan() != n) die("sqlite scan count");
    });
    figures.push_back(scan);

    figure edit{"key-changing edit", 0, 0};
    edit.engine = per_op(changes, [&] {
        for (size_t c = 0; c < changes; ++c) {
            uint64_t i = ep.order[c];
            e.edit(i, ep.version[i], ep.version[i] + 1);
            ++ep.version[i];
        }
    });
    engine_must("edit");
    edit.sqlite = per_op(changes, [&] {
        q.exec("BEGIN");
        for (size_t c = 0; c < changes; ++c) {
            uint64_t i = sp.order[c];
            q.edit(i, sp.version[i], sp.version[i] + 1);
            ++sp.version[i];
        }
        q.exec("COMMIT");
    });
    figures.push_back(edit);

    figure erase{"delete", 0, 0};
    erase.engine = per_op(changes, [&] {
        for (size_t c = 0; c < changes; ++c) {
            // Counts down from the end: with n = 100000 the edits took order[0] to order[9999],
            // and the deletes take order[99999] down to order[90000].
            uint64_t i = ep.order[n - 1 - c];
            e.remove(i, ep.version[i]);
            ep.live[i] = 0;
        }
    });
    engine_must("delete");
    erase.sqlite = per_op(changes, [&] {
        q.exec("BEGIN");
        for (size_t c = 0; c < changes; ++c) {
            uint64_t i = sp.order[n - 1 - c];
            q.remove(i, sp.version[i]);
            sp.live[i] = 0;
        }
        q.exec("COMMIT");
    });
    figures.push_back(erase);
    // The files are closed in the mode they were opened in, before eng_shared_mode changes.
    e.close();

    // Shared mode, one change at a time under the programs' locks, against
    // WAL with a transaction per change.
    eng_shared_mode = 1;
    e.open();
    q.exec("PRAGMA journal_mode = WAL");
    q.exec("PRAGMA synchronous = OFF");  // no sync at all, as the engine: equal durability
    // The engine once per journal mode, each on items of its own, and
    // SQLite, in rounds: each round times a slice of adds, edits and
    // deletes on every side in turn, so that a machine whose load changes
    // during the run weighs on both sides alike. A side's figure is its
    // time over all rounds.
    const std::pair<eng_journal_mode, const char*> modes[] = {
        {eng_journal_mode::crossing_blocks, ""},
        {eng_journal_mode::every_write, ", every write journaled"},
        {eng_journal_mode::off, ", no journal"},
    };
    constexpr size_t MODES = std::size(modes);
    constexpr size_t ROUNDS = 10;
    // At least one change per round, so small sizes do more than shared_changes: n = 100 gives
    // shared_changes 2, slice 1 and shared_done 10. The averages therefore divide by shared_done.
    const size_t slice = std::max<size_t>(shared_changes / ROUNDS, 1);
    const size_t shared_done = slice * ROUNDS;
    // First index the journal mode, second the operation: 0 add, 1 edit, 2 delete, in the order of
    // ops below.
    double engine_us[MODES][3] = {};
    double sqlite_us[3] = {};
    auto timed = [](double* total, const std::function<void()>& body) {
        const double start = now_us();
        body();
        *total += now_us() - start;
    };
    for (size_t round = 0; round < ROUNDS; ++round) {
        for (size_t m = 0; m < MODES; ++m) {
            eng_journal = modes[m].first;
            e.close();
            e.open();  // the journal is taken (or not) at open
            // Each mode has its own block of shared_done numbers, cut into one slice per round.
            // With shared_done 2000 and slice 200, mode 1 in round 3 takes 2600 to 2799.
            const size_t first = m * shared_done + round * slice;
            timed(&engine_us[m][0], [&] {
                // Items from n on lie outside the population, so their keys are new and their
                // versions need no tracking.
                for (size_t c = first; c < first + slice; ++c) e.add(n + c, 0);
            });
            engine_must("shared add");
            timed(&engine_us[m][1], [&] {
                // Starting at changes skips the items edited in exclusive mode; the deletes below
                // skip the same number from the back.
                for (size_t c = changes + first; c < changes + first + slice; ++c) {
                    uint64_t i = ep.order[c];
                    e.edit(i, ep.version[i], ep.version[i] + 1);
                    ++ep.version[i];
                }
            });
            engine_must("shared edit");
            timed(&engine_us[m][2], [&] {
                for (size_t c = changes + first; c < changes + first + slice; ++c) {
                    uint64_t i = ep.order[n - 1 - c];
                    e.remove(i, ep.version[i]);
                }
            });
            engine_must("shared delete");
        }
        // SQLite runs once per round, on the items of mode 0. There is no BEGIN here, so each
        // statement is a transaction of its own.
        const size_t first = round * slice;
        timed(&sqlite_us[0], [&] {
            for (size_t c = first; c < first + slice; ++c) q.add(n + c, 0);
        });
        timed(&sqlite_us[1], [&] {
            for (size_t c = changes + first; c < changes + first + slice; ++c) {
                uint64_t i = sp.order[c];
                q.edit(i, sp.version[i], sp.version[i] + 1);
                ++sp.version[i];
            }
        });
        timed(&sqlite_us[2], [&] {
            for (size_t c = changes + first; c < changes + first + slice; ++c) {
                uint64_t i = sp.order[n - 1 - c];
                q.remove(i, sp.version[i]);
            }
        });
    }
    // The last mode in the table is off, and the setting is global, so it is put back for the next
    // run.
    eng_journal = eng_journal_mode::crossing_blocks;
    const char* ops[] = {"add", "key-changing edit", "delete"};
    const double per = static_cast<double>(shared_done);
    for (size_t op = 0; op < 3; ++op) {
        for (size_t m = 0; m < MODES; ++m) {
            // The three rows of one operation share a single SQLite figure, since SQLite was timed
            // once for all journal modes.
            figures.push_back({std::string(ops[op]) + " (shared" + modes[m].second + ") / WAL",
                               engine_us[m][op] / per, sqlite_us[op] / per});
        }
    }
    e.close();
    // Moves the log's content into bench.db and empties the log, so the size printed below covers
    // the whole database.
    q.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    q.close();
    eng_shared_mode = 0;

    std::printf("\n%s file, %zu records of %d bytes, %zu key%s\n", s.name, n, s.record_length,
                s.keys.size(), s.keys.size() == 1 ? "" : "s");
    print_figures(figures);
    std::printf("  files: BENCH.DAT %.1f MB", megabytes(dir / "BENCH.DAT"));
    std::vector<chk_index_def> index_defs;
    for (size_t k = 0; k < s.keys.size(); ++k) {
        index_defs.push_back({e.index_name(k), s.keys[k].length, s.keys[k].duplicates, s.keys[k].offset});
    }
    // Runs after e.close, on the files as the last shared round left them.
    chk_report report = chk_check_files(e.data_name(), s.record_length, index_defs);
    for (size_t k = 0; k < s.keys.size(); ++k) {
        // The report may list fewer indexes than were asked for; the height is then shown as 0.
        int height = k < report.indexes.size() ? report.indexes[k].height : 0;
        std::printf(", K%zu %.1f MB (height %d)", k + 1,
                    megabytes(dir / ("BENCH.K" + std::to_string(k + 1))), height);
    }
    std::printf("; SQLite %.1f MB\n", megabytes(dir / "bench.db"));
    // Shows the first problem alone. A bad verdict is printed but does not stop the remaining runs
    // or change the exit code.
    std::printf("  checker: %s\n", report.sound() ? "sound" : report.problems.front().text.c_str());
    std::fflush(stdout);
    std::filesystem::remove_all(dir);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a value the caller has already set, here and in the next line.
    setenv("QK_KEYS", "/dev/null", 0);
    setenv("QK_ENG_RETRY_MS", "0", 0);
    std::vector<size_t> sizes;
    // Text that is not a number becomes 0 and is refused by the size check below.
    for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<size_t>(std::strtoull(argv[i], nullptr, 10)));
    if (sizes.empty()) sizes = {100000, 1000000};
    for (size_t n : sizes) {
        // Keeps edits and deletes apart. With n = 100 there are 10 exclusive and 3 * 10 shared
        // changes of each kind, so edits use order[0] to order[39] and deletes order[60] to
        // order[99]; with 50 records the two ranges would overlap.
        if (n < 100) die("at least 100 records");
    }
    eng_init();
    eng_fatal_hook = eng_empty_hook;
    // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char tmpl[] = "/tmp/qk-engine-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) die("no temporary directory");
    const std::filesystem::path base = tmpl;
    std::printf("engine against SQLite %s; times in microseconds per operation\n", sqlite3_libversion());
    std::printf("durability, the same on both sides: no change is synced to the disk (the engine never\n"
                "syncs a change; SQLite runs exclusive work with journal_mode OFF and shared work with\n"
                "journal_mode WAL, both with synchronous OFF, so its checkpoints do not sync either)\n");
    std::printf("shared changes: ten rounds, each timing a slice of adds, edits and deletes on every\n"
                "side in turn (the engine in each journal mode, then SQLite); a figure is the time of\n"
                "all rounds over all changes\n");
    std::printf("memory: the engine's exclusive page cache grows to %d pages of %zu bytes (%.1f MB);\n"
                "SQLite keeps its default page cache (cache_size -2000, about 2 MB)\n",
                static_cast<int>(eng_exclusive_cache_slots), sizeof(idx_page),
                static_cast<double>(eng_exclusive_cache_slots) * static_cast<double>(sizeof(idx_page)) / 1e6);
    std::vector<std::pair<std::string, std::vector<figure>>> runs;
    for (size_t n : sizes) {
        for (const shape* s : {&family, &patient}) {
            // Compares pointers, not text; this works because s points at family itself.
            runs.emplace_back(std::string(s->name == family.name ? "family" : "patient") + " " +
                                  std::to_string(n),
                              run(*s, n, base / "run"));
        }
    }
    std::printf("\nratios engine / SQLite, every run\n  %-52s", "operation");
    for (const auto& r : runs) std::printf(" %16s", r.first.c_str());
    std::printf("\n");
    // The first run supplies the row labels for all. This holds because run pushes the same
    // figures in the same order whatever the shape and size: five exclusive ones, then three
    // operations times three journal modes.
    for (size_t row = 0; row < runs.front().second.size(); ++row) {
        std::printf("  %-52s", runs.front().second[row].what.c_str());
        for (const auto& r : runs) {
            const figure& f = r.second[row];
            std::printf(" %16.2f", f.sqlite > 0 ? f.engine / f.sqlite : 0.0);
        }
        std::printf("\n");
    }
    std::filesystem::remove_all(base);
    return 0;
}
