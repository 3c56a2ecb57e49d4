// Writes that a kill cannot tear: a station is cut short at every byte of
// each write that changes a record or an index page (a short write, then
// the process gone), and whichever station comes next finds the old or the
// new content, never a mix; a station that lives on after a write cut short
// keeps its copy to itself until it is gone.
#include <unistd.h>

#include <set>

#include "engine/fatal_report.h"
#include "engine/journal.h"
#include "engine/locks.h"
#include "engine_fixture.h"
#include "station.h"

namespace {

constexpr int LONG_RECORD = 1000;  // record 4 lies at 4000..4999, across a 4 KiB block
constexpr int ACROSS = 4;

class Journal : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset_engine(true);
    }
    void TearDown() override {
        eng_journal = eng_journal_mode::crossing_blocks;
        EngineTest::TearDown();
    }
    // Runs body in a station of its own with the plan set after its files
    // are open (body_open); returns its end and *writes, the writes counted.
    int station_run(const std::function<bool()>& open, const std::function<void()>& body,
                    const dos_fault_plan& plan, uint32_t* writes = nullptr) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        pid_t pid = fork_station([&] {
            close(fds[0]);
            if (!open()) return 10;
            dos_fault_set(&plan);
            body();
            uint32_t w = dos_fault_writes();
            if (write(fds[1], &w, sizeof w) != static_cast<ssize_t>(sizeof w)) return 12;
            dos_fault_set(nullptr);
            return eng_error_latched != 0 ? 11 : 0;
        });
        close(fds[1]);
        uint32_t w = 0;
        if (read(fds[0], &w, sizeof w) == static_cast<ssize_t>(sizeof w) && writes != nullptr) *writes = w;
        close(fds[0]);
        return wait_station(pid);
    }
    // The files as they were, then the change cut after byte `cut` of its
    // write k and the station killed.
    void cut_and_kill(const std::string& file, const std::vector<uint8_t>& file_bytes,
                      const std::vector<uint8_t>& journal_bytes, const std::function<bool()>& open,
                      const std::function<void()>& change, uint32_t k, uint32_t cut) {
        write_bytes(file, file_bytes);
        write_bytes(file + ".JNL", journal_bytes);
        dos_fault_plan plan{};
        plan.short_write_at = k;
        plan.short_write_bytes = cut;
        plan.kill_after_write = k;
        ASSERT_EQ(station_run(open, change, plan), 128 + SIGKILL);
    }
    std::vector<uint8_t> slice(const std::string& name, size_t at, size_t count) const {
        std::vector<uint8_t> all = bytes(name);
        if (all.size() < at + count) return {};
        return {all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + count)};
    }
};

std::vector<uint8_t> long_record(char fill) {
    std::vector<uint8_t> r(LONG_RECORD, static_cast<uint8_t>(fill));
    r[0] = r[1] = r[2] = r[3] = 0;
    return r;
}

// The write in place and the entry are cut after every byte; the copy
// (sampled) after each of its first and last 64 bytes and every 17th.
uint32_t next_cut(bool copy, uint32_t cut, uint32_t size) {
    if (!copy || cut < 64 || cut + 64 >= size) return cut + 1;
    return cut + 17 < size - 64 ? cut + 17 : size - 64;
}

// LONG.DAT with records 1 to 9 ('b' to 'j').
void make_long_file() {
    rec_file_block f{};
    rec_make_file(&f, "D:\\LONG.DAT", LONG_RECORD);
    for (int i = 1; i <= 9; ++i) {
        int32_t n = 0;
        rec_add(&f, &n, long_record(static_cast<char>('a' + i)).data());
    }
    rec_close_file(&f);
}

}  // namespace

