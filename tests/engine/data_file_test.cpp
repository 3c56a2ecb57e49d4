// Data files: the bytes on disk after create, add, delete and close, the
// free chain, counts, record-length rules and the refusals.
#include <cstring>

#include "engine/fatal_report.h"
#include "engine_fixture.h"

namespace {

class DataFile : public EngineTest {};

}  // namespace

TEST_F(DataFile, NewFileIsOneStatusRecordAndCountsAfterClose) {
    rec_file_block f{};
    // Read before the file is made, since making it may move this number on.
    const int16_t next = eng_next_handle;
    rec_make_file(&f, "D:\\KIN.DAT", 32);
    ASSERT_TRUE(eng_ok);
    // The handle leaves 1 to 19 to the run-time library's own streams: it
    // is moved to the engine's next high number, unless the handles that
    // the process holds already (whatever ran before) made it a high one.
    EXPECT_GT(f.handle, 19);
    EXPECT_TRUE(f.handle == next || eng_next_handle == next) << "handle " << f.handle << ", next was " << next;
    std::vector<uint8_t> b = bytes("KIN.DAT");
    ASSERT_EQ(b.size(), 32u);
    // The STATUS fields in order: first free record (-1 ends the chain), number free, a word that
    // stays 0 in a data file, the record count and the record length.
    EXPECT_EQ(le32(b, 0), -1);
    EXPECT_EQ(le32(b, 4), 0);
    EXPECT_EQ(le32(b, 8), 0);
    EXPECT_EQ(le32(b, 12), 0);
    EXPECT_EQ(le32(b, 16), 32);
    for (size_t i = 20; i < 32; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(rec_used_count(&f), 0);
    rec_close_file(&f);
    EXPECT_EQ(eng_error_latched, 0);
    // The count on disk was still 0 after the file was made; closing writes it. It includes STATUS
    // itself, hence 1 for a file without data.
    EXPECT_EQ(le32(bytes("KIN.DAT"), 12), 1);
}

TEST_F(DataFile, FreeChainOrderAndReuse) {
    for (bool shared : {false, true}) {
        reset_engine(shared);
        rec_file_block f{};
        // In the second round the name exists already. Making it again must start an empty file,
        // or the adds below would not count from 1.
        rec_make_file(&f, "D:\\KIN.DAT", 32);
        for (int i = 1; i <= 6; ++i) {
            int32_t n = 0;
            rec_add(&f, &n, make_record(32, "R" + std::to_string(i)).data());
            EXPECT_EQ(n, i);
        }
        rec_delete(&f, 5);
        rec_delete(&f, 3);
        // The chain works as a stack: the record deleted last becomes its head. Used records are 7
        // in the file less STATUS less 2 free, which gives 4.
        EXPECT_EQ(f.status.first_free, 3);
        EXPECT_EQ(f.status.number_free, 2);
        EXPECT_EQ(rec_used_count(&f), 4);
        rec_close_file(&f);
        std::vector<uint8_t> b = bytes("KIN.DAT");
        ASSERT_EQ(b.size(), 7u * 32);
        EXPECT_EQ(le32(b, 0), 3);
        EXPECT_EQ(le32(b, 4), 2);
        EXPECT_EQ(le32(b, 12), 7);
        // A deleted record keeps the number of the next free one in its first word: 3 points to 5,
        // and 5 ends the chain with -1.
        EXPECT_EQ(le32(b, 3 * 32), 5);
        EXPECT_EQ(le32(b, 5 * 32), -1);
        for (int i = 4; i < 32; ++i) EXPECT_EQ(b[5 * 32 + i], 0);  // nothing of the old record stays
        EXPECT_EQ(0, std::memcmp(&b[6 * 32 + 4], "R6", 2));

        rec_open_file(&f, "D:\\KIN.DAT", 32);
        ASSERT_TRUE(eng_ok);
        int32_t n = 0;
        rec_add(&f, &n, make_record(32, "again").data());
        // Reuse follows the chain from its head, 3 and then 5. Once it is empty the next record
        // goes to the end of the file, number 7, and the length becomes 8 with STATUS.
        EXPECT_EQ(n, 3);
        rec_add(&f, &n, make_record(32, "twice").data());
        EXPECT_EQ(n, 5);
        rec_add(&f, &n, make_record(32, "end").data());
        EXPECT_EQ(n, 7);
        std::vector<uint8_t> got(32);
        rec_get(&f, 5, got.data());
        EXPECT_EQ(0, std::memcmp(&got[4], "twice", 5));
        EXPECT_EQ(rec_file_length(&f), 8);
        rec_close_file(&f);
        EXPECT_EQ(eng_error_latched, 0);
    }
}

TEST_F(DataFile, TrailingPartialRecordIsNotCountedAndIsOverwritten) {
    rec_file_block f{};
    rec_make_file(&f, "D:\\P.DAT", 20);
    for (int i = 0; i < 9; ++i) {
        int32_t n = 0;
        rec_add(&f, &n, make_record(20, "x").data());
    }
    rec_close_file(&f);
    std::vector<uint8_t> b = bytes("P.DAT");
    // STATUS and nine records make 200 bytes, so the file is now 210 long and 210 / 20 gives 10
    // whole records. The next add writes record 10 at byte 200, over the stray bytes, and the file
    // ends at 220.
    b.resize(b.size() + 10, 0xAA);  // 10.5 records
    write_bytes("P.DAT", b);
    rec_open_file(&f, "D:\\P.DAT", 20);
    EXPECT_EQ(rec_file_length(&f), 10);
    int32_t n = 0;
    rec_add(&f, &n, make_record(20, "new").data());
    EXPECT_EQ(n, 10);
    rec_close_file(&f);
    EXPECT_EQ(bytes("P.DAT").size(), 11u * 20);
}

TEST_F(DataFile, RecordLengthIsClampedUnsigned) {
    const struct {
        int32_t asked;
        // A new file is one STATUS record, so its size shows the length really used. Compared as
        // unsigned, -5 is a huge number and becomes 1024, not 20.
        size_t made;
    } cases[] = {{1500, 1024}, {10, 20}, {-5, 1024}, {20, 20}, {1024, 1024}};
    for (const auto& c : cases) {
        rec_file_block f{};
        rec_make_file(&f, "D:\\C.DAT", c.asked);
        ASSERT_TRUE(eng_ok);
        rec_close_file(&f);
        EXPECT_EQ(bytes("C.DAT").size(), c.made) << c.asked;
    }
}

TEST_F(DataFile, OtherRecordSizeIsRefusedOrTaken) {
    rec_file_block f{};
    rec_make_file(&f, "D:\\S.DAT", 32);
    rec_close_file(&f);
    // EXPECT_EXIT runs the block in a child process, so the fatal end spares the test program and
    // its own file block. The exit(0) makes the test fail if the open is not refused.
    EXPECT_EXIT(
        {
            rec_open_file(&f, "D:\\S.DAT", 40);
            std::exit(0);
        },
        ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "");
    EXPECT_NE(text("QKIOERR.OR").find("Error 1003 Data File created with different record size"),
              std::string::npos);
    // With this flag the same open succeeds, and by the time the file is closed its STATUS carries
    // the caller's length, 40 in place of 32.
    eng_accept_other_size = 1;
    rec_open_file(&f, "D:\\S.DAT", 40);
    ASSERT_TRUE(eng_ok);
    rec_close_file(&f);
    EXPECT_EQ(le32(bytes("S.DAT"), 16), 40);
}

TEST_F(DataFile, MissingFileClearsFoundFlagWithoutLatch) {
    rec_file_block f{};
    rec_open_file(&f, "D:\\NONE.DAT", 32);
    EXPECT_FALSE(eng_ok);
    // 2 is the DOS code for file not found. A file that cannot be opened or made is an answer for
    // the caller to test in eng_ok, so the latch stays 0 and the program goes on.
    EXPECT_EQ(eng_error, 2);
    EXPECT_EQ(eng_error_latched, 0);
    rec_make_file(&f, "D:\\NODIR\\X.DAT", 32);
    EXPECT_FALSE(eng_ok);
    EXPECT_EQ(eng_error_latched, 0);
}

// Every refusal below is fatal: logged with its code, file and record, then
// the program ends with a failure exit code.
TEST_F(DataFile, RefusedRecordNumbers) {
    rec_file_block f{};
    rec_make_file(&f, "D:\\R.DAT", 32);
    int32_t n = 0;
    rec_add(&f, &n, make_record(32, "one").data());
    rec_add(&f, &n, make_record(32, "two").data());
    // Leaves the file with numbers 0 to 2, of which 2 is free. That makes 3 the first number past
    // the end, and deleting 2 again the case for code 2002.
    rec_delete(&f, 2);
    const std::vector<uint8_t> record = make_record(32, "x");
    const struct {
        const char* what;
        int code;
        int32_t record;
        bool put;
    } cases[] = {
        {"put of STATUS", 2000, 0, true},    {"delete of STATUS", 2000, 0, false},
        {"put past the end", 2001, 3, true}, {"delete past the end", 2001, 9, false},
        {"negative put", 2001, -4, true},    {"delete of a free record", 2002, 2, false},
    };
    // Each refusal ends its own child process, so the next case starts from the same unchanged
    // file block.
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                if (c.put) {
                    rec_put(&f, c.record, record.data());
                } else {
                    rec_delete(&f, c.record);
                }
                std::exit(0);
            },
            ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "")
            << c.what;
        std::string log = text("QKIOERR.OR");
        EXPECT_NE(log.find("Error " + std::to_string(c.code) + " "), std::string::npos) << c.what;
        EXPECT_NE(log.find("File: D:\\R.DAT\r\nRecord: " + std::to_string(c.record) + "\r\n"),
                  std::string::npos)
            << log;
    }
    std::vector<uint8_t> b = bytes("R.DAT");
    // In memory the chain now starts at record 2, but the disk still holds the -1 from creation:
    // in exclusive mode STATUS is not written out before the close.
    EXPECT_EQ(le32(b, 0), -1);  // nothing written by the refused calls
}

