#include "forms/operator_file.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(OperatorFile, StoredRecordLayoutIsByteExact) {
    pwd_record record = pwd_make_record("smith", "secret", 4);
    record.status = -1;
    uint8_t image[PWD_RECORD_SIZE];
    pwd_store_record(record, image);
    const uint8_t expected_head[] = {0xFF, 0xFF, 0xFF, 0xFF, 8, 'S', 'M', 'I', 'T', 'H', ' ', ' ', ' ', 8};
    EXPECT_EQ(std::memcmp(image, expected_head, sizeof expected_head), 0);
    EXPECT_EQ(image[22], 1);
    EXPECT_EQ(image[23], '4');
    char plain[8];
    sec_scramble(plain, SEC_UNSCRAMBLE, reinterpret_cast<const char*>(image + 14), 4);
    EXPECT_EQ(std::memcmp(plain, "SECRET  ", 8), 0);
}

TEST(OperatorFile, ConvertsBothRecordForms) {
    const pwd_record made = pwd_make_record("JONES", "ABC", 7);
    uint8_t stored[PWD_RECORD_SIZE];
    pwd_store_record(made, stored);

    pwd_record read{};
    sec_convert_record(stored, &read);
    EXPECT_EQ(read.status, 0);
    EXPECT_STREQ(read.operator_name, "JONES   ");
    EXPECT_EQ(std::memcmp(read.password, made.password, 8), 0);
    EXPECT_EQ(pwd_level(read), 7);

    // A record already holding NUL-ended texts at 4, 13 and 22.
    uint8_t nul_form[PWD_RECORD_SIZE] = {};
    std::memcpy(nul_form + 4, "JONES   ", 8);
    std::memcpy(nul_form + 13, made.password, 8);
    nul_form[22] = '7';
    pwd_record again{};
    sec_convert_record(nul_form, &again);
    EXPECT_STREQ(again.operator_name, "JONES   ");
    EXPECT_EQ(std::memcmp(again.password, made.password, 8), 0);
    EXPECT_EQ(pwd_level(again), 7);
}

TEST(OperatorFile, LengthBytesAreNotTrusted) {
    // Whatever the length bytes say, 8, 8 and 1 characters are taken.
    pwd_record made = pwd_make_record("AB", "X", 2);
    uint8_t stored[PWD_RECORD_SIZE];
    pwd_store_record(made, stored);
    stored[4] = 2;
    stored[13] = 0;
    stored[22] = 0;
    pwd_record read{};
    sec_convert_record(stored, &read);
    EXPECT_STREQ(read.operator_name, "AB      ");
    EXPECT_EQ(pwd_level(read), 2);
}

TEST(OperatorFile, LevelThatIsNoDigitIsZero) {
    pwd_record record = pwd_make_record("A", "B", 5);
    record.security[0] = 'X';
    EXPECT_EQ(pwd_level(record), 0);
}

TEST(OperatorFile, FileNameDropsBlanks) {
    EXPECT_EQ(pwd_file_name("C:\\ACCT\\", "ZN      "), "C:\\ACCT\\ZN.PWD");
    EXPECT_EQ(pwd_file_name("", "QK PWD"), "QKPWD.PWD");
}
