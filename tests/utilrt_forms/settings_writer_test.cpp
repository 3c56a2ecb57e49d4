// The utility settings and password blocks in a program's settings file:
// stored from their length byte; a failed store is shown and the program
// goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_fault.h"
#include "forms/settings_file.h"
#include "platform/dos_file.h"
#include "tests/utilrt_forms/own_drive_fixture.h"
#include "utilrt/forms/settings_writer.h"

namespace {

using UtilitySettingsBlock = OwnDrive;

std::string marker() { return std::string("\x08\x94QKPSKL_"); }

TEST_F(UtilitySettingsBlock, StoreWritesFromTheLengthByteAndLoadReadsItBack) {
    const std::string old_block = std::string(1, '\0') + marker().substr(1) + std::string("\x02\x96\x00", 3);
    const struct {
        const char* name;
        std::string before;  // the file's bytes; "-" none
        std::string after;   // around the stored block: what stays before it and after it
        size_t at;
    } cases[] = {
        {"no file", "-", "", 0},
        {"the block with another length byte", "HEAD" + old_block + "TAIL", "HEADTAIL", 4},
        {"another block only", std::string("\x94QKPSWD_xyz"), std::string("\x94QKPSWD_xyz"), 11},
    };
    for (const auto& c : cases) {
        const std::string path = root + "/UTIL.CFG";
        std::filesystem::remove(path);
        if (c.before != "-") std::ofstream(path, std::ios::binary) << c.before;
        uint8_t block[ut::UT_SETTINGS_BLOCK_SIZE];
        ut::exe_encode_settings({3, 600}, block);
        ut::exe_store_block_to("D:\\UTIL.CFG", block, sizeof block);
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::string stored = marker() + std::string("\x03\x58\x02", 3);
        ASSERT_EQ(bytes.size(), c.after.size() + stored.size()) << c.name;
        EXPECT_EQ(bytes.substr(c.at, stored.size()), stored) << c.name << ": the byte before the marker is 8";
        EXPECT_EQ(bytes.substr(0, c.at) + bytes.substr(c.at + stored.size()), c.after) << c.name;

        uint8_t loaded[ut::UT_SETTINGS_BLOCK_SIZE];
        ut::exe_encode_settings({}, loaded);
        ASSERT_EQ(ut::exe_load_block_from("D:\\UTIL.CFG", loaded, sizeof loaded), 0) << c.name;
        const ut::settings_values values = ut::exe_decode_settings(loaded);
        EXPECT_EQ(values.layout_count, 3);
        EXPECT_EQ(values.saver_delay, 600);
    }
}

TEST_F(UtilitySettingsBlock, AFailedStoreIsShownAndTheProgramGoesOn) {
    std::ofstream(root + "/UTIL.CFG", std::ios::binary) << "x";
    static std::vector<std::pair<uint16_t, std::string>> shown;
    shown.clear();
    void (*before)(uint16_t, const char*) = exe_report_hook;
    exe_report_hook = [](uint16_t error, const char* path) { shown.emplace_back(error, path); };
    fail_first_read(5);
    uint8_t block[ut::UT_SETTINGS_BLOCK_SIZE];
    ut::exe_encode_settings({}, block);
    EXPECT_EQ(ut::exe_store_block_to("D:\\UTIL.CFG", block, sizeof block), 5);
    dos_fault_set(nullptr);
    exe_report_hook = before;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, 5);
    EXPECT_EQ(shown[0].second, "D:\\UTIL.CFG");
    std::ifstream in(root + "/UTIL.CFG", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "x") << "the file is left as it was";
}

TEST_F(UtilitySettingsBlock, PasswordBlockStoredPrivateAndReadBack) {
    const std::string path = root + "/ZN.CFG";
    std::ofstream(path, std::ios::binary) << "HEAD" << std::string("\x08\x94QKPSKL_\x01\x96\x00", 12);
    const ut::pstr scrambled(std::string("\x91\x92\x93\x94\x95\x96\x97\x98", 8));
    ASSERT_EQ(ut::exe_store_password_to("D:\\ZN.CFG", scrambled), 0);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "HEAD" + std::string("\x08\x94QKPSKL_\x01\x96\x00", 12) + std::string("\x08\x94QKPSWD_\x08", 10) +
                         scrambled.str())
        << "the settings block stays, the password block goes after it";
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
    ut::pstr read;
    ASSERT_EQ(ut::exe_load_password_from("D:\\ZN.CFG", &read), 0);
    EXPECT_EQ(read, scrambled);
    // A shorter password replaces it in place, its 9 bytes zero past the text.
    ASSERT_EQ(ut::exe_store_password_to("D:\\ZN.CFG", ut::pstr("ABC")), 0);
    std::ifstream again(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(after.substr(16), std::string("\x08\x94QKPSWD_\x03" "ABC\0\0\0\0\0", 18));
    ASSERT_EQ(ut::exe_load_password_from("D:\\ZN.CFG", &read), 0);
    EXPECT_EQ(read, ut::pstr("ABC"));
    EXPECT_EQ(ut::exe_load_password_from("D:\\NONE.CFG", &read), DOS_ENOFILE);
}

} // namespace
