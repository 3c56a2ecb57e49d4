// Readers walking an index while other stations split and merge its pages:
// four writers add and delete keys among 200 that stay, four readers walk
// the index both ways and look keys up. No reader meets a damaged page, and
// every walk gives each key once, in order, the 200 among them.
#include <random>
#include <set>

#include "engine_fixture.h"
#include "station.h"

namespace {

constexpr int K = 20;
constexpr int STAYING = 200;

std::string staying_key(int i) {
    char key[ENG_SLOT_KEY_BYTES];
    std::snprintf(key, sizeof key, "K%05dS", i * 50);
    return key;
}

class Readers : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset_engine(true);
        idx_file_block ix{};
        idx_make(&ix, "D:\\RW.K1", K, 0);
        for (int i = 0; i < STAYING; ++i) {
            char key[ENG_SLOT_KEY_BYTES];
            std::snprintf(key, sizeof key, "%s", staying_key(i).c_str());
            idx_add_key(&ix, i + 1, key);
        }
        idx_close(&ix);
        ASSERT_EQ(eng_error_latched, 0);
    }
};

// Adds keys of its own in random order and deletes them again, twice, each
// change under the index's STATUS lock. Like the readers it answers the
// engine's question after a run of refused locks with Retry, as an
// operator would: on a loaded machine a station that holds a lock may not
// run for longer than the test's retries without a pause take.
int writer(int w) {
    kbd_read_hook = [] { return uint8_t{'R'}; };
    idx_file_block ix{};
    idx_open(&ix, "D:\\RW.K1", K, 0);
    if (!eng_ok) return 10;
    std::mt19937 rng(static_cast<unsigned>(w) * 31 + 7);
    int seq = 0;
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> mine;
        for (int i = 0; i < 150; ++i) {
            char key[ENG_SLOT_KEY_BYTES];
            std::snprintf(key, sizeof key, "K%05uW%d-%d", static_cast<unsigned>(rng() % 10000), w, seq++);
            mine.push_back(key);
        }
        std::vector<std::string> order = mine;
        for (int pass = 0; pass < 2; ++pass) {
            std::shuffle(order.begin(), order.end(), rng);
            for (const std::string& k : order) {
                station::wait_lock([&] { return rec_lock_status(&ix.file, 0); });
                char key[ENG_SLOT_KEY_BYTES];
                std::snprintf(key, sizeof key, "%s", k.c_str());
                int32_t n = 1000 + w;
                if (pass == 0) {
                    idx_add_key(&ix, n, key);
                } else {
                    idx_delete_key(&ix, &n, key);
                }
                const bool done = eng_ok != 0;
                rec_lock_status(&ix.file, 1);
                if (!done || eng_error_latched != 0) return 11;
            }
        }
    }
    idx_close(&ix);
    return 0;
}

// Walks forward and backward and looks staying keys up: 20 a walk out of
// order, 21 a staying key missing from a walk, 22 a staying key not found.
int reader(int r) {
    kbd_read_hook = [] { return uint8_t{'R'}; };
    idx_file_block ix{};
    idx_open(&ix, "D:\\RW.K1", K, 0);
    if (!eng_ok) return 10;
    std::mt19937 rng(static_cast<unsigned>(r) * 17 + 3);
    for (int walk = 0; walk < 60; ++walk) {
        const bool forward = walk % 3 != 2;
        std::vector<std::string> keys;
        char key[ENG_SLOT_KEY_BYTES];
        int32_t n = 0;
        idx_reset_position(&ix);
        for (;;) {
            if (forward) {
                idx_next_key(&ix, &n, key);
            } else {
                idx_prev_key(&ix, &n, key);
            }
            if (!eng_ok) break;
            if (!keys.empty() && (forward ? keys.back() >= key : keys.back() <= key)) return 20;
            keys.emplace_back(key);
            if (keys.size() > 10000) return 20;
        }
        const std::set<std::string> seen(keys.begin(), keys.end());
        for (int i = 0; i < STAYING; ++i) {
            if (seen.count(staying_key(i)) == 0) return 21;
        }
        for (int look = 0; look < 20; ++look) {
            const int i = static_cast<int>(rng() % STAYING);
            std::snprintf(key, sizeof key, "%s", staying_key(i).c_str());
            idx_find_key(&ix, &n, key);
            if (!eng_ok || n != i + 1) return 22;
        }
        if (eng_error_latched != 0) return 12;
    }
    idx_close(&ix);
    return 0;
}

}  // namespace

TEST_F(Readers, WalkWhileOtherStationsSplitAndMergeThePages) {
    std::vector<pid_t> writers;
    std::vector<pid_t> readers;
    for (int s = 0; s < 4; ++s) readers.push_back(fork_station([s] { return reader(s); }));
    for (int s = 0; s < 4; ++s) writers.push_back(fork_station([s] { return writer(s); }));
    for (pid_t pid : writers) EXPECT_EQ(wait_station(pid), 0) << "writer";
    for (pid_t pid : readers) EXPECT_EQ(wait_station(pid), 0) << "reader";
    EXPECT_FALSE(std::filesystem::exists(root + "/QKIOERR.OR")) << text("QKIOERR.OR");
    // The writers took back every key they added.
    chk_report report = chk_check_files("", 0, {{"D:\\RW.K1", K, false, -1}});
    EXPECT_EQ(report.count(chk_kind::index_damaged), 0);
    ASSERT_EQ(report.indexes.size(), 1u);
    EXPECT_EQ(report.indexes[0].keys, STAYING);
}
