// Data files through the utility engine: records of 20 to 4096 bytes, the
// same STATUS record and free chain as the main engine, handles where DOS
// put them, and files the two engines share.
#include "utility_fixture.h"

namespace {

using UtilityDataFile = UtilityEngineTest;

}  // namespace

// A fresh file is a single STATUS record as long as the record length. The five 32-bit fields
// checked here take 20 bytes, so a file at the lower limit has just room for them.
TEST_F(UtilityDataFile, RecordLengthsClampToTheUtilityRange) {
    struct length_case {
        int32_t asked;
        int32_t made;
    };
    // A length of -1 ends at the upper limit, not the lower: 10 becomes 20, but -1 becomes 4096
    // just as 5000 does.
    const length_case cases[] = {{5000, 4096}, {10, 20}, {20, 20}, {1500, 1500},
                                 {4096, 4096}, {4097, 4096}, {-1, 4096}};
    for (const length_case& c : cases) {
        SCOPED_TRACE(c.asked);
        rec_file_block f{};
        ut::rec_make_file(&f, counted("D:\\C.DAT"), c.asked);
        ASSERT_TRUE(eng_ok);
        ASSERT_EQ(eng_error_latched, 0);
        EXPECT_EQ(f.record_length, c.made);
        std::vector<uint8_t> b = bytes("C.DAT");
        ASSERT_EQ(b.size(), static_cast<size_t>(c.made));
        // The free chain starts empty, with -1 as its end mark and 0 free records.
        EXPECT_EQ(le32(b, 0), -1);
        EXPECT_EQ(le32(b, 4), 0);
        EXPECT_EQ(le32(b, 8), 0);
        EXPECT_EQ(le32(b, 12), 0);
        EXPECT_EQ(le32(b, 16), c.made);
        // With 20-byte records this range is empty and the check passes at once.
        EXPECT_TRUE(std::all_of(b.begin() + 20, b.end(), [](uint8_t x) { return x == 0; }));

        // One record of the full length goes out and comes back whole.
        std::vector<uint8_t> record = make_record(c.made, "last byte counts");
        // A nonzero last byte makes a transfer that stops one byte short show up in the
        // comparison.
        record.back() = 0x5A;
        int32_t n = 0;
        ut::rec_add(&f, &n, record.data());
        EXPECT_EQ(n, 1);
        std::vector<uint8_t> got(static_cast<size_t>(c.made), 0);
        ut::rec_get(&f, 1, got.data());
        EXPECT_EQ(got, record);
        ut::rec_close_file(&f);
        ASSERT_EQ(eng_error_latched, 0);
        b = bytes("C.DAT");
        EXPECT_EQ(b.size(), static_cast<size_t>(2 * c.made));
        // The count includes the STATUS record, so the first add takes it from 0 to 2, matching a
        // file of two record lengths: 40 bytes when 10 was asked for.
        EXPECT_EQ(le32(b, 12), 2);
    }
}

TEST_F(UtilityDataFile, FreeChainOfLargeRecordsIsTheMainEnginesChain) {
    constexpr int L = 3000;
    rec_file_block f{};
    ut::rec_make_file(&f, counted("D:\\F.DAT"), L);
    for (int i = 1; i <= 6; ++i) {
        int32_t n = 0;
        ut::rec_add(&f, &n, make_record(L, "record " + std::to_string(i)).data());
        ASSERT_EQ(n, i);
    }
    // The order of the deletes sets the chain: each freed record goes to the front, so 5 and then
    // 3 gives 3, 5, end.
    ut::rec_delete(&f, 5);
    ut::rec_delete(&f, 3);
    EXPECT_EQ(ut::rec_used_count(&f), 4);
    // The length counts the STATUS record and the deleted ones, 1 + 6 = 7; the used count leaves
    // out both, 7 - 1 - 2 = 4.
    EXPECT_EQ(ut::rec_file_length(&f), 7);
    // The file is still open, so its header is flushed before the bytes on disk are examined.
    ut::rec_flush_file(&f);
    ASSERT_EQ(eng_error_latched, 0);
    std::vector<uint8_t> b = bytes("F.DAT");
    ASSERT_EQ(b.size(), static_cast<size_t>(7 * L));
    EXPECT_EQ(le32(b, 0), 3);      // first free
    EXPECT_EQ(le32(b, 4), 2);      // number free
    EXPECT_EQ(le32(b, 12), 7);     // record count
    EXPECT_EQ(le32(b, 16), L);
    // A free record keeps the number of the next free one in its first four bytes; record 3 starts
    // at 3 * 3000 = 9000.
    EXPECT_EQ(le32(b, 3 * L), 5);  // record 3 leads to 5
    EXPECT_EQ(le32(b, 5 * L), -1); // which ends the chain

    // Adds take freed records from the front of the chain, 3 and then 5. Once it is empty the file
    // grows, and the new number is the old record count, 7.
    int32_t n = 0;
    ut::rec_add(&f, &n, make_record(L, "again").data());
    EXPECT_EQ(n, 3);
    ut::rec_add(&f, &n, make_record(L, "and again").data());
    EXPECT_EQ(n, 5);
    ut::rec_add(&f, &n, make_record(L, "appended").data());
    EXPECT_EQ(n, 7);
    ut::rec_close_file(&f);
    EXPECT_EQ(eng_error_latched, 0);
}

