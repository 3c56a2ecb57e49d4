// Shared mode writes STATUS only where its bytes change and fetches a page
// again from its slot only within the operation that read it: two stations
// taking turns on one data file and one index still see each other's every
// change, and leave the very bytes one station leaves making the same
// changes alone.
#include <cstring>
#include <set>

#include "engine_fixture.h"
#include "engine/locks.h"
#include "platform/dos_file.h"

namespace {

constexpr int RECORD = 40;
constexpr int K = 8;

struct station_files {
    rec_file_block data{};
    idx_file_block index{};

    void open() {
        rec_open_file(&data, "D:\\TURN.DAT", RECORD);
        idx_open(&index, "D:\\TURN.K1", K, 0);
    }
    void close() {
        rec_close_file(&data);
        idx_close(&index);
    }
};

template <class Lock>
void wait_for(Lock&& lock) {
    while (lock() != 0) {
    }
}

std::string key_of(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", (i * 7919) % 100000);
    return text;
}

class SharedWrites : public EngineTest {
protected:
    // Adds 400 records with their keys (splits down to the root), then
    // deletes three of every four (borrows, merges, the root shrinking),
    // the changes taking turns between two stations, or all made by one.
    // After each change the other station finds it and counts it. Returns
    // the data file's and the index's bytes.
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>> run(bool two_stations) {
        reset_engine(true);
        {
            rec_file_block data{};
            idx_file_block index{};
            rec_make_file(&data, "D:\\TURN.DAT", RECORD);
            idx_make(&index, "D:\\TURN.K1", K, 0);
            rec_close_file(&data);
            idx_close(&index);
        }
        station_files first;
        station_files second;
        first.open();
        if (two_stations) second.open();
        station_files* stations[2] = {&first, two_stations ? &second : &first};
        std::set<std::string> live;
        std::vector<std::pair<std::string, int32_t>> records;
        auto expect_seen_by = [&](station_files& other, const std::string& key, bool present) {
            EXPECT_EQ(rec_used_count(&other.data), static_cast<int32_t>(live.size()));
            char text[ENG_SLOT_KEY_BYTES];
            std::snprintf(text, sizeof text, "%s", key.c_str());
            int32_t n = 0;
            idx_find_key(&other.index, &n, text);
            EXPECT_EQ(eng_ok != 0, present) << key;
        };
        for (int i = 0; i < 400; ++i) {
            station_files& s = *stations[i % 2];
            const std::string key = key_of(i);
            std::vector<uint8_t> record = make_record(RECORD, key);
            wait_for([&] { return rec_lock_status(&s.data, 0); });
            int32_t n = 0;
            rec_add(&s.data, &n, record.data());
            rec_lock_status(&s.data, 1);
            wait_for([&] { return rec_lock_status(&s.index.file, 0); });
            char text[ENG_SLOT_KEY_BYTES];
            std::snprintf(text, sizeof text, "%s", key.c_str());
            idx_add_key(&s.index, n, text);
            EXPECT_TRUE(eng_ok);
            rec_lock_status(&s.index.file, 1);
            live.insert(key);
            records.emplace_back(key, n);
            expect_seen_by(*stations[(i + 1) % 2], key, true);
        }
        for (size_t i = 0; i < records.size(); ++i) {
            if (i % 4 == 0) continue;
            station_files& s = *stations[i % 2];
            const auto& [key, n] = records[i];
            wait_for([&] { return rec_lock_status(&s.data, 0); });
            rec_delete(&s.data, n);
            rec_lock_status(&s.data, 1);
            wait_for([&] { return rec_lock_status(&s.index.file, 0); });
            char text[ENG_SLOT_KEY_BYTES];
            std::snprintf(text, sizeof text, "%s", key.c_str());
            int32_t stored = 0;
            idx_delete_key(&s.index, &stored, text);
            EXPECT_TRUE(eng_ok);
            EXPECT_EQ(stored, n);
            rec_lock_status(&s.index.file, 1);
            live.erase(key);
            expect_seen_by(*stations[(i + 1) % 2], key, false);
        }
        // Every key left, in order, from the other station.
        std::vector<std::string> walked;
        char text[ENG_SLOT_KEY_BYTES];
        int32_t n = 0;
        station_files& reader = *stations[1];
        idx_reset_position(&reader.index);
        for (idx_next_key(&reader.index, &n, text); eng_ok; idx_next_key(&reader.index, &n, text)) {
            walked.emplace_back(text);
        }
        EXPECT_EQ(walked, std::vector<std::string>(live.begin(), live.end()));
        first.close();
        if (two_stations) second.close();
        EXPECT_EQ(eng_error_latched, 0);
        EXPECT_EQ(check_problems("D:\\TURN.DAT", RECORD, {{"D:\\TURN.K1", K, false, 4}}), "");
        return {bytes("TURN.DAT"), bytes("TURN.K1")};
    }
};

}  // namespace

