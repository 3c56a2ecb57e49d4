// Crash safety in shared mode: a station is killed (as a power cut) right
// after one of its writes, at points sampled over a run of adds, edits and
// deletes that splits and merges index pages. Afterwards the files may hold
// leaked records, orphan keys, orphan pages, under-full pages, stale items
// and missing keys, all of which rebuilding the indexes repairs; never a
// live record on the free chain, a damaged free chain or index, or a lost
// record that the station had finished.
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <random>

#include "engine/journal.h"
#include "engine_fixture.h"
#include "station.h"

namespace {

// What the station reports: the start of each operation (with the writes
// made so far) and its end (the record as it left it, or deleted).
struct station_message {
    char what;        // 'B' an operation begins, 'D' it is done
    char kind;        // 'A' add, 'E' edit, 'R' remove
    char group;
    int32_t record;   // 0 at the start of an add
    int32_t counter;  // done: -1 when deleted
    uint32_t writes;  // begin: writes before the operation
    char key[24];
};

void send(int fd, const station_message& m) {
    if (write(fd, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(11);
}

// The same run every time: adds first so that the unique index splits, then
// a mix that deletes down far enough to merge pages and reuses records.
void run_station(int report_fd) {
    station st;
    if (!st.open()) _exit(10);
    std::mt19937 rng(12345);
    std::map<int32_t, station_record> mine;
    auto begin = [&](char kind, int32_t n) {
        send(report_fd, {'B', kind, 0, n, 0, dos_fault_writes(), {}});
    };
    auto done = [&](char kind, int32_t n, const station_record* r) {
        station_message m{'D', kind, 0, n, -1, 0, {}};
        if (r != nullptr) {
            m.counter = r->counter;
            m.group = r->group;
            std::snprintf(m.key, sizeof m.key, "%s", r->key.c_str());
        }
        send(report_fd, m);
    };
    int seq = 0;
    for (int op = 0; op < 260; ++op) {
        const int roll = static_cast<int>(rng() % 100);
        const bool adding = op < 90 || (op < 170 ? roll < 30 : roll < 40) || mine.empty();
        if (adding) {
            station_record r{"K" + std::to_string(rng() % 100000) + "-" + std::to_string(seq++),
                             static_cast<char>('A' + rng() % 3), op};
            begin('A', 0);
            int32_t n = st.add(r);
            mine[n] = r;
            done('A', n, &r);
        } else {
            auto it = std::next(mine.begin(), static_cast<long>(rng() % mine.size()));
            if (roll < 45) {
                station_record after{"E" + std::to_string(rng() % 100000) + "-" + std::to_string(seq++),
                                     static_cast<char>('A' + rng() % 3), op};
                begin('E', it->first);
                st.edit(it->first, it->second, after);
                it->second = after;
                done('E', it->first, &after);
            } else {
                int32_t n = it->first;
                begin('R', n);
                st.remove(n, it->second);
                mine.erase(it);
                done('R', n, nullptr);
            }
        }
        if (eng_error_latched != 0) _exit(12);
    }
    st.close();
}

struct operation_span {
    char kind;
    uint32_t first_write;  // writes before it
};

class Crash : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        saved_ = bytes_of_set();
    }
    std::vector<std::vector<uint8_t>> bytes_of_set() const {
        return {bytes("STN.DAT"), bytes("STN.K1"), bytes("STN.K2")};
    }
    void restore_set() const {
        const char* names[] = {"STN.DAT", "STN.K1", "STN.K2"};
        for (int i = 0; i < 3; ++i) write_bytes(names[i], saved_[static_cast<size_t>(i)]);
    }
    // Runs the station with the plan; returns its end (exit code, or 128 +
    // signal) and fills the records it reported finished.
    // Runs the station with the plan; returns its end (exit code, or 128 +
    // signal), fills the records it had finished (the record whose change
    // was under way at the end is left out: it may hold its old or its new
    // content) and the operations it began.
    // kill_after_us >= 0: the station is killed from here that many
    // microseconds after it starts, wherever it is.
    int run(const dos_fault_plan& plan, std::map<int32_t, station_message>* finished,
            std::vector<operation_span>* spans, long kill_after_us = -1) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        pid_t pid = fork_station([&] {
            close(fds[0]);
            dos_fault_set(&plan);
            run_station(fds[1]);
            return 0;
        });
        close(fds[1]);
        if (kill_after_us >= 0) {
            usleep(static_cast<useconds_t>(kill_after_us));
            kill(pid, SIGKILL);
        }
        station_message m{};
        int32_t under_way = 0;
        while (read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
            if (m.what == 'B') {
                under_way = m.record;
                if (spans != nullptr) spans->push_back({m.kind, m.writes});
            } else {
                under_way = 0;
                if (m.counter < 0) finished->erase(m.record);
                if (m.counter >= 0) (*finished)[m.record] = m;
            }
        }
        if (under_way != 0) finished->erase(under_way);
        close(fds[0]);
        return wait_station(pid);
    }
    // After a station was killed: what the next station finds once the
    // journals are replayed. The checker finds no damage (leaked records,
    // orphan keys and pages, under-full pages and stale items are allowed),
    // every finished record is as the station left it, and new records
    // come from a sound free chain.
    void expect_sound_after_kill(const std::map<int32_t, station_message>& finished) {
        for (const char* name : {"D:\\STN.DAT", "D:\\STN.K1", "D:\\STN.K2"}) {
            EXPECT_GE(eng_replay_journal(name), 0) << name;
        }
        chk_report report = chk_check_files("D:\\STN.DAT", STATION_RECORD, station_indexes());
        for (const chk_problem& p : report.problems) {
            EXPECT_NE(p.kind, chk_kind::data_damaged) << p.text;
            EXPECT_NE(p.kind, chk_kind::index_damaged) << p.text;
        }
        rec_file_block f{};
        rec_open_file(&f, "D:\\STN.DAT", STATION_RECORD);
        ASSERT_TRUE(eng_ok);
        for (const auto& [n, m] : finished) {
            std::vector<uint8_t> got(STATION_RECORD);
            rec_get(&f, n, got.data());
            EXPECT_TRUE(got == station::encode({m.key, m.group, m.counter})) << "record " << n;
        }
        for (int i = 0; i < 3 && eng_error_latched == 0; ++i) {
            int32_t n = 0;
            rec_add(&f, &n, station::encode({"AFTER", 'A', i}).data());
            EXPECT_EQ(finished.count(n), 0u) << "record " << n << " handed out again";
        }
        EXPECT_EQ(eng_error_latched, 0);
        rec_close_file(&f);
    }
    std::vector<std::vector<uint8_t>> saved_;
};

}  // namespace

