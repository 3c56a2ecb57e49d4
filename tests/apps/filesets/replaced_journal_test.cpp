// The engine's journal beside a file belongs to that file. When a recovery
// program replaces an index by a rebuilt one, a copy that a dead station
// left unfinished in the old index's journal must not be put in place in
// the new index by the next station that opens it.
#include <set>

#include "apps/filesets/set_replacement.h"
#include "engine/journal.h"
#include "tests/apps/filesets/killed_replacement.h"
#include "tests/engine/station.h"

namespace {

constexpr int K = TORN_K;
constexpr int KEYS = TORN_KEYS;

class ReplacedJournal : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset_engine(true);
        make_index("D:\\A.K1", "OLD");
        make_index("D:\\QKNEW.K1", "NEW");
        std::filesystem::remove(root + "/QKNEW.K1.JNL");
        // A station adds a key to page 2 of the old index and dies halfway
        // through writing the page in place: its copy stays in the journal.
        const pid_t pid = fork_station(station_tearing_page_two("D:\\A.K1", "OLDZZZ", 100, true));
        ASSERT_EQ(wait_station(pid), 128 + SIGKILL);
        ASSERT_EQ(eng_pending_journal("D:\\A.K1"), 1);
    }
    static void make_index(const char* name, const char* prefix) {
        make_two_leaf_index(name, prefix);
        ASSERT_EQ(eng_error_latched, 0);
    }
    // The keys of A.K1 as the next station in shared mode walks them.
    static std::set<std::string> keys_now() {
        reset_engine(true);
        idx_file_block ix{};
        idx_open(&ix, "D:\\A.K1", K, 0);
        std::set<std::string> keys;
        char k[ENG_SLOT_KEY_BYTES];
        int32_t n = 0;
        idx_reset_position(&ix);
        for (idx_next_key(&ix, &n, k); eng_ok; idx_next_key(&ix, &n, k)) keys.insert(k);
        idx_close(&ix);
        return keys;
    }
    static std::set<std::string> new_keys() {
        std::set<std::string> keys;
        for (int i = 0; i < KEYS; ++i) {
            char k[ENG_SLOT_KEY_BYTES];
            std::snprintf(k, sizeof k, "NEW%04d", i);
            keys.insert(k);
        }
        return keys;
    }
};

TEST_F(ReplacedJournal, TheNewIndexNeverGetsTheOldIndexsUnfinishedWrite) {
    // Whole, or cut short after any step and finished.
    const std::vector<uint8_t> old_index = bytes("A.K1"), old_journal = bytes("A.K1.JNL"),
                               fresh = bytes("QKNEW.K1");
    for (int step = 0; step <= 5; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        write_bytes("A.K1", old_index);
        write_bytes("A.K1.JNL", old_journal);
        write_bytes("QKNEW.K1", fresh);
        const std::vector<fs_swap> swaps = {{"QKNEW.K1", "A.K1", "QKOLD.AA"}};
        if (step == 0) {
            std::string failed;
            ASSERT_EQ(fs_replace_files("D:\\", swaps, &failed), DOS_OK) << failed;
        } else {
            ASSERT_EQ(test_support::replacement_killed_after("D:\\", swaps, step), 128 + SIGKILL);
            if (step == 1) continue;  // before the journal: the old index stands, its journal with it
            ASSERT_EQ(fs_settle_before_open("D:\\"), fs_set_state::ready);
        }
        EXPECT_EQ(keys_now(), new_keys());
        const chk_report report = chk_check_files("", 0, {{"D:\\A.K1", K, false, -1}});
        EXPECT_TRUE(report.sound()) << check_problems("", 0, {{"D:\\A.K1", K, false, -1}});
    }
}

}  // namespace