TEST_F(DataFile, DamagedFreeChainIsReportedNotReused) {
    rec_file_block f{};
    rec_make_file(&f, "D:\\F.DAT", 32);
    int32_t n = 0;
    for (int i = 0; i < 3; ++i) rec_add(&f, &n, make_record(32, "live").data());
    rec_close_file(&f);
    const struct {
        const char* what;
        int32_t first_free;
        int32_t number_free;
    } cases[] = {{"head is a live record", 2, 1}, {"head outside the file", 9, 1},
                 {"head is STATUS", 0, 1}, {"count 0 with a head", 1, 0}};
    std::vector<uint8_t> original = bytes("F.DAT");
    for (const auto& c : cases) {
        std::vector<uint8_t> b = original;
        // The count of 4 stands for STATUS and three live records, so head 9 lies outside the
        // file. Head 2 lies inside it, but that record's status word is 0, which marks it as live.
        rec_encode_status({c.first_free, c.number_free, 0, 4, 32}, b.data());
        write_bytes("F.DAT", b);
        EXPECT_EXIT(
            {
                rec_open_file(&f, "D:\\F.DAT", 32);
                rec_add(&f, &n, make_record(32, "new").data());
                std::exit(0);
            },
            ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "")
            << c.what;
        EXPECT_NE(text("QKIOERR.OR").find("Error 1006 File damaged - Run File Recovery"),
                  std::string::npos)
            << c.what;
        // The add must stop before it writes: record 2 still holds its old text.
        EXPECT_EQ(0, std::memcmp(&bytes("F.DAT")[2 * 32 + 4], "live", 4)) << c.what;
    }
}