TEST_F(Crash, KilledAfterAnyWriteLosesNoFinishedRecordAndNeverHandsOneOutTwice) {
    std::map<int32_t, station_message> finished;
    std::vector<operation_span> spans;
    ASSERT_EQ(run(dos_fault_plan{}, &finished, &spans), 0);
    ASSERT_EQ(spans.size(), 260u);
    EXPECT_EQ(check_problems("D:\\STN.DAT", STATION_RECORD, station_indexes()), "");

    // Kill after every write of some operations: the add that splits the
    // unique index's first page, and from the later mix (pages merging,
    // records reused from the free chain) the first adds, edits and removes.
    std::vector<size_t> chosen{36};
    std::map<char, int> taken;
    for (size_t i = 120; i + 1 < spans.size(); ++i) {
        if (taken[spans[i].kind]++ < (spans[i].kind == 'E' ? 1 : 3)) chosen.push_back(i);
    }
    for (size_t op : chosen) {
        for (uint32_t k = spans[op].first_write + 1; k <= spans[op + 1].first_write; ++k) {
            SCOPED_TRACE(std::string("operation ") + std::to_string(op) + " (" + spans[op].kind +
                         "), killed after write " + std::to_string(k));
            restore_set();
            finished.clear();
            dos_fault_plan plan{};
            plan.kill_after_write = k;
            ASSERT_EQ(run(plan, &finished, nullptr), 128 + SIGKILL);
            expect_sound_after_kill(finished);
            ASSERT_FALSE(HasFailure());
        }
    }
}

