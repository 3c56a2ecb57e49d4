// Several real processes on one file set in shared mode.
#include <fcntl.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine_fixture.h"
#include "platform/dos_file.h"
#include "station.h"

namespace {

using Stations = StationTest;

// Reads what a station wrote as its expected records: "n key group counter".
std::map<int32_t, station_record> read_expected(const std::string& path) {
    std::map<int32_t, station_record> out;
    std::ifstream in(path);
    int32_t n = 0;
    std::string key;
    char group = 0;
    int32_t counter = 0;
    while (in >> n >> key >> group >> counter) out[n] = {key, group, counter};
    return out;
}

}  // namespace

TEST_F(Stations, EightStationsAddEditDeleteAndNoUpdateIsLost) {
    constexpr int stations = 8;
    constexpr int operations = 150;
    std::vector<pid_t> pids;
    for (int s = 0; s < stations; ++s) {
        pids.push_back(fork_station([this, s] {
            kbd_read_hook = [] { return uint8_t{'R'}; };
            station st;
            if (!st.open()) return 10;
            std::mt19937 rng(static_cast<unsigned>(s) * 7 + 1);
            std::map<int32_t, station_record> mine;
            int seq = 0;
            for (int op = 0; op < operations; ++op) {
                int roll = static_cast<int>(rng() % 100);
                if (roll < 50 || mine.empty()) {
                    station_record r{"S" + std::to_string(s) + "-" + std::to_string(seq++),
                                     static_cast<char>('A' + rng() % 3), op};
                    int32_t n = st.add(r);
                    if (mine.count(n) != 0) return 11;  // a live record handed out twice
                    mine[n] = r;
                } else {
                    auto it = std::next(mine.begin(), static_cast<long>(rng() % mine.size()));
                    if (roll < 80) {
                        station_record after{"S" + std::to_string(s) + "-" + std::to_string(seq++),
                                             static_cast<char>('A' + rng() % 3), op};
                        st.edit(it->first, it->second, after);
                        it->second = after;
                    } else {
                        st.remove(it->first, it->second);
                        mine.erase(it);
                    }
                }
                if (eng_error_latched != 0) return 12;
            }
            st.close();
            std::ofstream out(root + "/expected" + std::to_string(s) + ".txt");
            for (const auto& [n, r] : mine) out << n << ' ' << r.key << ' ' << r.group << ' ' << r.counter << '\n';
            return 0;
        }));
    }
    for (pid_t pid : pids) EXPECT_EQ(wait_station(pid), 0);
    ASSERT_FALSE(HasFailure());

    EXPECT_EQ(check_problems("D:\\STN.DAT", STATION_RECORD, station_indexes()), "");
    rec_file_block f{};
    rec_open_file(&f, "D:\\STN.DAT", STATION_RECORD);
    ASSERT_TRUE(eng_ok);
    size_t total = 0;
    for (int s = 0; s < stations; ++s) {
        for (const auto& [n, r] : read_expected(root + "/expected" + std::to_string(s) + ".txt")) {
            std::vector<uint8_t> got(STATION_RECORD);
            rec_get(&f, n, got.data());
            EXPECT_TRUE(got == station::encode(r)) << "record " << n << " of station " << s;
            ++total;
        }
    }
    EXPECT_EQ(static_cast<size_t>(rec_used_count(&f)), total);
    rec_close_file(&f);
}

// The other station holds a record and the index's STATUS lock: the record
// is read around its lock; the find makes exactly 1000 refused tries, then
// asks; the other lets go when asked and R finishes the find.
TEST_F(Stations, ThousandTriesAcrossProcessesBeforeTheQuestion) {
    station st;
    ASSERT_TRUE(st.open());
    st.add({"KEY", 'A', 1});
    int to_holder[2];
    int to_asker[2];
    ASSERT_EQ(pipe(to_holder), 0);
    ASSERT_EQ(pipe(to_asker), 0);
    pid_t holder = fork_station([&] {
        close(to_holder[1]);
        close(to_asker[0]);
        station other;
        if (!other.open()) return 10;
        if (rec_lock_status(&other.k1.file, 0) != 0) return 11;
        if (rec_lock_region(&other.data, 1, 0) != 0) return 15;
        char c = 'L';
        if (write(to_asker[1], &c, 1) != 1) return 12;
        if (read(to_holder[0], &c, 1) != 1) return 13;  // asked to let go
        rec_lock_status(&other.k1.file, 1);
        if (write(to_asker[1], &c, 1) != 1) return 14;
        other.close();
        return 0;
    });
    // Only the holder writes to the asker and reads from it: when it dies,
    // the reads here end instead of waiting.
    close(to_holder[0]);
    close(to_asker[1]);
    char c = 0;
    ASSERT_EQ(read(to_asker[0], &c, 1), 1);
    // The record the other station holds is refused here and read around
    // its lock.
    EXPECT_EQ(rec_lock_region(&st.data, 1, 0), -1);
    std::vector<uint8_t> got(STATION_RECORD);
    rec_get(&st.data, 1, got.data());
    EXPECT_EQ(eng_read_around_lock, 1);
    std::vector<uint8_t> want = station::encode({"KEY", 'A', 1});
    want[0] = want[1] = want[2] = want[3] = 0xFF;
    want[0] = 0x9C;  // -100
    EXPECT_TRUE(got == want);
    EXPECT_EQ(eng_error_latched, 0);
    uint32_t reads_at_question = 0;
    int questions = 0;
    test_keys::queue().assign({'R'});
    test_keys::on_key_read() = [&] {
        ++questions;
        reads_at_question = dos_fault_reads();
        char go = 'G';
        EXPECT_EQ(write(to_holder[1], &go, 1), 1);
        EXPECT_EQ(read(to_asker[0], &go, 1), 1);
    };
    dos_fault_set(nullptr);  // restarts the read count
    char key[ENG_SLOT_KEY_BYTES] = "KEY";
    int32_t record = 0;
    idx_find_key(&st.k1, &record, key);
    EXPECT_TRUE(eng_ok);
    EXPECT_EQ(record, 1);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(reads_at_question, 1000u);
    close(to_holder[1]);
    close(to_asker[0]);
    EXPECT_EQ(wait_station(holder), 0);
    st.close();
}
