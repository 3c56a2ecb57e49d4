// The utility engine's texts: the error table, the error log QKIOERR.OR,
// the fatal report and the retry question; and which failures count as
// another station's lock.
#include "platform/dos_fault.h"
#include "platform/dos_file.h"
#include "utility_fixture.h"

namespace {

using UtilityErrors = UtilityEngineTest;

bool hook_ran = false;

}  // namespace

TEST_F(UtilityErrors, EveryCodeHasItsText) {
    struct text_case {
        int code;
        const char* text;
    };
    const text_case cases[] = {
        {1, "INVALID DOS FUNCTION CODE"},
        {2, "FILE NOT FOUND"},
        {3, "PATH NOT FOUND"},
        {4, "TOO MANY OPEN FILES"},
        {5, "ACCESS DENIED"},
        {6, "INVALID HANDLE"},
        {8, "NOT ENOUGH MEMORY"},
        {12, "INVALID FILE ACCESS CODE"},
        {15, "INVALID DRIVE NUMBER"},
        {16, "CANNOT REMOVE CURRENT DIRECTORY"},
        {17, "CANNOT RENAME ACROSS DRIVES"},
        {100, "Disk read error"},
        {101, "Disk write error"},
        {106, "Invalid numeric format"},
        {200, "Division by zero"},
        {204, "Invalid pointer operation"},
        {1000, "Record size is greater than max record size"},
        {1004, "Index File created with different key or page size"},
        {1005, "Not enough memory for page stack"},
        {2000, "Illegal attempt to alter the STATUS record"},
        {7, "ERROR UNRECOGNIZED ??"},
        {9999, "ERROR UNRECOGNIZED ??"},
    };
    for (const text_case& c : cases) {
        counted text;
        ut::eng_error_text(text, c.code);
        EXPECT_EQ(text.str(), c.text) << c.code;
    }
}

// Each fatal error: the fatal hook runs, rows 1 to 3 show the report, the
// program ends, and QKIOERR.OR holds the utility layout.
TEST_F(UtilityErrors, FatalErrorsAreLoggedAndReported) {
    struct fatal_case {
        const char* name;
        bool shared;
        uint32_t fail_read;       // the k-th read fails ...
        uint16_t fail_code;       // ... with this DOS code
        bool put_status;          // rec_put of record 0, else rec_get of record 3
        int code;
        const char* text;
        int32_t record;
    };
    const fatal_case cases[] = {
        {"status record", false, 0, 0, true, 2000, "Illegal attempt to alter the STATUS record", 0},
        {"short read", false, 0, 0, false, 100, "Disk read error", 3},
        {"code without a text", false, 1, 7, false, 7, "ERROR UNRECOGNIZED ??", 3},
        // In shared mode only another station's lock is a lock conflict.
        {"shared, access denied", true, 1, DOS_EACCESS, false, 5, "ACCESS DENIED", 3},
    };
    for (const fatal_case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_engine(c.shared);
        rec_file_block f{};
        ut::rec_make_file(&f, counted("D:\\U.DAT"), 32);
        if (c.fail_read != 0) {
            int32_t n = 0;
            for (int i = 0; i < 3; ++i) ut::rec_add(&f, &n, make_record(32, "r").data());
        }
        ASSERT_EQ(eng_error_latched, 0);
        const std::string row1 = "Database I/O Fatal Error generated at   : " + std::to_string(c.code);
        EXPECT_EXIT(
            {
                hook_ran = false;
                eng_fatal_hook = [] { hook_ran = true; };
                test_keys::on_key_read() = [&] {
                    if (!hook_ran) _exit(3);
                    if (screen_row(0) != row1 || screen_row(1) != c.text ||
                        screen_row(2) != "Press Any Key to Continue") {
                        _exit(4);
                    }
                };
                dos_fault_plan plan{};
                plan.read_fail_at = c.fail_read;
                plan.read_fail_code = c.fail_code;
                dos_fault_set(&plan);
                std::vector<uint8_t> buffer(32, 0);
                if (c.put_status) {
                    ut::rec_put(&f, 0, buffer.data());
                } else {
                    ut::rec_get(&f, 3, buffer.data());
                }
                std::exit(0);
            },
            ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "");
        EXPECT_EQ(text("QKIOERR.OR"),
                  "Database I/O Fatal Error generated at  10:0:0 12/31/2026\r\n\r\nERROR " +
                      std::to_string(c.code) + c.text + "\r\n\r\nFile : D:\\U.DAT\r\nRecord : " +
                      std::to_string(c.record) + "\r\n");
        ut::rec_close_file(&f);
    }
}