// Kills at any moment, not only between writes: at random times from
// outside, and in the middle of a write (cut after a random byte, then the
// process gone). A kill tears a write only where it crosses a 4 KiB block
// of the file, and only such writes are copied into the journal; a cut
// anywhere, as made here, needs every write copied.
TEST_F(Crash, KilledAtRandomMomentsLeavesTheFilesSound) {
    std::map<int32_t, station_message> finished;
    std::vector<operation_span> spans;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run(dos_fault_plan{}, &finished, &spans), 0);
    const long run_us = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    const uint32_t writes = spans.back().first_write;
    std::mt19937 rng(2026);
    for (int trial = 0; trial < 60; ++trial) {
        restore_set();
        finished.clear();
        dos_fault_plan plan{};
        long kill_after_us = -1;
        if (trial % 2 == 0) {
            plan.short_write_at = 1 + static_cast<uint32_t>(rng() % writes);
            plan.short_write_bytes = static_cast<uint32_t>(rng() % 1100);
            plan.kill_after_write = plan.short_write_at;
        } else {
            kill_after_us = static_cast<long>(rng() % static_cast<uint32_t>(run_us + 1));
        }
        eng_journal = kill_after_us < 0 ? eng_journal_mode::every_write
                                        : eng_journal_mode::crossing_blocks;  // the station's, from the fork
        SCOPED_TRACE("trial " + std::to_string(trial) + ": write " + std::to_string(plan.short_write_at) +
                     " cut after byte " + std::to_string(plan.short_write_bytes) + ", or killed after " +
                     std::to_string(kill_after_us) + " us");
        const int end = run(plan, &finished, nullptr, kill_after_us);
        eng_journal = eng_journal_mode::crossing_blocks;
        ASSERT_TRUE(end == 128 + SIGKILL || (kill_after_us >= 0 && end == 0)) << end;
        expect_sound_after_kill(finished);
        ASSERT_FALSE(HasFailure());
    }
}

