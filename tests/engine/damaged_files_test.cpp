// Damaged file sets: truncated files, bad counts, cycles and random bytes.
// The checker names what is wrong, and a station that works on the set
// meets an engine error (the fatal report) or nothing at all; never a
// crash, a hang or a read past its buffers (this runs under the sanitizer
// build too).
#include <unistd.h>

#include <random>

#include "engine_fixture.h"
#include "station.h"

namespace {

constexpr int FATAL_IN_HOOK = 3;  // the station's fatal hook ends it so

// SetUp leaves a closed set on disk: 117 live records, their two indexes and three free records.
// The tests then change the files as plain bytes and run work_on_the_set over the result.
class Damaged : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        reset_engine(false);
        station st;
        ASSERT_TRUE(st.open());
        for (int i = 0; i < 120; ++i) {
            char key[24];
            // 37 and 1000 share no factor, so the 120 keys are distinct and arrive in mixed order:
            // i = 27 gives KEY0999, i = 28 gives 1036 % 1000, KEY0036.
            std::snprintf(key, sizeof key, "KEY%04d", (i * 37) % 1000);
            records_[st.add({key, static_cast<char>('A' + i % 3), i})] = key;
        }
        // Free records 5, 9 and 2 (chain 2 -> 9 -> 5).
        for (int32_t n : {5, 9, 2}) {
            // Hands over the same data as the add did. Numbers in a new file run from 1, so record
            // n was made with i = n - 1: record 5 has i = 4 and the letter 'B'.
            st.remove(n, {records_[n], static_cast<char>('A' + (n - 1) % 3), n - 1});
            records_.erase(n);
        }
        st.close();
        ASSERT_EQ(eng_error_latched, 0);
        // The set must be sound here, or a problem reported later could not be put down to the
        // damage.
        ASSERT_EQ(check_problems("D:\\STN.DAT", STATION_RECORD, station_indexes()), "");
    }
    // Overwrites four bytes in place, lowest byte first, so -1 becomes four 0xFF. The vector is
    // not grown: at + 3 must lie inside the file.
    void put32(const std::string& file, size_t at, int32_t value) {
        std::vector<uint8_t> b = bytes(file);
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        write_bytes(file, b);
    }
    // A station that reads every key both ways, finds, adds and deletes; the
    // result is its exit code (FATAL_IN_HOOK after an engine error).
    int work_on_the_set(bool shared) {
        // The work runs in a forked child, because the fatal hook ends the whole process. The test
        // program sees the exit code and the changed files, not the child's engine state.
        pid_t pid = fork_station([&] {
            reset_engine(shared);
            // Must follow reset_engine, which sets the hook back to null. _exit skips the exit
            // handlers that the child inherited from the test program.
            eng_fatal_hook = [] { _exit(FATAL_IN_HOOK); };
            station st;
            // A refused open gives the same code as a clean run, so it does not satisfy a case
            // that demands an engine error.
            if (!st.open()) return 0;  // refused by DOS: nothing to do
            char key[ENG_SLOT_KEY_BYTES];
            int32_t n = 0;
            std::vector<uint8_t> buffer(STATION_RECORD);
            for (auto* step : {idx_next_key, idx_prev_key}) {
                idx_reset_position(&st.k1);
                // The sound set ends this walk by clearing eng_ok after 117 keys. The bound of 400
                // covers damaged pages that lead round in a circle and would go on yielding keys.
                for (int i = 0; i < 400; ++i) {
                    step(&st.k1, &n, key);
                    if (!eng_ok) break;
                    rec_get(&st.data, n, buffer.data());
                }
            }
            for (const auto& [record, text] : records_) {
                // The key is copied afresh for each search because the engine may change the
                // caller's buffer, for instance by cutting a long key.
                std::snprintf(key, sizeof key, "%s", text.c_str());
                idx_find_key(&st.k1, &n, key);
                if (eng_ok) rec_get(&st.data, n, buffer.data());
            }
            std::vector<std::pair<int32_t, station_record>> added;
            for (int i = 0; i < 40; ++i) {
                station_record r{"NEW" + std::to_string(i), 'B', i};
                // On a sound chain the first three adds take records 2, 9 and 5 and the other 37
                // extend the file, so damage to the free chain is met here.
                added.emplace_back(st.add(r), r);
            }
            for (const auto& [record, r] : added) st.remove(record, r);
            st.close();
            return 0;
        });
        return wait_station(pid);
    }
    std::map<int32_t, std::string> records_;
};

}  // namespace