class UtilityLocks : public UtilityEngineTest {
protected:
    void SetUp() override {
        UtilityEngineTest::SetUp();
        reset_engine(true);
        ut::rec_make_file(&data, counted("D:\\L.DAT"), 32);
        for (int i = 1; i <= 3; ++i) {
            int32_t n = 0;
            ut::rec_add(&data, &n, make_record(32, "record " + std::to_string(i)).data());
        }
        ut::idx_make(&index, counted("D:\\L.K1"), 10, 0);
        counted key("KEY");
        ut::idx_add_key(&index, 2, key);
        // Opened anew, so that the files are shared with the other station.
        ut::rec_close_file(&data);
        ut::idx_close(&index);
        ut::rec_open_file(&data, counted("D:\\L.DAT"), 32);
        ut::idx_open(&index, counted("D:\\L.K1"), 10, 0);
        ASSERT_TRUE(eng_ok);
        ASSERT_EQ(eng_error_latched, 0);
        // Another station: a second open of each file, whose locks bar this
        // one's reads.
        ASSERT_EQ(dos_open("D:\\L.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &other_data), 0);
        ASSERT_EQ(dos_open("D:\\L.K1", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &other_index), 0);
    }
    void TearDown() override {
        dos_close(other_data);
        dos_close(other_index);
        EngineTest::TearDown();
    }
    rec_file_block data{};
    idx_file_block index{};
    int16_t other_data = -1;
    int16_t other_index = -1;
};

TEST_F(UtilityLocks, LockedRecordIsReadAroundTheLock) {
    ASSERT_EQ(dos_lock(other_data, 2 * 32, 4, false), 0);
    std::vector<uint8_t> got(32, 0xEE);
    ut::rec_get(&data, 2, got.data());
    EXPECT_EQ(eng_error_latched, 0);
    EXPECT_EQ(eng_read_around_lock, 1);
    EXPECT_EQ(le32(got, 0), -100);
    const std::vector<uint8_t> stored = make_record(32, "record 2");
    EXPECT_TRUE(std::equal(got.begin() + 4, got.end(), stored.begin() + 4));
    ut::rec_get(&data, 1, got.data());
    EXPECT_EQ(eng_read_around_lock, 0);
    EXPECT_EQ(got, make_record(32, "record 1"));
}

// An index whose STATUS record another station holds: 1000 silent tries,
// then the question in the utility wording; R tries again.
TEST_F(UtilityLocks, HeldIndexIsTriedThenAskedAbout) {
    const int32_t page = 36 * 10 + 329;
    ASSERT_EQ(dos_lock(other_index, 0, page, false), 0);
    std::string question;
    uint32_t reads_before_question = 0;
    test_keys::on_key_read() = [&] {
        question = screen_row(0);
        reads_before_question = dos_fault_reads();
        dos_lock(other_index, 0, page, true);
    };
    test_keys::queue().push_back('x');  // not an answer: read again
    test_keys::queue().push_back('r');
    // The program's key-read hook is not asked: the runtime reads its own.
    static bool hook_asked = false;
    kbd_read_hook = [] {
        hook_asked = true;
        return uint8_t{'A'};
    };
    dos_fault_plan counting{};
    dos_fault_set(&counting);
    counted key("KEY");
    int32_t n = 0;
    ut::idx_find_key(&index, &n, key);
    EXPECT_TRUE(eng_ok);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(eng_error_latched, 0);
    EXPECT_EQ(question, "Unexpected Locked Index ?? \"R\"etry or \"A\"bort Program [R/A] :");
    EXPECT_EQ(reads_before_question, 1000u);
    EXPECT_EQ(screen_row(0), "");
    EXPECT_FALSE(hook_asked);
}
