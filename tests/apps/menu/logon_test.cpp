// ZN's logon, the password updates and its settings file: CHIEF against
// the master password that zn-password stores, operators of the operator
// file, Alt-U by level, the saver delay stored only when changed, and a
// store that fails shown without ending the program.
#include <sys/stat.h>

#include "forms/operator_file.h"
#include "tests/apps/menu/zn_fixture.h"

namespace zn_test {
namespace {

class ZnLogon : public ZnRun {
protected:
    void SetUp() override {
        ZnRun::SetUp();
        write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ",
                                       {item(1, "Chief Work", 'B', "CHIEFJOB", 9), item(2, "Log On", 'L'),
                                        item(3, "Passwords", 'U', "", 1), item(4, "Quit", 'Q')})});
    }
    // The password passes through the shell and printf, so it must not hold quotes, percent signs
    // or backslashes. It is sent twice because the program wants it repeated. ASSERT_EQ needs a
    // function returning void, and a failure leaves only this helper, not the calling test.
    void set_master(const std::string& password) {
        const std::string command = "printf '" + password + "\\n" + password + "\\n' | '" + ZN_PASSWORD_PROGRAM +
                                    "' --stdin '" + program() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void write_operators() {
        // A record of zeros comes first; the operators follow it.
        std::string bytes(PWD_RECORD_SIZE, '\0');
        auto add = [&bytes](const char* name, const char* password, int level, int32_t status) {
            pwd_record r = pwd_make_record(name, password, level);
            // The status is set after the record is made: 0 for BOB, who can log on, and -1 for
            // EVE, who counts as deleted.
            r.status = status;
            uint8_t image[PWD_RECORD_SIZE];
            pwd_store_record(r, image);
            bytes.append(reinterpret_cast<const char*>(image), sizeof image);
        };
        add("BOB", "BUILDER", 3, 0);
        add("EVE", "SECRET", 7, -1);
        write_file(dir_ + "/bin/ZN.PWD", bytes);
    }
};

