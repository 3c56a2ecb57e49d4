// Several stations as real processes storing memos in one data file in
// shared mode: chains grow and shrink at once, taking blocks from and
// giving them back to the one free chain, and none is lost or shared.
#include <fstream>
#include <set>

#include "apps/memo/memo_chain.h"
#include "memo_fixture.h"
#include "tests/engine/station.h"

namespace {

constexpr int L = 28;
constexpr int S = L - 8;
constexpr int T = 4090;
constexpr int STATIONS = 4;
constexpr int ROUNDS = 60;

// The memo a station stores in a round: 0 to 5 slices of text.
std::string round_text(int station, int round) {
    std::string text(size_t(T), ' ');
    const int slices = (round * 7 + station) % 6;
    for (int i = 0; i < slices; ++i) {
        const std::string tag = "S" + std::to_string(station) + "R" + std::to_string(round) + "I" +
                                std::to_string(i);
        text.replace(size_t(i * S), tag.size(), tag);
    }
    return text;
}

std::string text_file(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using MemoStations = MemoTest;

}  // namespace

TEST_F(MemoStations, ConcurrentStoresKeepEveryChainWhole) {
    make_data(L, 2);
    rec_close_file(&data);
    std::vector<pid_t> pids;
    for (int s = 0; s < STATIONS; ++s) {
        pids.push_back(fork_station([this, s] {
            kbd_read_hook = [] { return uint8_t{'R'}; };
            eng_shared_mode = 1;
            rec_file_block mine{};
            rec_open_file(&mine, "D:\\MEMO.DAT", L);
            if (!eng_ok) return 10;
            char field[4] = {0, 0, 0, 0};
            for (int r = 0; r < ROUNDS; ++r) {
                const std::string text = round_text(s, r);
                memo_store_chain(&mine, field, text.c_str(), T);
                if (eng_error_latched != 0) return 11;
                std::string back(size_t(T), '?');
                memo_read_chain(&mine, memo_field_value(field), back.data(), T, T);
                if (back != text) return 12;
            }
            std::ofstream(root + "/station" + std::to_string(s)) << memo_field_value(field);
            rec_close_file(&mine);
            return 0;
        }));
    }
    for (pid_t pid : pids) {
        // A station that ended in the fatal report left it in the error log.
        EXPECT_EQ(wait_station(pid), 0) << text_file(root + "/QKIOERR.OR");
    }

    rec_open_file(&data, "D:\\MEMO.DAT", L);
    ASSERT_TRUE(eng_ok);
    std::set<int32_t> owned;
    size_t blocks = 0;
    for (int s = 0; s < STATIONS; ++s) {
        SCOPED_TRACE(s);
        int32_t first = -1;
        std::ifstream(root + "/station" + std::to_string(s)) >> first;
        ASSERT_GE(first, 0);
        std::string back(size_t(T), '?');
        memo_read_chain(&data, first, back.data(), T, T);
        EXPECT_EQ(back, round_text(s, ROUNDS - 1));
        for (int32_t n : raw_chain(first)) {
            EXPECT_TRUE(owned.insert(n).second) << "block " << n << " in two chains";
            ++blocks;
        }
    }
    // Every other block went back to the free chain: nothing leaked.
    EXPECT_EQ(rec_used_count(&data), int32_t(2 + blocks));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record(2).data()) + 4, 6), "live 2");
}