// Each damage: what the checker calls it, and whether the station must
// meet an engine error (a damage in a place the station never reads may
// pass unseen).
TEST_F(Damaged, CheckerNamesTheDamageAndTheEngineStopsCleanly) {
    // Page p of the index starts at byte p * page. In it, byte 0 is the item count, bytes 1 to 4
    // the first child, and the items follow from byte 5.
    const int page = eng_page_record_size(20);
    const struct {
        const char* what;
        std::function<void()> damage;
        chk_kind kind;
        bool engine_error;
    } cases[] = {
        {"data file cut inside STATUS", [&] { write_bytes("STN.DAT", std::vector<uint8_t>(10, 0)); },
         chk_kind::data_damaged, true},
        {"data file cut by whole records",
         [&] {
             std::vector<uint8_t> b = bytes("STN.DAT");
             // Keeps STATUS and records 1 to 99, while the indexes still name records 100 to 120.
             b.resize(static_cast<size_t>(100 * STATION_RECORD));
             write_bytes("STN.DAT", b);
         },
         chk_kind::data_damaged, false},
        {"first free beyond the file", [&] { put32("STN.DAT", 0, 9999); }, chk_kind::data_damaged, true},
        {"first free names a live record", [&] { put32("STN.DAT", 0, 7); }, chk_kind::data_damaged, true},
        {"free chain in a cycle", [&] { put32("STN.DAT", 5 * STATION_RECORD, 2); },
         chk_kind::data_damaged, true},
        {"number free too large", [&] { put32("STN.DAT", 4, 50); }, chk_kind::data_damaged, false},
        {"a deleted record off the chain", [&] { put32("STN.DAT", 7 * STATION_RECORD, -1); },
         chk_kind::leaked_record, false},
        {"index root beyond the file", [&] { put32("STN.K1", 8, 500); }, chk_kind::index_damaged, true},
        {"index file cut in the middle",
         [&] {
             std::vector<uint8_t> b = bytes("STN.K1");
             // The 7 extra bytes keep the cut off a page boundary. With pages of 1049 bytes, an
             // even number of them leaves 7 bytes over and an odd number 524 + 7 = 531.
             b.resize(b.size() / 2 + 7);
             write_bytes("STN.K1", b);
         },
         chk_kind::index_damaged, true},
        {"item count over 36",
         [&] {
             std::vector<uint8_t> b = bytes("STN.K1");
             b[static_cast<size_t>(page)] = 200;
             write_bytes("STN.K1", b);
         },
         chk_kind::index_damaged, true},
        {"child pointing back at the root",
         [&] {
             std::vector<uint8_t> b = bytes("STN.K1");
             int32_t root = le32(b, 8);
             int32_t child = le32(b, static_cast<size_t>(root * page + 1));
             // 120 keys do not fit one page of 36, so the root has a child. Writing the root's
             // number as that child's own first child makes a descent along the left edge come
             // back to the root.
             put32("STN.K1", static_cast<size_t>(child * page + 1), root);
         },
         chk_kind::index_damaged, true},
        {"key without its end",
         [&] {
             std::vector<uint8_t> b = bytes("STN.K1");
             int32_t root = le32(b, 8);
             int32_t leaf = le32(b, static_cast<size_t>(root * page + 1));
             // Skips the 5 bytes of page head and the 8 bytes of record and child numbers of the
             // first item. 21 bytes are the 20 key characters and the terminator, so no end is
             // left in the slot.
             std::fill_n(b.begin() + leaf * page + 5 + 8, 21, 'Z');
             write_bytes("STN.K1", b);
         },
         chk_kind::index_damaged, true},
    };
    const std::vector<std::vector<uint8_t>> sound{bytes("STN.DAT"), bytes("STN.K1"), bytes("STN.K2")};
    for (const auto& c : cases) {
        for (bool shared : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (shared ? ", shared" : ", exclusive"));
            // Restored for both modes, not just for each case: the station of the previous round
            // has added and deleted in these files, and the damage functions start from what is on
            // disk.
            write_bytes("STN.DAT", sound[0]);
            write_bytes("STN.K1", sound[1]);
            write_bytes("STN.K2", sound[2]);
            c.damage();
            // The check comes before the station's work, which would itself alter the damaged
            // files.
            chk_report report = chk_check_files("D:\\STN.DAT", STATION_RECORD, station_indexes());
            EXPECT_GT(report.count(c.kind), 0) << check_problems("D:\\STN.DAT", STATION_RECORD,
                                                                 station_indexes());
            int end = work_on_the_set(shared);
            if (c.engine_error) {
                EXPECT_EQ(end, FATAL_IN_HOOK);
            } else {
                EXPECT_TRUE(end == 0 || end == FATAL_IN_HOOK) << end;
            }
        }
    }
}

// Random bytes over the files: whatever they hit, the checker and the
// station end cleanly.
TEST_F(Damaged, RandomBytesNeverCrashOrHang) {
    const std::vector<std::string> names{"STN.DAT", "STN.K1", "STN.K2"};
    std::vector<std::vector<uint8_t>> sound;
    for (const auto& name : names) sound.push_back(bytes(name));
    // A fixed seed makes mt19937 give the same sequence on each run, so a failing trial can be
    // repeated by its number.
    std::mt19937 rng(2026);
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        for (size_t f = 0; f < names.size(); ++f) write_bytes(names[f], sound[f]);
        const size_t f = rng() % names.size();
        std::vector<uint8_t> b = sound[f];
        const int hits = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < hits; ++i) b[rng() % b.size()] = static_cast<uint8_t>(rng());
        // Trials 5, 11, 17 and 23 also cut the file, to anything from 0 bytes to one less than its
        // size. All four are odd, so the station meets these cuts in shared mode.
        if (trial % 6 == 5) b.resize(rng() % b.size());
        write_bytes(names[f], b);
        (void)chk_check_files("D:\\STN.DAT", STATION_RECORD, station_indexes());
        (void)chk_dump_files("D:\\STN.DAT", STATION_RECORD, station_indexes());
        const int end = work_on_the_set(trial % 2 == 1);
        EXPECT_TRUE(end == 0 || end == FATAL_IN_HOOK) << end;
    }
}