TEST_F(Journal, RecordWriteCutAtEveryByteLeavesTheOldOrTheNewRecord) {
    make_long_file();
    ASSERT_EQ(eng_error_latched, 0);
    const std::vector<uint8_t> file_before = bytes("LONG.DAT");
    const std::vector<uint8_t> journal_before = bytes("LONG.DAT.JNL");
    const std::vector<uint8_t> old_record = long_record('a' + ACROSS);
    const std::vector<uint8_t> new_record = long_record('N');

    rec_file_block g{};
    auto open = [&] {
        rec_open_file(&g, "D:\\LONG.DAT", LONG_RECORD);
        // Record 2 (2000..2999) is inside a block; record 8 crosses one and
        // gives the station its slot before the plan starts.
        rec_put(&g, 2, long_record('c').data());
        rec_put(&g, 8, long_record('i').data());
        return eng_ok && eng_error_latched == 0;
    };
    auto change = [&] { rec_put(&g, ACROSS, new_record.data()); };
    uint32_t writes = 0;
    ASSERT_EQ(station_run(open, change, dos_fault_plan{}, &writes), 0);
    // The copy, its entry, the write in place, the entry marked done.
    ASSERT_EQ(writes, 4u);
    EXPECT_EQ(slice("LONG.DAT", ACROSS * LONG_RECORD, LONG_RECORD), new_record);

    const uint32_t sizes[] = {LONG_RECORD, 32, LONG_RECORD, 4};
    int olds = 0;
    int news = 0;
    for (uint32_t k = 1; k <= 4; ++k) {
        for (uint32_t cut = 0; cut <= sizes[k - 1]; cut = next_cut(k == 1, cut, sizes[k - 1])) {
            SCOPED_TRACE("write " + std::to_string(k) + " cut after byte " + std::to_string(cut));
            cut_and_kill("LONG.DAT", file_before, journal_before, open, change, k, cut);
            ASSERT_FALSE(HasFatalFailure());

            rec_file_block h{};
            rec_open_file(&h, "D:\\LONG.DAT", LONG_RECORD);  // the next station
            ASSERT_TRUE(eng_ok);
            rec_close_file(&h);
            const std::vector<uint8_t> now = slice("LONG.DAT", ACROSS * LONG_RECORD, LONG_RECORD);
            ASSERT_TRUE(now == old_record || now == new_record);
            (now == new_record ? news : olds)++;
            ASSERT_EQ(slice("LONG.DAT", 3 * LONG_RECORD, LONG_RECORD), long_record('a' + 3));
            ASSERT_EQ(eng_error_latched, 0);
        }
    }
    // Cut in the copy or before the entry's state (its byte 28, written
    // last): the old record; from the state on, in the write in place or
    // after it: the new one.
    int copy_cuts = 0;
    for (uint32_t cut = 0; cut <= LONG_RECORD; cut = next_cut(true, cut, LONG_RECORD)) ++copy_cuts;
    EXPECT_EQ(olds, copy_cuts + 29);
    EXPECT_EQ(news, 4 + LONG_RECORD + 1 + 5);
}

TEST_F(Journal, IndexPageWriteCutAtEveryByteLeavesTheOldOrTheNewPage) {
    // K = 41: pages of 1805 bytes; 37 keys make leaves 1 and 2 under root
    // 3, and page 2 (3610..5414) crosses a 4 KiB block. A key above all
    // goes into page 2 without a split.
    constexpr int K = 41;
    const int page = eng_page_record_size(K);
    idx_file_block ix{};
    idx_make(&ix, "D:\\BIG.K1", K, 0);
    std::set<std::string> keys;
    for (int i = 0; i < 37; ++i) {
        char k[ENG_SLOT_KEY_BYTES];
        std::snprintf(k, sizeof k, "KEY%04d", i);
        keys.insert(k);
        idx_add_key(&ix, i + 1, k);
    }
    idx_close(&ix);
    ASSERT_EQ(eng_error_latched, 0);
    ASSERT_EQ(bytes("BIG.K1").size(), static_cast<size_t>(4 * page));
    const std::vector<uint8_t> file_before = bytes("BIG.K1");
    const std::vector<uint8_t> journal_before = bytes("BIG.K1.JNL");
    const std::vector<uint8_t> old_page = slice("BIG.K1", 2 * static_cast<size_t>(page), static_cast<size_t>(page));

    idx_file_block jx{};
    auto open = [&] {
        idx_open(&jx, "D:\\BIG.K1", K, 0);
        return eng_ok != 0;
    };
    auto change = [&] {
        char k[ENG_SLOT_KEY_BYTES] = "ZZZ";
        idx_add_key(&jx, 99, k);
    };
    uint32_t writes = 0;
    ASSERT_EQ(station_run(open, change, dos_fault_plan{}, &writes), 0);
    // The slot made ready, the copy, its entry, the page in place, the
    // entry marked done, the change count (STATUS is as it was: not written).
    ASSERT_EQ(writes, 6u);
    const std::vector<uint8_t> new_page = slice("BIG.K1", 2 * static_cast<size_t>(page), static_cast<size_t>(page));
    ASSERT_NE(new_page, old_page);

    const uint32_t sizes[] = {4096, static_cast<uint32_t>(page), 32, static_cast<uint32_t>(page), 4, 8};
    for (uint32_t k = 1; k <= 6; ++k) {
        const bool cut_inside = k >= 2 && k <= 4;
        for (uint32_t cut = cut_inside ? 0 : sizes[k - 1]; cut <= sizes[k - 1];
             cut = next_cut(k == 2, cut, sizes[k - 1])) {
            SCOPED_TRACE("write " + std::to_string(k) + " cut after byte " + std::to_string(cut));
            cut_and_kill("BIG.K1", file_before, journal_before, open, change, k, cut);
            ASSERT_FALSE(HasFatalFailure());

            idx_file_block next{};
            idx_open(&next, "D:\\BIG.K1", K, 0);
            ASSERT_TRUE(eng_ok);
            const std::vector<uint8_t> now =
                slice("BIG.K1", 2 * static_cast<size_t>(page), static_cast<size_t>(page));
            ASSERT_TRUE(now == old_page || now == new_page);
            // Every key is there, and the new one when its page is.
            char k2[ENG_SLOT_KEY_BYTES] = "ZZZ";
            int32_t n = 0;
            idx_find_key(&next, &n, k2);
            ASSERT_EQ(eng_ok != 0, now == new_page);
            size_t walked = 0;
            idx_reset_position(&next);
            for (idx_next_key(&next, &n, k2); eng_ok; idx_next_key(&next, &n, k2)) ++walked;
            ASSERT_EQ(walked, keys.size() + (now == new_page ? 1 : 0));
            idx_close(&next);
            ASSERT_EQ(eng_error_latched, 0);
        }
    }
}

