// The utility settings blocks in a program's settings file: stored from
// their length byte, and a failed store ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos_fault.h"
#include "tests/utilrt_base/child_output.h"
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

TEST_F(UtilitySettingsBlock, AFailedStoreEndsTheProgramWithTheDosErrorCode) {
    std::ofstream(root + "/UTIL.CFG", std::ios::binary) << "x";
    int code = 0;
    const std::string out = child_output(
        [] {
            fail_first_read(5);
            uint8_t block[ut::UT_SETTINGS_BLOCK_SIZE];
            ut::exe_encode_settings({}, block);
            ut::exe_store_block_to("D:\\UTIL.CFG", block, sizeof block);
            child_say("went on");
        },
        &code);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(out, "Runtime error 5\n");
}

} // namespace
