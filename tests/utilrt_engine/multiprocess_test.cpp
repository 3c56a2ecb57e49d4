// Several real processes on one file set in shared mode, the utility
// engine in force (length-prefixed keys, handles where DOS put them), each
// under the locks the programs take around their changes.
#include <fstream>

#include "../engine/station.h"
#include "utility_fixture.h"

namespace {

class UtilityStations : public StationTest {
protected:
    void SetUp() override {
        ut::eng_init();
        ut::eng_nul_keys = 0;
        ut::eng_use_utility_profile();
        StationTest::SetUp();
    }
};

}  // namespace

TEST_F(UtilityStations, FourStationsAddEditDeleteAndNothingIsLost) {
    constexpr int stations = 4;
    constexpr int records = 60;
    std::vector<pid_t> pids;
    // Each station adds its records, renames every one (a new unique key,
    // the next group), then deletes every third: the stations' changes
    // interleave on the same pages and the same free chain.
    for (int s = 0; s < stations; ++s) {
        pids.push_back(fork_station([this, s] {
            ut::eng_key_read = [] { return uint8_t{'R'}; };
            station st;
            if (!st.open()) return 10;
            std::map<int32_t, station_record> mine;
            for (int i = 0; i < records; ++i) {
                station_record r{"U" + std::to_string(s) + "-" + std::to_string(i),
                                 static_cast<char>('A' + i % 3), i};
                int32_t n = st.add(r);
                if (mine.count(n) != 0) return 11;  // a live record handed out twice
                mine[n] = r;
            }
            for (auto& [n, r] : mine) {
                station_record after{r.key + "e", static_cast<char>('A' + (r.counter + 1) % 3),
                                     r.counter + 1000};
                st.edit(n, r, after);
                r = after;
            }
            for (auto it = mine.begin(); it != mine.end();) {
                if (it->second.counter % 3 == 0) {
                    st.remove(it->first, it->second);
                    it = mine.erase(it);
                } else {
                    ++it;
                }
            }
            if (eng_error_latched != 0) return 12;
            st.close();
            std::ofstream out(root + "/expected" + std::to_string(s) + ".txt");
            for (const auto& [n, r] : mine) out << n << ' ' << r.key << '\n';
            return 0;
        }));
    }
    for (pid_t pid : pids) EXPECT_EQ(wait_station(pid), 0);
    ASSERT_FALSE(HasFailure());

    std::vector<std::pair<std::string, int32_t>> expected;
    for (int s = 0; s < stations; ++s) {
        std::ifstream in(root + "/expected" + std::to_string(s) + ".txt");
        int32_t n = 0;
        std::string key;
        while (in >> n >> key) expected.emplace_back(key, n);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected.size(), static_cast<size_t>(stations * records * 2 / 3));
    EXPECT_EQ(check_problems("D:\\STN.DAT", STATION_RECORD, station_indexes()), "");

    // The unique index, walked through the utility interface, holds every
    // station's surviving records and nothing else.
    idx_file_block k1{};
    ut::idx_open(&k1, counted("D:\\STN.K1"), 20, 0);
    ASSERT_TRUE(eng_ok);
    std::vector<std::pair<std::string, int32_t>> walked;
    for (;;) {
        counted key;
        int32_t n = 0;
        ut::idx_next_key(&k1, &n, key);
        if (!eng_ok) break;
        walked.emplace_back(key.str(), n);
    }
    ut::idx_close(&k1);
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(eng_error_latched, 0);
}