// Rebalancing cut short: a station is killed after each single write of a
// key change that splits, merges or borrows. Afterwards the index is used
// as it lies: every key is found, a walk both ways gives each key once in
// order, and further changes work; the checker reports at worst under-full
// pages, stale items and orphan pages, never a damaged index.
namespace {

constexpr int RB_K = 10;

std::string rb_key(int n, const char* suffix = "") {
    char key[24];
    std::snprintf(key, sizeof key, "%08d%s", n, suffix);
    return key;
}

struct rebalance_case {
    const char* what;
    std::vector<std::string> keys;   // added in order to shape the tree
    bool add;                        // the change: add or delete this key
    std::string key;
    int pages;                       // pages it adds to the tree (< 0: takes away)
};

class Rebalance : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset_engine(true);
    }
    static std::vector<chk_index_def> index_def() { return {{"D:\\RB.K1", RB_K, false, -1}}; }

    void make(const std::vector<std::string>& keys) {
        idx_file_block ix{};
        idx_make(&ix, "D:\\RB.K1", RB_K, 0);
        for (size_t i = 0; i < keys.size(); ++i) {
            char k[ENG_SLOT_KEY_BYTES];
            std::snprintf(k, sizeof k, "%s", keys[i].c_str());
            idx_add_key(&ix, static_cast<int32_t>(i + 1), k);
        }
        idx_close(&ix);
        ASSERT_EQ(eng_error_latched, 0);
    }
    // The change in a station of its own; its end code, 128 + signal when
    // killed. *writes: the writes it made.
    int change(const rebalance_case& c, uint32_t kill_after, uint32_t* writes) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        pid_t pid = fork_station([&] {
            close(fds[0]);
            idx_file_block ix{};
            idx_open(&ix, "D:\\RB.K1", RB_K, 0);
            if (!eng_ok) return 10;
            dos_fault_plan plan{};
            plan.kill_after_write = kill_after;
            dos_fault_set(&plan);
            char k[ENG_SLOT_KEY_BYTES];
            std::snprintf(k, sizeof k, "%s", c.key.c_str());
            int32_t n = 9999;
            if (c.add) {
                idx_add_key(&ix, n, k);
            } else {
                idx_delete_key(&ix, &n, k);
            }
            if (eng_error_latched != 0 || !eng_ok) return 11;
            uint32_t w = dos_fault_writes();
            if (write(fds[1], &w, sizeof w) != static_cast<ssize_t>(sizeof w)) return 12;
            dos_fault_set(nullptr);
            idx_close(&ix);
            return 0;
        });
        close(fds[1]);
        uint32_t w = 0;
        if (read(fds[0], &w, sizeof w) == static_cast<ssize_t>(sizeof w) && writes != nullptr) *writes = w;
        close(fds[0]);
        return wait_station(pid);
    }
    // Every key of the model is found, no other; walks both ways give the
    // model in order.
    void expect_index_is(idx_file_block* ix, const std::set<std::string>& model,
                         const std::string& absent) {
        char k[ENG_SLOT_KEY_BYTES];
        int32_t n = 0;
        for (const std::string& key : model) {
            std::snprintf(k, sizeof k, "%s", key.c_str());
            idx_find_key(ix, &n, k);
            EXPECT_TRUE(eng_ok) << "key " << key << " not found";
        }
        if (!absent.empty()) {
            std::snprintf(k, sizeof k, "%s", absent.c_str());
            idx_find_key(ix, &n, k);
            EXPECT_FALSE(eng_ok) << "key " << absent << " found";
        }
        std::vector<std::string> forward;
        std::vector<std::string> backward;
        idx_reset_position(ix);
        for (size_t i = 0; i <= model.size() + 1; ++i) {
            idx_next_key(ix, &n, k);
            if (!eng_ok) break;
            forward.push_back(k);
        }
        idx_reset_position(ix);
        for (size_t i = 0; i <= model.size() + 1; ++i) {
            idx_prev_key(ix, &n, k);
            if (!eng_ok) break;
            backward.insert(backward.begin(), k);
        }
        const std::vector<std::string> want(model.begin(), model.end());
        EXPECT_TRUE(forward == want) << "forward walk of " << forward.size() << " keys";
        EXPECT_TRUE(backward == want) << "backward walk of " << backward.size() << " keys";
        EXPECT_EQ(eng_error_latched, 0);
    }
    // What the checker may find after a cut-short change.
    void expect_no_damage() {
        chk_report report = chk_check_files("", 0, index_def());
        for (const chk_problem& p : report.problems) {
            EXPECT_TRUE(p.kind == chk_kind::orphan_page || p.kind == chk_kind::underfull_page ||
                        p.kind == chk_kind::stale_items)
                << chk_kind_name(p.kind) << ": " << p.text;
        }
    }
};

std::vector<std::string> ascending(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(rb_key(i));
    return keys;
}

std::vector<std::string> descending(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(rb_key(1000 - i));
    return keys;
}

template <class... More>
std::vector<std::string> joined(std::vector<std::string> keys, const More&... more) {
    (keys.insert(keys.end(), more.begin(), more.end()), ...);
    return keys;
}

std::vector<std::string> between(int n, int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(rb_key(n, std::string(1, static_cast<char>('a' + i)).c_str()));
    return keys;
}

}  // namespace