TEST_F(SharedWrites, TwoStationsTakingTurnsSeeEveryChangeAndLeaveTheBytesOfOne) {
    const auto alone = run(false);
    ASSERT_FALSE(HasFailure());
    const auto in_turns = run(true);
    EXPECT_EQ(in_turns.first, alone.first);
    EXPECT_EQ(in_turns.second, alone.second);
}

// A STATUS record whose bytes past its five fields are not zero (a file
// not made by this engine) is written whole by the first change, as every
// header write does, even where the fields stay as they were.
TEST_F(SharedWrites, AChangeRewritesAStatusRecordWhoseRestIsNotZero) {
    reset_engine(true);
    idx_file_block index{};
    idx_make(&index, "D:\\REST.K1", K, 0);
    char text[ENG_SLOT_KEY_BYTES] = "AAAA";
    idx_add_key(&index, 1, text);
    idx_close(&index);
    ASSERT_EQ(eng_error_latched, 0);
    std::vector<uint8_t> file = bytes("REST.K1");
    const size_t page = static_cast<size_t>(eng_page_record_size(K));
    ASSERT_EQ(file.size(), 2 * page);
    for (size_t at = ENG_STATUS_BYTES; at < page; ++at) file[at] = 0x5A;
    write_bytes("REST.K1", file);

    idx_open(&index, "D:\\REST.K1", K, 0);
    ASSERT_TRUE(eng_ok);
    std::strcpy(text, "BBBB");  // into the root leaf: root, chain and count stay
    idx_add_key(&index, 2, text);
    ASSERT_TRUE(eng_ok);
    const std::vector<uint8_t> after = bytes("REST.K1");
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + ENG_STATUS_BYTES),
              std::vector<uint8_t>(file.begin(), file.begin() + ENG_STATUS_BYTES));
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + ENG_STATUS_BYTES, after.begin() + static_cast<long>(page)),
              std::vector<uint8_t>(page - ENG_STATUS_BYTES, 0));
    idx_close(&index);
}

// The programs lock an index only on its STATUS record: a lock on a page's
// bytes (which no station takes) does not stop a walk, while a lock on
// STATUS still refuses the STATUS re-read that starts every operation.
TEST_F(SharedWrites, PagesMeetNoLockWhileStatusStillDoes) {
    reset_engine(true);
    idx_file_block index{};
    idx_make(&index, "D:\\LOCK.K1", K, 0);
    for (int i = 0; i < 40; ++i) {
        std::string key = key_of(i);
        char text[ENG_SLOT_KEY_BYTES];
        std::snprintf(text, sizeof text, "%s", key.c_str());
        idx_add_key(&index, i + 1, text);
    }
    idx_close(&index);
    idx_open(&index, "D:\\LOCK.K1", K, 0);  // deny none, as the stations open it
    ASSERT_TRUE(eng_ok);
    const int32_t page = eng_page_record_size(K);
    int16_t other = -1;
    ASSERT_EQ(dos_open("D:\\LOCK.K1", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &other), 0);
    ASSERT_EQ(dos_lock(other, page, 3 * page, false), 0);
    char text[ENG_SLOT_KEY_BYTES];
    std::snprintf(text, sizeof text, "%s", key_of(17).c_str());
    int32_t n = 0;
    idx_find_key(&index, &n, text);
    EXPECT_TRUE(eng_ok);
    EXPECT_EQ(n, 18);
    ASSERT_EQ(dos_lock(other, page, 3 * page, true), 0);

    ASSERT_EQ(dos_lock(other, 0, 4, false), 0);
    eng_index_retries = 3;
    test_keys::queue().push_back('R');
    test_keys::on_key_read() = [&] { dos_lock(other, 0, 4, true); };
    idx_find_key(&index, &n, text);  // refused three times, asked, then found
    EXPECT_TRUE(eng_ok);
    EXPECT_TRUE(test_keys::queue().empty());
    test_keys::on_key_read() = nullptr;
    dos_close(other);
    idx_close(&index);
    EXPECT_EQ(eng_error_latched, 0);
}