TEST_F(DataFile, MemoBlockOnTheChainIsNotHandedOut) {
    rec_file_block f{};
    rec_make_file(&f, "D:\\M.DAT", 32);
    int32_t n = 0;
    std::vector<uint8_t> memo = make_record(32, "memo");
    rec_add(&f, &n, memo.data());
    // The status word is stored lowest byte first, so FE FF FF FF is -2. The word is not 0, yet
    // the record is not free either: an add must not take every nonzero word for a free link.
    memo[0] = 0xFE;  // -2
    memo[1] = memo[2] = memo[3] = 0xFF;
    rec_put(&f, 1, memo.data());
    rec_close_file(&f);
    std::vector<uint8_t> b = bytes("M.DAT");
    rec_encode_status({1, 1, 0, 2, 32}, b.data());
    write_bytes("M.DAT", b);
    EXPECT_EXIT(
        {
            rec_open_file(&f, "D:\\M.DAT", 32);
            rec_add(&f, &n, make_record(32, "new").data());
            std::exit(0);
        },
        ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "");
    EXPECT_NE(text("QKIOERR.OR").find("Error 1006"), std::string::npos);
}

TEST_F(DataFile, FileIsNotGrownPastTheLargestOffset) {
    // A sparse file just short of 2^31 - 1 bytes: the next append is refused.
    rec_file_block f{};
    rec_make_file(&f, "D:\\BIG.DAT", 1024);
    rec_close_file(&f);
    // 2^31 - 1024 bytes are 2097151 records of 1024, numbered 0 to 2097150. One more would end the
    // file at 2^31, one beyond the largest signed 32-bit offset.
    std::filesystem::resize_file(root + "/BIG.DAT", (int64_t{1} << 31) - 1024);
    rec_open_file(&f, "D:\\BIG.DAT", 1024);
    ASSERT_TRUE(eng_ok);
    EXPECT_EQ(rec_file_length(&f), (1 << 21) - 1);
    EXPECT_EXIT(
        {
            int32_t n = 0;
            rec_add(&f, &n, make_record(1024, "x").data());
            std::exit(0);
        },
        ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "");
    EXPECT_NE(text("QKIOERR.OR").find("Error 1008"), std::string::npos);
    rec_close_file(&f);
}

TEST_F(DataFile, EraseRemovesTheFile) {
    rec_file_block f{};
    rec_make_file(&f, "D:\\E.DAT", 32);
    // The erase is given a block that is still open; no close comes before it.
    rec_erase_file(&f);
    EXPECT_FALSE(std::filesystem::exists(root + "/E.DAT"));
}