TEST_F(Rebalance, KilledAfterAnyWriteOfASplitMergeOrBorrowTheIndexWorksOn) {
    // Keys added in ascending order fill pages of 18, the last one up to
    // 36: 37 keys make a root of one item over two leaves of 18, and each
    // 19 more a leaf more, so 720 keys fill a root of 36 items over 37
    // leaves, the last one full (the next add splits the leaf and the root,
    // and deleting the first key of 721 merges on every level). Keys added
    // between others grow a chosen leaf.
    const std::vector<rebalance_case> cases{
        {"add splitting the root leaf", ascending(36), true, rb_key(36), 2},
        {"add splitting a leaf and the root", ascending(720), true, rb_key(720), 3},
        {"add splitting the first leaf and the root", descending(720), true, rb_key(0), 3},
        // 150 keys: the last leaf holds keys 114 to 149; the new key goes
        // left of its middle, is its middle, or goes right of it.
        {"add splitting a leaf, the new key in the left half", ascending(150), true, rb_key(120, "x"), 1},
        {"add splitting a leaf, the new key passed up", ascending(150), true, rb_key(131, "x"), 1},
        {"add splitting a leaf, the new key in the right half", ascending(150), true, rb_key(149, "x"), 1},
        {"delete merging two leaves, the root collapsing", ascending(37), false, rb_key(0), -2},
        {"delete merging leaves, then inner pages, then the root collapsing", ascending(721), false,
         rb_key(0), -3},
        {"delete merging two leaves under a root of a few items", ascending(150), false, rb_key(40), -1},
        {"delete borrowing from the right neighbour", ascending(49), false, rb_key(3), 0},
        {"delete borrowing from the left neighbour", joined(ascending(37), between(5, 12)), false,
         rb_key(30), 0},
        {"delete of an inner key, its predecessor's leaf merging", ascending(37), false, rb_key(18), -2},
        {"delete of an inner key, its predecessor's leaf borrowing", ascending(49), false, rb_key(18), 0},
    };
    for (const rebalance_case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.keys);
        const std::vector<uint8_t> before = bytes("RB.K1");
        std::set<std::string> model(c.keys.begin(), c.keys.end());
        ASSERT_EQ(model.size(), c.keys.size());
        const int pages_before = chk_check_files("", 0, index_def()).indexes[0].pages;

        uint32_t writes = 0;
        ASSERT_EQ(change(c, 0, &writes), 0);
        chk_report done = chk_check_files("", 0, index_def());
        EXPECT_TRUE(done.sound()) << check_problems("", 0, index_def());
        // The case does what it says: pages split or merged, or a borrow
        // wrote three pages (and the change count; STATUS only where it
        // changed).
        EXPECT_EQ(done.indexes[0].pages - pages_before, c.pages);
        EXPECT_GE(writes, 4u);

        for (uint32_t k = 1; k <= writes; ++k) {
            SCOPED_TRACE("killed after write " + std::to_string(k) + " of " + std::to_string(writes));
            write_bytes("RB.K1", before);
            ASSERT_EQ(change(c, k, nullptr), 128 + SIGKILL);
            expect_no_damage();

            reset_engine(true);
            // An engine error here ends the test program: say which first.
            eng_fatal_hook = [] { ADD_FAILURE() << "an engine error ends the program (see QKIOERR.OR)"; };
            idx_file_block ix{};
            idx_open(&ix, "D:\\RB.K1", RB_K, 0);
            ASSERT_TRUE(eng_ok);
            // The change itself may or may not have happened.
            std::set<std::string> now = model;
            char key[ENG_SLOT_KEY_BYTES];
            std::snprintf(key, sizeof key, "%s", c.key.c_str());
            int32_t n = 0;
            idx_find_key(&ix, &n, key);
            if (c.add == (eng_ok != 0)) {
                if (c.add) now.insert(c.key);
                if (!c.add) now.erase(c.key);
            }
            expect_index_is(&ix, now, c.add && !now.count(c.key) ? c.key : "");
            if (!c.add && !now.count(c.key)) expect_index_is(&ix, now, c.key);

            // Further changes around the spot and everywhere: delete every
            // other key, add new ones between.
            int i = 0;
            for (auto it = now.begin(); it != now.end(); ++i) {
                if (i % 2 == 0) {
                    ++it;
                    continue;
                }
                std::snprintf(key, sizeof key, "%s", it->c_str());
                n = 0;
                idx_delete_key(&ix, &n, key);
                ASSERT_TRUE(eng_ok) << "delete " << *it;
                it = now.erase(it);
            }
            for (int j = 0; j < 60; ++j) {
                std::string added = rb_key(j * 7, "n");
                std::snprintf(key, sizeof key, "%s", added.c_str());
                idx_add_key(&ix, 5000 + j, key);
                ASSERT_TRUE(eng_ok) << "add " << added;
                now.insert(added);
            }
            expect_index_is(&ix, now, "");
            idx_close(&ix);
            ASSERT_EQ(eng_error_latched, 0);
            expect_no_damage();
            ASSERT_FALSE(HasFailure());
        }
    }
}