// Stored as sesame and typed as SESAME, the password must match regardless of case. Neither
// spelling may be found in the file.
TEST_F(ZnLogon, TheMasterPasswordSetByZnPasswordLogsChiefOnAtLevelNine) {
    set_master("sesame");
    struct stat st {};
    ASSERT_EQ(::stat(settings_file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    EXPECT_EQ(read_file(settings_file()).find("sesame"), std::string::npos);
    EXPECT_EQ(read_file(settings_file()).find("SESAME"), std::string::npos);
    run_options o;
    o.level = 0;
    EXPECT_EQ(run("<Alt-L><Dump dialog>CHIEF<Enter>SESAME<Enter><Dump on>", o), 3);
    EXPECT_TRUE(contains(screen("dialog"), "Security Logon (Esc-Abort)"));
    EXPECT_FALSE(contains(screen("on"), "SESAME"));
    EXPECT_EQ(level(), 9);
    EXPECT_EQ(operator_name(), "CHIEF");
    // The same place has 17 in the test that drops the level to 0.
    EXPECT_EQ(attr_at("on", 23, 5), "1F") << "the level-9 item is now drawn open";
}

TEST_F(ZnLogon, ZnPasswordRefusesEntriesThatDifferOrDoNotFit) {
    // In order: two entries that differ, nine characters, an empty one, and one with a blank
    // inside.
    struct {
        const char* input;
    } refused[] = {{"one\\ntwo\\n"}, {"toolongpw\\ntoolongpw\\n"}, {"\\n\\n"}, {"a b\\na b\\n"}};
    for (const auto& r : refused) {
        const std::string command = "printf '" + std::string(r.input) + "' | '" + ZN_PASSWORD_PROGRAM + "' --stdin '" +
                                    program() + "' 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << r.input;
        // The file must be absent after each row, so a refused entry can't leave a half-made
        // settings file for the next.
        EXPECT_FALSE(exists(settings_file())) << r.input;
    }
}

TEST_F(ZnLogon, OperatorsOfTheOperatorFileLogOnAtTheirLevelAndDeletedOnesNever) {
    write_operators();
    run_options o;
    o.level = 0;
    EXPECT_EQ(run("<Alt-L>BOB<Enter>builder<Enter>", o), 3);
    EXPECT_EQ(level(), 3);
    EXPECT_EQ(operator_name(), "BOB");
    // EVE's password is right and her level would be 7; her status alone keeps the level at 0.
    EXPECT_EQ(run("<Alt-L>EVE<Enter>SECRET<Enter><Esc>", o), 3);
    EXPECT_EQ(level(), 0);
    EXPECT_NE(read_file(out_dir() + "/tones").find("900 100"), std::string::npos);
    // Without a master password CHIEF cannot log on.
    EXPECT_EQ(run("<Alt-L>CHIEF<Enter>        <Enter><Esc>", o), 3);
    EXPECT_EQ(level(), 0);
}

// Alt-L gives up the level as soon as it is pressed: the run starts at 9, and leaving the dialog
// does not bring it back.
TEST_F(ZnLogon, AltLWithEscAtOnceLeavesLevelZero) {
    run_options o;
    o.level = 9;
    EXPECT_EQ(run("<Alt-L><Esc><Esc><Dump off>", o), 3);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(attr_at("off", 23, 5), "17") << "the level-9 item is closed again";
}

// Three answers to one key: an alert at level 0, the operator-password program at level 3, and a
// choice at level 9. The master password is set only after the first two runs.
TEST_F(ZnLogon, AltUByLevel) {
    run_options o;
    o.level = 0;
    EXPECT_EQ(run("<Alt-U><Dump alert><Enter>", o), 3);
    EXPECT_TRUE(contains(screen("alert"), "You must have Logged On before you can update your password."));
    // Level 3: the operator-password program at once, with ZN's directory.
    ::mkdir((dir_ + "/progs").c_str(), 0700);
    write_file(dir_ + "/progs/QK_PASW", "#!/bin/sh\n");
    ::chmod((dir_ + "/progs/QK_PASW").c_str(), 0700);
    o.level = 3;
    o.env = {"QKPATH=" + dos_form(dir_ + "/progs")};
    EXPECT_EQ(run("<Alt-U>", o), 99);
    EXPECT_EQ(handed_program(), dos_form(dir_ + "/progs") + "\\QK_PASW");
    // The program gets ZN's own directory, with a closing backslash, and not the directory it was
    // found in.
    EXPECT_EQ(run_tail(), dos_form(dir_ + "/bin") + "\\ " + block_argument_);
    // Level 9: the choice; 2 changes the master password.
    set_master("OLD");
    const std::string before = read_file(settings_file());
    o.level = 9;
    // Alt-U drops one key typed ahead (here the x).
    EXPECT_EQ(run("<Alt-U>x<Dump choice>2<Enter><Dump change>OLD<Enter>OLD<Enter><Dump same>", o), 3);
    EXPECT_TRUE(contains(screen("choice"), "Enter  1-Update Password Database, 2-Update Master, [ESC to Abort]"));
    EXPECT_TRUE(contains(screen("change"), "Change Password (Esc-Abort)"));
    // Equal bytes show that entering OLD again left the file as it was; the run with NEW below
    // must change it.
    EXPECT_EQ(read_file(settings_file()), before) << "the same password stores nothing";
    EXPECT_EQ(run("<Alt-U>x2<Enter>NEW<Enter>NEW<Enter>", o), 3);
    EXPECT_NE(read_file(settings_file()), before);
    o.level = 0;
    // Starting from 0, level 9 can only come from the new password.
    EXPECT_EQ(run("<Alt-L>CHIEF<Enter>NEW<Enter>", o), 3);
    EXPECT_EQ(level(), 9);
}

TEST_F(ZnLogon, TheSaverDelayIsStoredOnlyWhenChanged) {
    EXPECT_EQ(run("<Esc>Y<Enter>"), 0);
    EXPECT_FALSE(exists(settings_file()));
    EXPECT_EQ(run("<Alt-V><Dump delay>300<Enter><Esc><Enter>"), 0);
    const std::string stored = read_file(settings_file());
    // The delay is the last two bytes, low byte first: 300 is 012C hex, stored as 2C 01.
    EXPECT_EQ(stored, std::string("\x08\x94ZN.EXE_\x2C\x01", 11));
    // A run that changes nothing must leave the stored delay in place, not put a default over it.
    EXPECT_EQ(run("<Esc><Enter>"), 0);
    EXPECT_EQ(read_file(settings_file()), stored);
}

TEST_F(ZnLogon, ASettingsStoreThatFailsIsShownAndTheProgramEndsNormally) {
    ::mkdir(settings_file().c_str(), 0700);  // no file can stand there
    // The delay is stored when the program ends, so the message comes after the quit question.
    // Enter closes it and the exit code is still 0.
    EXPECT_EQ(run("<Alt-V>300<Enter><Esc><Enter><Dump failed><Enter>"), 0);
    EXPECT_TRUE(contains(screen("failed"), "Settings Not Saved In"));
    // The master password's store, by the runtime's password block writer
    // (Alt-U drops the x typed ahead).
    run_options o;
    o.level = 9;
    // Here the store fails in the middle of the run, and the menu must come back after the
    // message.
    EXPECT_EQ(run("<Alt-U>x2<Enter>NEW<Enter>NEW<Enter><Dump master><Enter><Dump menu>", o), 3);
    EXPECT_TRUE(contains(screen("master"), "Settings Not Saved In"));
    EXPECT_TRUE(contains(screen("menu"), "Chief Work"));
}

} // namespace
} // namespace zn_test
