// Region locks, reading around a lock, the retries with the R/A question,
// and the fatal report. Another station is a second open of the same file:
// DOS locks belong to the open file, so its locks bar this one's reads.
#include <cstring>

#include "engine/fatal_report.h"
#include "engine/locks.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/dos_file.h"
#include "engine_fixture.h"

namespace {

class Locks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset_engine(true);
        rec_make_file(&data, "D:\\L.DAT", 32);
        for (int i = 1; i <= 5; ++i) {
            int32_t n = 0;
            rec_add(&data, &n, make_record(32, "record " + std::to_string(i)).data());
        }
        rec_close_file(&data);
        rec_open_file(&data, "D:\\L.DAT", 32);
        ASSERT_TRUE(eng_ok);
        ASSERT_EQ(dos_open("D:\\L.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &other), 0);
    }
    void TearDown() override {
        dos_close(other);
        EngineTest::TearDown();
    }
    rec_file_block data{};
    int16_t other = -1;
};

}  // namespace

TEST_F(Locks, RecordLockHeldElsewhereAndTwiceHere) {
    ASSERT_EQ(dos_lock(other, 3 * 32, 4, false), 0);
    EXPECT_EQ(rec_lock_region(&data, 3, 0), -1);
    EXPECT_EQ(eng_error_latched, 0);
    EXPECT_EQ(eng_error, 0);
    ASSERT_EQ(dos_lock(other, 3 * 32, 4, true), 0);
    EXPECT_EQ(rec_lock_region(&data, 3, 0), 0);
    EXPECT_NE(rec_lock_region(&data, 3, 0), 0);  // already held by this station
    EXPECT_NE(rec_lock_region(&data, 3, 0), -1);
    EXPECT_EQ(rec_lock_region(&data, 3, 1), 0);
    EXPECT_EQ(rec_lock_status(&data, 0), 0);
    EXPECT_EQ(dos_lock(other, 0, 32, false), DOS_ELOCK);
    EXPECT_EQ(rec_lock_status(&data, 1), 0);
    eng_shared_mode = 0;
    EXPECT_EQ(rec_lock_region(&data, 3, 0), 0);  // exclusive mode takes no locks
}

TEST_F(Locks, LockedRecordIsReadAroundTheLock) {
    ASSERT_EQ(dos_lock(other, 2 * 32, 4, false), 0);
    std::vector<uint8_t> got(32, 0xEE);
    rec_get(&data, 2, got.data());
    EXPECT_EQ(eng_error_latched, 0);
    EXPECT_EQ(eng_read_around_lock, 1);
    EXPECT_EQ(le32(got, 0), -100);
    EXPECT_EQ(0, std::memcmp(&got[4], "record 2", 8));
    rec_get(&data, 1, got.data());
    EXPECT_EQ(eng_read_around_lock, 0);
    EXPECT_EQ(le32(got, 0), 0);
}

// An index operation and a data operation meeting a STATUS lock: exactly
// 1000 tries, then the question, and 1000 more after each R; R after the
// lock is gone finishes the operation and nothing stays latched.
TEST_F(Locks, ThousandTriesThenTheQuestionForIndexAndDataOperations) {
    idx_file_block ix{};
    idx_make(&ix, "D:\\L.K1", 10, 0);
    idx_close(&ix);
    idx_open(&ix, "D:\\L.K1", 10, 0);
    char key[ENG_SLOT_KEY_BYTES] = "ALPHA";
    idx_add_key(&ix, 1, key);
    int16_t other_index = -1;
    ASSERT_EQ(dos_open("D:\\L.K1", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &other_index), 0);
    const struct {
        const char* what;
        int16_t handle;
        int32_t length;
        std::function<void()> operation;
    } cases[] = {
        {"index find", other_index, eng_page_record_size(10),
         [&] {
             int32_t record = 0;
             idx_find_key(&ix, &record, key);
             EXPECT_TRUE(eng_ok);
             EXPECT_EQ(record, 1);
         }},
        {"data open", other, 32,
         [&] {
             // Each try opens anew; the refused ones must not keep a handle.
             rec_file_block again{};
             rec_open_file(&again, "D:\\L.DAT", 32);
             EXPECT_TRUE(eng_ok);
             rec_close_file(&again);
         }},
        {"data add", other, 32,
         [&] {
             int32_t record = 0;
             rec_add(&data, &record, make_record(32, "after the lock").data());
             EXPECT_EQ(record, 6);
         }},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(dos_lock(c.handle, 0, c.length, false), 0);
        dos_fault_set(nullptr);  // restarts the read count
        // The first question: x is passed over, R with the lock still held
        // brings 1000 more tries and the question again; R once the lock
        // is gone.
        std::vector<uint32_t> reads_at_keys;
        std::string question;
        test_keys::queue().assign({'x', 'r', 'r'});
        test_keys::on_key_read() = [&] {
            reads_at_keys.push_back(dos_fault_reads());
            if (question.empty()) question = screen_row(0);
            if (reads_at_keys.size() == 3) dos_lock(c.handle, 0, c.length, true);
        };
        c.operation();
        EXPECT_EQ(reads_at_keys, (std::vector<uint32_t>{1000, 1000, 2000})) << c.what;
        EXPECT_EQ(question, "Unexpected Locked Index ?? 'R'etry or 'A'bort Program [R/A] :") << c.what;
        EXPECT_EQ(screen_row(0), "") << c.what;
        EXPECT_EQ(eng_error_latched, 0) << c.what;
        EXPECT_TRUE(test_keys::queue().empty()) << c.what;  // 'x' was passed over
        test_keys::on_key_read() = nullptr;
    }
    dos_close(other_index);
    idx_close(&ix);
}

