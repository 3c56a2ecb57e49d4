// The logon, change-password and master-password dialogs with scripted
// keys, against operator and settings files in a scratch drive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/keyboard.h"
#include "base/shared_block.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/logon.h"
#include "forms/settings_file.h"
#include "platform/dos_file.h"
#include "tests/forms/headless_tones.h"
#include "tests/platform/dos_test_dir.h"

namespace {

using forms_headless::tones_of;

std::deque<uint8_t> keys;
uint8_t scripted_key() {
    if (keys.empty()) {
        kbd_last_extended = 0;
        return KEY_ESC;
    }
    const uint8_t k = keys.front();
    keys.pop_front();
    kbd_last_extended = k >= 128;
    return k;
}
// The poll says no key waits (the logon reads a waiting key during its
// file search), except where a box waits for one.
bool keys_wait = false;
int poll_key() { return keys_wait && !keys.empty() ? 1 : 0; }

// Keys for typed text followed by Enter.
void type(std::initializer_list<const char*> fields, uint8_t end = KEY_ENTER) {
    for (const char* f : fields) {
        for (const char* p = f; *p != '\0'; ++p) keys.push_back(static_cast<uint8_t>(*p));
        keys.push_back(end);
    }
}

uint16_t failed_store = 0;
void record_failed_store(uint16_t error, const char*) { failed_store = error; }

class LogonDialog : public DosScratch {
protected:
    void SetUp() override {
        DosScratch::SetUp();
        kbd_init();
        vid_init();
        screen.assign(80 * 25 * 2, 0);
        vid_setup_state(3, 80, 25, screen.data(), 0);
        win_setup_stack();
        kbd_read_hook = scripted_key;
        kbd_poll_hook = poll_key;
        keys_wait = false;
        keys.clear();
        gv_init_block(block, "ZN");
        gv_current = block + GV_HEADER_SIZE;
        std::snprintf(gv_own_dir, sizeof gv_own_dir, "D:\\");
        std::snprintf(gv_own_path, sizeof gv_own_path, "D:\\ZN.EXE");
        sec_window_width();
        failed_store = 0;
        exe_report_hook = nullptr;
    }
    void TearDown() override {
        win_close_all();
        gv_current = nullptr;
        exe_report_hook = nullptr;
        DosScratch::TearDown();
    }
    void operators(const std::vector<pwd_record>& records) {
        std::vector<uint8_t> bytes(PWD_RECORD_SIZE, 0);
        for (const pwd_record& r : records) {
            uint8_t image[PWD_RECORD_SIZE];
            pwd_store_record(r, image);
            bytes.insert(bytes.end(), image, image + sizeof image);
        }
        std::ofstream(root + "/ZN.PWD", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void master(const char* plain) {
        uint8_t block[EXE_PASSWORD_SIZE];
        sec_encode_master_block(plain, block);
        ASSERT_EQ(exe_store_block_to("D:\\ZN.CFG", block, sizeof block), 0);
    }
    std::string logged_operator() const { return reinterpret_cast<const char*>(gv_current + GV_OPERATOR); }

    std::vector<uint8_t> screen;
    uint8_t block[GV_BLOCK_SIZE] = {};
};

}  // namespace

TEST_F(LogonDialog, WindowWidthFitsTheLongestText) {
    sec_width = 0;
    sec_window_width();
    EXPECT_EQ(sec_width, 39);
}

TEST_F(LogonDialog, LogsOnAgainstTheOperatorFileAndTheMaster) {
    operators({pwd_make_record("ANN", "ROSE", 3), pwd_make_record("CHIEF", "OWN", 5)});
    master("BOSS");
    const struct {
        std::vector<const char*> fields;  // name, then passwords, each ended with Enter
        const char* who;
        int level;
        int failures;
    } cases[] = {
        {{"ann", "rose"}, "ANN     ", 3, 0},
        {{"ANN", "TULIP", "ROSE"}, "ANN     ", 3, 1},     // asked again after a failure
        {{"CHIEF", "boss"}, "CHIEF   ", 9, 0},          // the master's password
        {{"CHIEF", "own"}, "CHIEF   ", 5, 0},           // an operator record of that name
        {{"BOB", "ROSE", "X"}, "", 0, 3},               // unknown: refused, and the closing Esc checked too
    };
    for (const auto& c : cases) {
        gv_set_text(gv_current + GV_OPERATOR, GV_OPERATOR_WIDTH, "");
        keys.clear();
        for (const char* f : c.fields) type({f});
        const int before = tones_of(900);
        sec_logon();
        EXPECT_EQ(logged_operator(), c.who) << c.fields[0];
        EXPECT_EQ(gv_level(), c.level) << c.fields[0];
        EXPECT_EQ(tones_of(900) - before, c.failures) << c.fields[0];
        EXPECT_EQ(win_top, nullptr);
    }
}

TEST_F(LogonDialog, WithoutASettingsFileTheMasterCannotLogOn) {
    operators({pwd_make_record("ANN", "ROSE", 3)});
    type({"CHIEF", "BOSS"});
    sec_logon();
    EXPECT_EQ(gv_level(), 0);
    // Nor with a blank stored password.
    master("");
    keys.clear();
    type({"CHIEF", ""});
    sec_logon();
    EXPECT_EQ(gv_level(), 0);
}

TEST_F(LogonDialog, EscInTheNameFieldGoesOnToThePassword) {
    operators({pwd_make_record("ANN", "ROSE", 3)});
    type({"ANN"}, KEY_ESC);
    type({"ROSE"});
    sec_logon();
    EXPECT_EQ(gv_level(), 3);
}

TEST_F(LogonDialog, EscAfterASuccessKeepsTheLogonAndASuccessByAnotherKeyAsksAgain) {
    operators({pwd_make_record("ANN", "ROSE", 3)});
    type({"ANN"});
    type({"ROSE"}, KEY_DOWN);  // a success ended by Down: the password again
    type({"WRONG"}, KEY_ESC);
    const int before = tones_of(900);
    sec_logon();
    EXPECT_EQ(gv_level(), 3);
    EXPECT_EQ(logged_operator(), "ANN     ");
    EXPECT_EQ(tones_of(900) - before, 1);  // the check ran on Esc too
}

TEST_F(LogonDialog, EscDuringTheFileSearchStopsIt) {
    operators({pwd_make_record("ANN", "ROSE", 3), pwd_make_record("BOB", "TULIP", 6)});
    type({"BOB", "TULIP"});
    keys.push_back(KEY_ESC);  // waiting while the first record is read
    keys_wait = true;
    // The name and password fields read their keys first; the Esc then
    // waits during the search, is read there and stops it.
    sec_logon();
    EXPECT_EQ(gv_level(), 0);
}

TEST_F(LogonDialog, TheOperatorFileIsNotHeldAfterTheLogon) {
    operators({pwd_make_record("ANN", "ROSE", 3)});
    type({"ANN", "ROSE"});
    sec_logon();
    // The operator-password program may now replace it.
    EXPECT_EQ(dos_delete("D:\\ZN.PWD"), 0);
}

TEST_F(LogonDialog, ChangePasswordNeedsTheSameTextTwice) {
    char old[SEC_PASSWORD_LENGTH];
    sec_scramble(old, SEC_SCRAMBLE, "OLD     ", 4);
    char expected[SEC_PASSWORD_LENGTH];
    sec_scramble(expected, SEC_SCRAMBLE, "NEW     ", 4);
    const struct {
        std::vector<const char*> fields;
        bool changed;
        int mistyped;
    } cases[] = {
        {{"new", "NEW"}, true, 0},
        {{"NEW", "NEX", "", "", "NEW", "NEW"}, true, 2},  // a mismatch, then blanks
        {{"OLD", "OLD"}, false, 0},                       // the same as the old one
        {{}, false, 0},                                   // Esc
    };
    for (const auto& c : cases) {
        keys.clear();
        for (const char* f : c.fields) type({f});
        char result[SEC_PASSWORD_LENGTH] = {};
        const int before = tones_of(2000);
        EXPECT_EQ(sec_ask_new_password(result, old, 4), c.changed);
        if (c.changed) {
            EXPECT_EQ(std::memcmp(result, expected, sizeof result), 0);
        }
        EXPECT_EQ(tones_of(2000) - before, c.mistyped);
    }
}

TEST_F(LogonDialog, MasterPasswordUpdateIsStoredAndAFailedStoreIsReported) {
    master("BOSS");
    type({"SECRET", "SECRET"});
    EXPECT_EQ(sec_change_master_password(), 0);
    const sec_master_password stored = sec_load_master_password("D:\\ZN.CFG");
    ASSERT_TRUE(stored.known);
    EXPECT_TRUE(sec_is_master("CHIEF   ", "SECRET  ", stored));
    EXPECT_FALSE(sec_is_master("CHIEF   ", "BOSS    ", stored));
    // The file holds no plain text of it.
    std::ifstream in(root + "/ZN.CFG", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos);
    // Readable and writable by owner and group only.
    const auto perms = std::filesystem::status(root + "/ZN.CFG").permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::group_write);

    // A store that cannot be made says so.
    exe_report_hook = record_failed_store;
    keys.clear();
    type({"OTHER", "OTHER"});
    EXPECT_NE(sec_change_master_password_in("D:\\NO\\SUCH\\ZN.CFG"), 0);
    EXPECT_NE(failed_store, 0);
    // Without a report hook the alert shows it.
    exe_report_hook = nullptr;
    keys.clear();
    type({"OTHER", "OTHER"});
    keys.push_back(KEY_ENTER);  // for the alert
    keys_wait = true;
    EXPECT_NE(sec_change_master_password_in("D:\\NO\\SUCH\\ZN.CFG"), 0);
    EXPECT_TRUE(keys.empty());
}
