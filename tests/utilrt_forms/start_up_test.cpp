#include "utilrt/forms/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/shared_block.h"
#include "base/keyboard.h"
#include "base/numbers.h"
#include "forms/char_picker.h"
#include "forms/context_help.h"
#include "forms/output_device.h"
#include "forms/screen_saver.h"
#include "platform/dos_path.h"
#include "platform/dos_program.h"
#include "tests/utilrt_forms/own_drive_fixture.h"

namespace {


void arguments(std::vector<const char*> args) {
    args.insert(args.begin(), "PROGRAM");
    dos_set_arguments(int(args.size()), args.data());
}

class UtilityStartUp : public OwnDrive {
protected:
    void SetUp() override {
        OwnDrive::SetUp();
        std::filesystem::create_directory(root + "/ACCT");
    }
    void TearDown() override {
        arguments({});
        ut::lib_reset_for_tests();
        OwnDrive::TearDown();
    }
};

TEST_F(UtilityStartUp, SetsTheDefaultsReadsTheFileAndLeavesTheScreen) {
    std::ofstream(root + "/QKATTR.SET") << "AV=30\nIV=23\nEV=79\n";
    win_write("kept", 0x07, 1, 3, nullptr);
    dev_print_status = DEV_STATUS_ABORTED;
    man_state = 1;
    pic_skip_check = false;
    pic_last_mismatch = true;
    fld_auto_exit_off = true;
    fld_key_hook = [](int, int, win_record*) {};
    pick_last_column = 30;
    set_of_string(&pic_template_set, "Q");
    const char decimal = num_decimal_char[0];
    num_decimal_char[0] = ',';
    profile.use(ut::rt_profile::main);  // as a program is before its start-up
    ut::lib_init();
    EXPECT_EQ(ut::forms_rules_in_force(), ut::rt_profile::utility) << "chosen for the whole process";
    EXPECT_NE(fld_character_picker, nullptr);
    EXPECT_NE(fld_character_picker, ::fld_pick_character) << "Alt+F1 opens this runtime's picker";
    EXPECT_TRUE(set_contains(&pic_number_set, ',')) << "the country's decimal separator";
    num_decimal_char[0] = decimal;
    pic_build_number_set();
    EXPECT_EQ(line(3), "kept") << "the screen is not cleared";
    EXPECT_EQ(dev_print_status, DEV_STATUS_OK);
    EXPECT_EQ(man_state, 0);
    EXPECT_EQ(man_view_hook, nullptr);
    EXPECT_TRUE(pic_skip_check);
    EXPECT_TRUE(pic_blank_empty);
    EXPECT_FALSE(pic_last_mismatch);
    EXPECT_EQ(ssv_delay, 150);
    EXPECT_EQ(kbd_idle_hook, ssv_idle);
    EXPECT_NE(ssv_rules_in_use, nullptr) << "the saver runs under this runtime's rules, however it is called";
    EXPECT_EQ(ssv_rules_in_use->fractional_idle, true);
    EXPECT_EQ(fld_key_hook, nullptr);
    EXPECT_EQ(cfg_attributes.active, 30);
    EXPECT_EQ(cfg_attributes.edit, 79);
    EXPECT_EQ(fld_default_attr_after, 30);
    EXPECT_FALSE(fld_auto_exit_off);
    EXPECT_STREQ(ut::cfg_data_path, "D:\\");
    EXPECT_EQ(pick_last_column, 8);
    EXPECT_EQ(pick_last_row, 1);
    for (char c : std::string("XA#ULSZB")) EXPECT_TRUE(pic_is_template(c)) << c;
    EXPECT_FALSE(pic_is_template('Q'));
    cfg_attributes = cfg_attribute_defaults;
}

TEST_F(UtilityStartUp, PathArgument) {
    char block[9];
    gv_encode_address(block, 0x12345678);
    struct Case {
        std::string argument;
        bool valid;
        std::string data_path;
    } cases[] = {
        {"-LCD", true, "UNCHANGED"},
        {std::string("QKGV") + block, true, "UNCHANGED"},
        {"XQKGVNOTANADDRESS", true, "UNCHANGED"},  // holding the marker is enough
        {"qkgv", true, "UNCHANGED"},               // upper-cased first
        {"d:\\acct", true, "D:\\ACCT"},
        {"D:\\ACCT\\", true, "D:\\ACCT"},
        {"D:\\MISSING", false, "D:\\MISSING"},
        {"D:\\" + std::string(80, 'A'), false, "D:\\" + std::string(76, 'A')},  // taken as 79 characters
    };
    for (const Case& c : cases) {
        std::snprintf(ut::cfg_data_path, sizeof ut::cfg_data_path, "%s", "UNCHANGED");
        arguments({c.argument.c_str()});
        EXPECT_EQ(ut::cfg_check_path_argument(), c.valid) << c.argument;
        EXPECT_EQ(std::string(ut::cfg_data_path), c.data_path) << c.argument;
    }
    arguments({});
    EXPECT_TRUE(ut::cfg_check_path_argument()) << "none counts as \"-\"";
}

} // namespace