// The pause between tries is real (the other station runs in real time)
// and moves the virtual clock by as much: a pause of 1 ms makes the 1000
// tries span 999 ms of the clock, as 5 ms (a network's) makes them span
// about five seconds.
TEST_F(Locks, RetryPauseMakesTheTriesSpanSeconds) {
    ASSERT_TRUE(clock_is_virtual());
    eng_retry_pause_ms = 1;
    ASSERT_EQ(dos_lock(other, 0, 32, false), 0);
    int64_t start = clock_now_ms();
    int64_t at_question = 0;
    test_keys::queue().assign({'R'});
    test_keys::on_key_read() = [&] {
        at_question = clock_now_ms();
        dos_lock(other, 0, 32, true);
    };
    EXPECT_EQ(rec_used_count(&data), 5);
    EXPECT_EQ(at_question - start, 999 * 1);
}

TEST_F(Locks, AbortEndsWithTheFatalReportOfTheLockError) {
    ASSERT_EQ(dos_lock(other, 0, 32, false), 0);
    test_keys::queue().assign({'a', 'X'});
    EXPECT_EXIT(
        {
            test_keys::on_key_read() = [] {
                if (test_keys::queue().size() == 1) headless_dump("abort");
            };
            rec_used_count(&data);
            std::exit(0);
        },
        ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "");
    std::string screen = text("abort.txt");
    EXPECT_EQ(screen.substr(0, screen.find('\n')), "Database I/O Fatal Error generated at  100");
    EXPECT_NE(screen.find("\nDisk read error\nPress Any Key to Continue\n"), std::string::npos) << screen;
    EXPECT_FALSE(std::filesystem::exists(root + "/QKIOERR.OR"));  // a lock conflict is never logged
}

// The fatal hook's own closes may fail; the first report stays.
TEST_F(Locks, FirstFatalReportIsKept) {
    static rec_file_block broken{};
    broken = data;
    broken.handle = 200;  // not an open handle
    static rec_file_block* to_close = nullptr;
    to_close = &broken;
    eng_fatal_hook = [] { rec_close_file(to_close); };
    test_keys::queue().assign({'X'});
    EXPECT_EXIT(
        {
            test_keys::on_key_read() = [] { headless_dump("fatal"); };
            rec_put(&data, 0, make_record(32, "x").data());
            std::exit(0);
        },
        ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "");
    std::string log = text("QKIOERR.OR");
    EXPECT_EQ(log.rfind("Database I/O Fatal Error generated at Thu Dec 31 10:0", 0), 0u) << log;
    EXPECT_NE(log.find(" 2026\r\n\r\nError 2000"), std::string::npos) << log;
    EXPECT_NE(log.find("Error 2000 Illegal attempt to alter STATUS record\r\n\r\nFile: D:\\L.DAT\r\nRecord: 0\r\n"),
              std::string::npos)
        << log;
    std::string screen = text("fatal.txt");
    EXPECT_EQ(screen.substr(0, screen.find('\n')), "Database I/O Fatal Error generated at  2000");
    EXPECT_NE(screen.find("\nIllegal attempt to alter STATUS record\nPress Any Key"), std::string::npos);
}

TEST_F(Locks, SharedCloseWritesStatusOnlyWhenChanged) {
    dos_fault_set(nullptr);
    rec_close_file(&data);
    EXPECT_EQ(dos_fault_writes(), 0u);
    EXPECT_EQ(eng_error_latched, 0);
    // A changed STATUS (another record length taken) is written under the
    // STATUS lock: with the lock held elsewhere the close waits for it.
    eng_accept_other_size = 1;
    rec_open_file(&data, "D:\\L.DAT", 40);
    ASSERT_EQ(dos_lock(other, 0, 32, false), 0);
    int questions = 0;
    test_keys::queue().assign({'R'});
    test_keys::on_key_read() = [&] {
        ++questions;
        dos_lock(other, 0, 32, true);
    };
    rec_close_file(&data);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(eng_error_latched, 0);
    EXPECT_EQ(le32(bytes("L.DAT"), 16), 40);
}