// A write in place cut short (a write error) in a station that lives on:
// another station leaves the copy alone while its owner holds the slot,
// and puts it in place once the owner is gone.
TEST_F(Journal, ACutShortWriteIsReplayedOnlyOnceItsStationIsGone) {
    make_long_file();
    const std::vector<uint8_t> new_record = long_record('N');
    station_in_fatal_hook owner([&] {
        rec_file_block g{};
        rec_open_file(&g, "D:\\LONG.DAT", LONG_RECORD);
        rec_put(&g, 8, long_record('i').data());  // takes the slot
        // The write in place of the next change stops after 100 bytes.
        dos_fault_plan plan{};
        plan.short_write_at = 3;
        plan.short_write_bytes = 100;
        dos_fault_set(&plan);
        rec_put(&g, ACROSS, new_record.data());
        return 21;  // the fatal report ends the station first
    });
    ASSERT_TRUE(owner.reached()) << "owner ended " << owner.end();
    std::vector<uint8_t> torn = bytes("LONG.DAT");
    torn = {torn.begin() + ACROSS * LONG_RECORD, torn.begin() + (ACROSS + 1) * LONG_RECORD};
    EXPECT_NE(torn, new_record);
    EXPECT_NE(torn, long_record('a' + ACROSS));

    rec_file_block h{};
    rec_open_file(&h, "D:\\LONG.DAT", LONG_RECORD);
    ASSERT_TRUE(eng_ok);
    EXPECT_EQ(slice("LONG.DAT", ACROSS * LONG_RECORD, LONG_RECORD), torn) << "replayed under its owner";
    EXPECT_EQ(owner.go_on(), ENG_FATAL_EXIT_CODE);
    // The owner is gone: the next lock granted on the file puts the copy in place.
    ASSERT_EQ(rec_lock_region(&h, ACROSS, 0), 0);
    EXPECT_EQ(slice("LONG.DAT", ACROSS * LONG_RECORD, LONG_RECORD), new_record);
    rec_lock_region(&h, ACROSS, 1);
    rec_close_file(&h);
    EXPECT_EQ(eng_error_latched, 0);
}

// QKIOERR.OR on a full disk: the last report stays whole.
TEST_F(Journal, ErrorLogIsNeverLostToAFullDisk) {
    write_bytes("QKIOERR.OR", std::vector<uint8_t>{'o', 'l', 'd'});
    dos_fault_plan plan{};
    plan.disk_full_at = 1;
    dos_fault_set(&plan);
    eng_write_error_log(101, nullptr, 0);
    dos_fault_set(nullptr);
    EXPECT_EQ(text("QKIOERR.OR"), "old");
    EXPECT_FALSE(std::filesystem::exists(root + "/QKIOERR.OR~"));
    eng_write_error_log(101, nullptr, 0);
    EXPECT_NE(text("QKIOERR.OR").find("Error 101 Disk write error"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root + "/QKIOERR.OR~"));
}