TEST_F(UtilityDataFile, HandlesStayWhereDosPutThem) {
    rec_file_block a{};
    rec_file_block b{};
    ut::rec_make_file(&a, counted("D:\\A.DAT"), 32);
    ut::rec_make_file(&b, counted("D:\\B.DAT"), 32);
    ASSERT_EQ(eng_error_latched, 0);
    // DOS gives handles 0 to 4 to the standard devices, and a process has 20 handles by default,
    // so a file's handle falls in 5 to 19.
    EXPECT_GE(a.handle, 5);
    EXPECT_LT(a.handle, 20);
    EXPECT_GE(b.handle, 5);
    EXPECT_LT(b.handle, 20);
    EXPECT_NE(a.handle, b.handle);
    ut::rec_close_file(&a);
    ut::rec_close_file(&b);
    ut::rec_open_file(&a, counted("D:\\A.DAT"), 32);
    ASSERT_TRUE(eng_ok);
    EXPECT_LT(a.handle, 20);
    ut::rec_close_file(&a);
}

TEST_F(UtilityDataFile, OpenOfAMissingFileClearsTheFoundFlagOnly) {
    rec_file_block f{};
    ut::rec_open_file(&f, counted("D:\\NONE.DAT"), 32);
    EXPECT_FALSE(eng_ok);
    // DOS code 2 is file not found. It is kept in eng_error while the latched error stays 0, so a
    // missing file is an ordinary result and not a failure.
    EXPECT_EQ(eng_error, 2);
    EXPECT_EQ(eng_error_latched, 0);
}

TEST_F(UtilityDataFile, NameIsUsedUpToItsLengthAndSixtySixCharacters) {
    // The length byte ends the name, whatever follows it in the buffer.
    counted name("D:\\SHORT.DATXYZ");
    // "D:\SHORT.DAT" is 12 characters; XYZ stays in the buffer behind them.
    name.bytes[0] = 12;
    rec_file_block f{};
    ut::rec_make_file(&f, name, 32);
    ASSERT_TRUE(eng_ok);
    EXPECT_STREQ(f.file_name, "D:\\SHORT.DAT");
    ut::rec_close_file(&f);
    EXPECT_EQ(bytes("SHORT.DAT").size(), 32u);

    // The name is 3 + 70 = 73 characters, so 66 leaves the drive prefix and 63 letters. Only the
    // stored name is checked, not whether the open succeeds.
    std::string long_name = "D:\\" + std::string(70, 'N');
    ut::rec_open_file(&f, counted(long_name), 32);
    EXPECT_EQ(std::string(f.file_name), long_name.substr(0, 66));
}

// A file of the main programs is read as it is; a file of records longer
// than the main engine's limit is the utility engine's alone.
TEST_F(UtilityDataFile, FilesPassBetweenTheEnginesWithinTheirLimits) {
    // The fixture starts with the utility profile in force, so the main one is selected before its
    // own calls.
    eng_select_profile(&eng_main_profile);
    rec_file_block f{};
    ::rec_make_file(&f, "D:\\M.DAT", 64);
    int32_t n = 0;
    ::rec_add(&f, &n, make_record(64, "written by the main engine").data());
    ::rec_close_file(&f);
    ASSERT_EQ(eng_error_latched, 0);
    const std::vector<uint8_t> main_bytes = bytes("M.DAT");

    ut::eng_use_utility_profile();
    ut::rec_open_file(&f, counted("D:\\M.DAT"), 64);
    ASSERT_TRUE(eng_ok);
    std::vector<uint8_t> got(64);
    ut::rec_get(&f, 1, got.data());
    EXPECT_EQ(got, make_record(64, "written by the main engine"));
    ut::rec_close_file(&f);
    EXPECT_EQ(bytes("M.DAT"), main_bytes);  // closing rewrote the same STATUS record

    ut::rec_make_file(&f, counted("D:\\BIG.DAT"), 2000);
    ut::rec_close_file(&f);
    ASSERT_EQ(eng_error_latched, 0);
    // The open runs in a child process, so neither the profile switch nor the fatal exit reaches
    // this one. Exit code 0 would mean the open returned, and fails the test.
    EXPECT_EXIT(
        {
            eng_select_profile(&eng_main_profile);
            ::rec_open_file(&f, "D:\\BIG.DAT", 2000);  // 1024 at most there
            std::exit(0);
        },
        ::testing::ExitedWithCode(ENG_FATAL_EXIT_CODE), "");
    // The child wrote the log on the scratch drive, where the parent can read it.
    EXPECT_NE(text("QKIOERR.OR").find("Error 1003 Data File created with different record size"),
              std::string::npos);
}
