#include "forms/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "forms/settings_block.h"
#include "tests/platform/dos_test_dir.h"

namespace {

using SettingsFile = DosScratch;

std::string settings_bytes(uint8_t layout, int16_t delay) {
    uint8_t b[EXE_SETTINGS_SIZE];
    exe_encode_settings({layout, delay}, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}
std::string password_bytes(const char* pw) {
    uint8_t b[EXE_PASSWORD_SIZE];
    exe_encode_password(pw, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}
uint16_t store(const std::string& block) {
    return exe_store_block_to("D:\\KINREC.CFG", reinterpret_cast<const uint8_t*>(block.data()),
                              block.size());
}

TEST(SettingsPath, BesideTheProgram) {
    char out[81];
    exe_settings_path(out, sizeof out, "C:\\QK\\KINREC.EXE");
    EXPECT_STREQ(out, "C:\\QK\\KINREC.CFG");
    exe_settings_path(out, sizeof out, "C:\\QK.D\\KINREC");
    EXPECT_STREQ(out, "C:\\QK.D\\KINREC.CFG");
}

TEST_F(SettingsFile, MissingFileKeepsTheShippedValues) {
    uint8_t block[EXE_SETTINGS_SIZE];
    exe_encode_settings({0, 150}, block);
    EXPECT_EQ(exe_load_block_from("D:\\KINREC.CFG", block, sizeof block), DOS_ENOFILE);
    exe_settings s{};
    ASSERT_TRUE(exe_decode_settings(block, &s));
    EXPECT_EQ(s.saver_delay, 150);
}

TEST_F(SettingsFile, BlocksAreStoredInPlaceOrAfterTheOthers) {
    ASSERT_EQ(store(settings_bytes(1, 300)), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(1, 300));
    ASSERT_EQ(store(password_bytes("SECRET")), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(1, 300) + password_bytes("SECRET"));
    ASSERT_EQ(store(settings_bytes(2, 0)), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(2, 0) + password_bytes("SECRET"));
    EXPECT_FALSE(std::filesystem::exists(root + "/KINREC.$$$"));

    uint8_t block[EXE_SETTINGS_SIZE];
    exe_encode_settings({0, 150}, block);
    ASSERT_EQ(exe_load_block_from("D:\\KINREC.CFG", block, sizeof block), 0);
    exe_settings s{};
    ASSERT_TRUE(exe_decode_settings(block, &s));
    EXPECT_EQ(s.layout_count, 2);
    EXPECT_EQ(s.saver_delay, 0);
    uint8_t pw[EXE_PASSWORD_SIZE];
    exe_encode_password("", pw);
    ASSERT_EQ(exe_load_block_from("D:\\KINREC.CFG", pw, sizeof pw), 0);
    char text[EXE_PASSWORD_MAX + 1];
    ASSERT_TRUE(exe_decode_password(pw, text));
    EXPECT_STREQ(text, "SECRET");
}

TEST_F(SettingsFile, UnchangedValuesLeaveTheFileAlone) {
    touch("KINREC.CFG", "header bytes " + settings_bytes(3, 600) + " trailer");
    struct stat before {};
    ASSERT_EQ(stat((root + "/KINREC.CFG").c_str(), &before), 0);
    ASSERT_EQ(store(settings_bytes(3, 600)), 0);
    struct stat after {};
    ASSERT_EQ(stat((root + "/KINREC.CFG").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(read_linux("KINREC.CFG"), "header bytes " + settings_bytes(3, 600) + " trailer");
    // A changed value is written over the block found among other bytes.
    ASSERT_EQ(store(settings_bytes(3, 5)), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), "header bytes " + settings_bytes(3, 5) + " trailer");
}

TEST_F(SettingsFile, FailedStoresSayWhy) {
    EXPECT_EQ(exe_store_block_to("D:\\NONE\\KINREC.CFG",
                                 reinterpret_cast<const uint8_t*>(settings_bytes(1, 5).data()),
                                 EXE_SETTINGS_SIZE),
              DOS_ENOPATH);
    std::filesystem::create_directory(root + "/KINREC.CFG");
    EXPECT_NE(store(settings_bytes(1, 5)), 0);
    EXPECT_FALSE(std::filesystem::exists(root + "/KINREC.$$$"));
    // A block without a marker of at least two characters is refused.
    EXPECT_EQ(store(std::string("\0abc", 4)), DOS_EDATA);
}

}  // namespace
