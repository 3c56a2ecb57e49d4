#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/paths.h"
#include "base/shared_block.h"
#include "edit_screen_fixture.h"
#include "forms/message_boxes.h"
#include "forms/startup.h"
#include "platform/dos_program.h"
#include "tests/support/process_helpers.h"

namespace {

void arguments(std::vector<const char*> args) {
    args.insert(args.begin(), "PROGRAM");
    dos_set_arguments(int(args.size()), args.data());
}

using test_support::dos_form;

TEST(StartupSwitches, OnlyKnownNamesAfterASlash) {
    struct Case { const char* argument; bool is_switch; } cases[] = {
        {"-LCD", true}, {"/LCD", true}, {"/lcd", true}, {"/CS", true}, {"/K", true},
        {"/NOIDLE", true}, {"/AE3Patients", true}, {"-anything", true}, {"-", true},
        // On Linux a slash begins a path.
        {"/home/ann/data", false}, {"/KX", false}, {"/", false}, {"C:\\DATA", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(cfg_is_switch(c.argument), c.is_switch) << c.argument;
}

class StartupPaths : public EditScreen {
protected:
    void SetUp() override {
        EditScreen::SetUp();
        char tmpl[] = "/tmp/qk-start-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::create_directory(dir + "/acct");
        std::filesystem::create_directory(dir + "/data");
        std::ofstream(dir + "/acct/KINREC1.DAT") << "x";
        std::snprintf(cfg_data_path, sizeof cfg_data_path, "%s", "C:\\UNCHANGED");
    }
    void TearDown() override {
        arguments({});
        std::filesystem::remove_all(dir);
        EditScreen::TearDown();
    }
    std::string dir;
};

TEST_F(StartupPaths, FirstArgument) {
    char block[9];
    gv_encode_address(block, 0x12345678);
    const std::string hand_over = std::string("QKGV") + block;
    const std::string acct = dos_form(dir + "/acct");
    struct Case {
        std::string argument;
        bool valid;
        std::string data_path;
    } cases[] = {
        {"-LCD", true, "C:\\UNCHANGED"},
        {"/cs", true, "C:\\UNCHANGED"},
        {hand_over, true, "C:\\UNCHANGED"},  // the shared block's argument is no path
        {dos_form(dir) + "\\data\\..\\acct", true, acct},
        {dir + "/acct", true, acct},  // a Linux path, though it begins with "/"
        {acct + "\\", true, acct},
        {"C:\\", true, "C:\\"},
        {dir + "/missing", false, dos_form(dir + "/missing")},
        {"C:\\" + std::string(100, 'A'), false, ""},  // longer than any path
    };
    for (const auto& c : cases) {
        std::snprintf(cfg_data_path, sizeof cfg_data_path, "%s", "C:\\UNCHANGED");
        arguments({c.argument.c_str(), "QKGV00000000"});
        EXPECT_EQ(cfg_check_path_argument(), c.valid) << c.argument;
        EXPECT_EQ(std::string(cfg_data_path), c.data_path) << c.argument;
    }
    arguments({});
    std::snprintf(cfg_data_path, sizeof cfg_data_path, "%s", "C:\\UNCHANGED");
    EXPECT_TRUE(cfg_check_path_argument());  // none counts as "-"
    EXPECT_STREQ(cfg_data_path, "C:\\UNCHANGED");
}

TEST_F(StartupPaths, DataFilePath) {
    const std::string acct = dos_form(dir + "/acct");
    char result[CFG_DATA_PATH_MAX + 1];

    arguments({acct.c_str()});
    EXPECT_EQ(std::string(cfg_data_file_path(result, "KINREC1.DAT")), acct + "\\KINREC1.DAT");
    EXPECT_EQ(std::string(cfg_data_path), acct);

    // A file that is not there yet: no name, but the directory is the data path.
    EXPECT_STREQ(cfg_data_file_path(result, "KINREC2.DAT"), "");
    EXPECT_EQ(std::string(cfg_data_path), acct);

    // An argument naming a file: its directory.
    const std::string named = dos_form(dir + "/data/FAMILY.DAT");
    arguments({named.c_str()});
    EXPECT_STREQ(cfg_data_file_path(result, "KINREC1.DAT"), "");
    EXPECT_EQ(std::string(cfg_data_path), dos_form(dir + "/data"));

    // A switch, or an argument too long to be a path: the current directory.
    char here[PATH_MAX_TEXT + 1];
    path_current_dir(here, 0);
    for (const std::string& a : {std::string("-LCD"), "C:\\" + std::string(100, 'A')}) {
        arguments({a.c_str()});
        cfg_data_file_path(result, "KINREC1.DAT");
        EXPECT_STREQ(cfg_data_path, here) << a;
    }
}

TEST_F(StartupPaths, DataPathPrompt) {
    const std::string acct = dir + "/acct/";
    // A path that is no directory is asked again; F5 clears the line.
    keys("<F5>" + dir + "/nowhere<Enter><F5>" + acct + "<Enter>");
    EXPECT_TRUE(cfg_ask_data_path());
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(std::string(cfg_data_path), dos_form(dir + "/acct"));  // the closing backslash goes

    keys("<F5>" + dir + "<Esc>");
    EXPECT_FALSE(cfg_ask_data_path());
    EXPECT_EQ(std::string(cfg_data_path), dos_form(dir + "/acct"));
    EXPECT_EQ(win_top, nullptr);  // the prompt is closed
}

}  // namespace
