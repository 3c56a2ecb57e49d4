// QK_PASW whole, headless through the launcher: screens, the operator
// file's bytes, and the logon of the menu program over the file written.
#include "tests/apps/operators/operators_fixture.h"

#include "engine/engine_state.h"
#include "platform/dos_file.h"
#include "utilrt/engine/index_file.h"
#include "utilrt/forms/settings_writer.h"

namespace operators_test {
namespace {

// The operator is added in one run and given a password in a second, so the logon is tried against
// the file as the first run left it. The second run finds ANN without a search because it is the
// sole record.
TEST_F(Station, AnOperatorAddedWithoutAPasswordLogsOnOnlyAfterItIsSet) {
    ASSERT_EQ(run(add_keys("ann", "5") + "<Dump added>" + QUIT), 0);
    EXPECT_TRUE(contains(record_row("added"), "OPERATOR ANN       SECURITY LEVEL 5")) << screen("added");
    EXPECT_EQ(live(), (std::map<std::string, char>{{"ANN", '5'}}));
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].password, "        ") << "no password until one is set";
    // A blank stored password has to refuse an empty entry as well as a wrong one. If blanks
    // counted as an empty password, this call would return ANN's level, 5, instead of -1.
    EXPECT_EQ(logon("ANN", ""), -1);
    EXPECT_EQ(logon("ANN", "SECRET"), -1);
    // Not even with the characters the blank field unscrambles to.
    char unset[SEC_PASSWORD_LENGTH + 1] = {};
    // The 5 passed here is ANN's own level. The text that comes out would match if the logon just
    // unscrambled the stored field and compared, so it is tried as a password too. The buffer is
    // zeroed and one byte longer than a password, which keeps the result terminated.
    sec_scramble(unset, SEC_UNSCRAMBLE, "        ", 5);
    EXPECT_EQ(logon("ANN", unset), -1);

    ASSERT_EQ(run(password_keys("secret") + "<Dump set>" + QUIT), 0);
    EXPECT_NE(records()[0].password, "        ");
    EXPECT_EQ(records()[0].password.find("SECRET"), std::string::npos) << "the password is kept scrambled";
    EXPECT_EQ(logon("ANN", "SECRET"), 5);
    EXPECT_EQ(logon("ANN", "secret"), 5) << "the password is upper-cased";
    // One letter short of the six stored: a comparison that stopped at the end of the typed text
    // would accept it.
    EXPECT_EQ(logon("ANN", "SECRE"), -1);
    EXPECT_FALSE(contains(screen("set"), "SECRET")) << "nothing typed is shown";
}

// The whole file is compared byte for byte around the second run, so a difference outside the
// password field would show as well.
TEST_F(Station, ThePasswordChangedToTheSameTextStoresNothing) {
    ASSERT_EQ(run(add_keys("ann", "5") + password_keys("secret") + QUIT), 0);
    const std::string before = read_file(data_file());
    ASSERT_EQ(run(password_keys("secret") + "<Dump same>" + QUIT), 0);
    EXPECT_EQ(read_file(data_file()), before);
    EXPECT_EQ(logon("ANN", "SECRET"), 5);
}

TEST_F(Station, FieldChecksRefuseABlankNameAndLevelsOutsideOneToNine) {
    struct checked {
        std::string keys;
        std::string message;
    };
    // The scripts type the add by hand to stop at the field under test. In the last two the name
    // is accepted first, so the level check is the one reached: 0 lies just below the range and a
    // blank is no digit.
    const std::vector<checked> cases = {
        {"A<Enter><Dump check>", "You must enter an Operator Name"},
        {"Aann<Enter>0<Enter><Dump check>", "Please enter a Security Access Level from 1 to 9"},
        {"Aann<Enter> <Enter><Dump check>", "Please enter a Security Access Level from 1 to 9"},
    };
    for (const checked& c : cases) {
        // Esc abandons the add before QUIT, so each case starts from an empty file and the single
        // check after the loop covers all three.
        ASSERT_EQ(run(c.keys + "<Esc>" + QUIT), 0) << c.keys;
        EXPECT_TRUE(contains(screen("check"), c.message)) << c.keys << "\n" << screen("check");
        EXPECT_TRUE(contains(screen("check"), "Esc - Abort, F10 - Accept")) << "the field is edited again";
    }
    EXPECT_TRUE(live().empty());
}

TEST_F(Station, ANameTakenAlreadyIsRefusedAndEditedAgain) {
    // The second BOB is typed with level 4 while the stored one has 3. Had the refused add
    // overwritten the record, the map below would show '4' for BOB.
    ASSERT_EQ(run(add_keys("ann", "5") + add_keys("bob", "3") + "Abob<Enter>4<F10><Dump taken><F2><Esc>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("taken"), "Key Already Exists. Please Re-Edit(By Operator Name)")) << screen("taken");
    EXPECT_EQ(live(), (std::map<std::string, char>{{"ANN", '5'}, {"BOB", '3'}}));
}

// Below level 9 the program itself keeps an operator to its own record,
// whatever the menu file lets it reach.
TEST_F(Station, BelowLevelNineOnlyTheOwnRecordIsSeenAndNothingElseChanges) {
    // ANN sorts first and has two neighbours, so N, L and the search for b would land on BOB or CY
    // if the program did not hold the operator to its own record.
    ASSERT_EQ(run(add_keys("ann", "5") + add_keys("bob", "9") + add_keys("cy", "3") + QUIT), 0);
    open_menu_to_everyone();
    // Taken after the three adds and compared before the password run further down, which does
    // change the file.
    const std::string before = read_file(data_file());
    run_options ann;
    ann.operator_name = "ANN";
    ann.level = 5;
    // The Enter after each refused command clears its message; otherwise the next command letter
    // would be taken as the answer to it.
    ASSERT_EQ(run("<Dump start>N<Dump next>P<Dump prev>L<Dump last>I<Dump first>Fb<Enter><Dump find>"
                  "E<Dump edit><Enter>A<Dump add><Enter>D<Dump delete><Enter>R<Dump rebuild><Enter>" + QUIT,
                  ann),
              0);
    for (const char* name : {"start", "next", "prev", "last", "first", "find"}) {
        EXPECT_TRUE(contains(record_row(name), "OPERATOR ANN       SECURITY LEVEL 5")) << name << "\n" << screen(name);
    }
    EXPECT_TRUE(contains(screen("edit"), "No fields may be edited due to Security or Skip conditions"));
    EXPECT_TRUE(contains(screen("add"), "No fields may be edited due to Security or Skip conditions"));
    EXPECT_TRUE(contains(screen("delete"), "No records may be deleted due to Security conditions"));
    EXPECT_TRUE(contains(screen("rebuild"), "The index may not be rebuilt due to Security conditions"));
    EXPECT_EQ(read_file(data_file()), before);

    // Its own password it may set.
    ASSERT_EQ(run(password_keys("mine") + QUIT, ann), 0);
    // BOB was added without a password, so a logon with MINE would succeed for BOB only if the
    // change had gone to the wrong record.
    EXPECT_EQ(logon("ANN", "MINE"), 5);
    EXPECT_EQ(logon("BOB", "MINE"), -1);
}

// BOB is the sole record and ZED has none. The password keys are typed with the blank record on
// screen, and the last check shows that they did not reach BOB's record instead.
TEST_F(Station, AnOperatorWhoseNameIsMissingSeesAnEmptyRecord) {
    ASSERT_EQ(run(add_keys("bob", "9") + QUIT), 0);
    run_options zed;
    zed.operator_name = "ZED";
    zed.level = 5;
    ASSERT_EQ(run("<Dump start>" + password_keys("x") + "<Dump after>" + QUIT, zed), 0);
    EXPECT_TRUE(contains(record_row("start"), "OPERATOR           SECURITY LEVEL  ")) << screen("start");
    EXPECT_EQ(logon("BOB", "X"), -1);
}

TEST_F(Station, ALevelChangeKeepsThePasswordWorking) {
    ASSERT_EQ(run(add_keys("ann", "5") + password_keys("secret") + QUIT), 0);
    ASSERT_EQ(logon("ANN", "SECRET"), 5);
    // Enter passes the name field unchanged, so this edit touches the level alone. The logon
    // returns the stored level, so a result of 3 proves both that the password is still accepted
    // and that the new level is in force.
    ASSERT_EQ(run("E<Enter>3<F10><Dump edited>" + QUIT), 0);
    EXPECT_EQ(live(), (std::map<std::string, char>{{"ANN", '3'}}));
    EXPECT_EQ(logon("ANN", "SECRET"), 3);
    // Name and level change in one edit this time. The old name must stop working: the record is
    // renamed, not copied.
    ASSERT_EQ(run("Ebea<Enter>9<F10>" + QUIT), 0);
    EXPECT_EQ(logon("BEA", "SECRET"), 9);
    EXPECT_EQ(logon("ANN", "SECRET"), -1);
}

TEST_F(Station, DeleteAsksAndShowsTheNextOperator) {
    ASSERT_EQ(run(add_keys("ann", "5") + add_keys("bob", "3") + add_keys("cy", "4") + QUIT), 0);
    // D is pressed twice, first answered with Esc and then with Y. If Esc had deleted ANN, the
    // second D would have taken BOB and left just CY in the map.
    ASSERT_EQ(run("I<Dump first>D<Esc><Dump kept>DY<Dump deleted>" + QUIT), 0);
    EXPECT_TRUE(contains(record_row("first"), "OPERATOR ANN")) << screen("first");
    EXPECT_TRUE(contains(record_row("deleted"), "OPERATOR BOB")) << screen("deleted");
    EXPECT_EQ(live(), (std::map<std::string, char>{{"BOB", '3'}, {"CY", '4'}}));
}

TEST_F(Station, FindGoesStraightToAUniqueNameAndListsSeveral) {
    ASSERT_EQ(run(add_keys("smith", "5") + add_keys("smythe", "3") + add_keys("ann", "4") + QUIT), 0);
    // SMY fits SMYTHE alone and goes to the record, SM fits both SMITH and SMYTHE and leads to the
    // list, and ZZ fits none of the three names.
    ASSERT_EQ(run("FSMY<Enter><Dump unique>FSM<Enter><F2><Dump list><Esc>FZZ<Enter><Dump none><Enter><Esc>" + QUIT), 0);
    EXPECT_TRUE(contains(record_row("unique"), "OPERATOR SMYTHE")) << screen("unique");
    EXPECT_TRUE(contains(screen("list"), "Operator    Security")) << screen("list");
    EXPECT_TRUE(contains(screen("list"), "SMITH           5"));
    EXPECT_TRUE(contains(screen("none"), "Exact Match Not Found, Press any Key...ZZ")) << screen("none");
}

// The operator file holds scrambled passwords: it and its index are for
// their owner and group only, also when they were left open to others.
TEST_F(Station, TheOperatorFileAndItsIndexAreOwnerAndGroupOnly) {
    // The child inherits the umask. With it cleared, the modes checked below are the program's own
    // choice and not the result of the tester's mask. It is put back before the assertion, since a
    // failed assertion returns at once and would leave it cleared for later tests.
    const mode_t old_mask = ::umask(0);
    const int first = run(add_keys("ann", "5") + QUIT);
    ::umask(old_mask);
    ASSERT_EQ(first, 0);
    struct stat st {};
    ASSERT_EQ(::stat(data_file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    ASSERT_EQ(::stat(index_file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);

    ::chmod(data_file().c_str(), 0666);
    ::chmod(index_file().c_str(), 0644);
    // A run that changes no record must still correct the modes. The index goes from 0644 to 0660,
    // gaining group write while others lose read, so the mode is set outright and not just
    // narrowed.
    ASSERT_EQ(run(QUIT), 0);
    ASSERT_EQ(::stat(data_file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    ASSERT_EQ(::stat(index_file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
}

// Two records of one name behind an index that lost count of them: the
// start-up sees keys and records disagree and rebuilds; the first record
// stays, the second is deleted and named.
TEST_F(Station, ADamagedIndexIsRebuiltAtStartKeepingTheFirstOfTwoNames) {
    // The records are written through the program's own routines. pw_record is the shared buffer:
    // it has to be filled before pw_add, and the number pw_add returns is what the key is filed
    // under.
    seed([] {
        pw_record = pwd_make_record("ANN", "", 5);
        // Raw blanks are the stored form of a password not yet set, as the first test shows.
        std::memset(pw_record.password, ' ', SEC_PASSWORD_LENGTH);
        const int32_t first = pw_add();
        char key[PW_KEY_BUFFER];
        pw_build_key(key);
        uint8_t counted[PW_KEY_BUFFER];
        pw_counted_key(key, counted);
        ut::idx_add_key(&pw_files.index, first, counted);
        pw_record = pwd_make_record("ANN", "", 3);
        pw_add();  // no key: the index has lost it
    });
    // live() is keyed by name, so two records called ANN collapse into one entry; records() counts
    // them separately.
    ASSERT_EQ(live().size(), 1u) << "the map holds one ANN";
    ASSERT_EQ(records().size(), 2u);
    ASSERT_EQ(run("<Dump start><Enter>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("start"), "Duplicate Operators Deleted: ANN (record 2)")) << screen("start");
    ASSERT_EQ(records().size(), 2u);
    // A deleted record keeps its place in the file, so the count stays 2 and the status tells them
    // apart: 0 is in use, anything else deleted. Level '5' identifies the survivor as the first
    // ANN.
    EXPECT_EQ(records()[0].status, 0);
    EXPECT_EQ(records()[0].level, '5');
    EXPECT_NE(records()[1].status, 0) << "the second ANN deleted";
}

// The same two names behind an index whose count still agrees (the second
// record filed under another name): command 9 keeps the first and lists
// the second.
TEST_F(Station, TheRebuildKeepsTheFirstOfTwoNamesAndListsTheOther) {
    // The levels 5 and 3 mark which record is which. Both hold the name ANN, but the second is
    // filed under ZED, which gives two keys for two records, so a comparison of counts finds
    // nothing to repair at start.
    seed([] {
        for (int level : {5, 3}) {
            pw_record = pwd_make_record("ANN", "", level);
            const int32_t number = pw_add();
            uint8_t counted[PW_KEY_BUFFER];
            pw_counted_key(level == 5 ? "ANN     " : "ZED     ", counted);
            ut::idx_add_key(&pw_files.index, number, counted);
        }
    });
    ASSERT_EQ(run("R<Dump rebuilt><Enter><Dump after>N<Dump next>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("rebuilt"), "Duplicate Operators Deleted: ANN (record 2)")) << screen("rebuilt");
    EXPECT_TRUE(contains(record_row("after"), "OPERATOR ANN       SECURITY LEVEL 5")) << screen("after");
    // If the ZED key had outlived the rebuild, N would move to the second ANN and show level 3.
    EXPECT_TRUE(contains(record_row("next"), "OPERATOR ANN       SECURITY LEVEL 5")) << "nothing after ANN";
    EXPECT_EQ(live(), (std::map<std::string, char>{{"ANN", '5'}}));
}

TEST_F(Station, F1InAFieldShowsItsHelpWindow) {
    // Each help window is closed by its own Esc; the last Esc gives up the add, which is why no
    // operator is stored.
    ASSERT_EQ(run("A<F1><Dump operator><Esc>ann<Enter><F1><Dump security><Esc><Esc>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("operator"), " Enter the OPERATOR name here.  It can be up to eight"))
        << screen("operator");
    EXPECT_TRUE(contains(screen("operator"), "┤ Operator ├"));
    EXPECT_TRUE(contains(screen("security"), " between 0 and 9,  9 being the highest."))
        << screen("security");
    EXPECT_TRUE(live().empty());
}

// Only a changed screen-saver delay is written back, into the settings
// file beside the program.
TEST_F(Station, TheSaverDelayIsStoredOnlyWhenChanged) {
    const std::string settings = dir_ + "/QK_PASW.CFG";
    ASSERT_EQ(run(QUIT), 0);
    EXPECT_TRUE(read_file(settings).empty()) << "nothing changed, nothing written";
    // The Del keys clear the field first, so that 300 replaces the old delay and is not joined to
    // its digits.
    ASSERT_EQ(run("<Alt-V><Del><Del><Del>300<Enter>" + QUIT), 0);
    const std::string stored = read_file(settings);
    // The delay is stored low byte first: 300 is 0x012C, giving 0x2C and then 0x01. A value above
    // 255 is needed to show the order of the two bytes. The zero byte is added as a character
    // because a string literal would be cut off there.
    const std::string block = std::string("\x08\x94QKPSKL_") + '\0' + char(300 & 0xFF) + char(300 >> 8);
    EXPECT_NE(stored.find(block), std::string::npos);
    ASSERT_EQ(run(QUIT), 0);
    EXPECT_EQ(read_file(settings), stored);
}

// The layout count of the settings block is applied at start: one step
// makes the bar a box, an item a row.
TEST_F(Station, TheSavedLayoutIsAppliedAtStart) {
    uint8_t block[ut::UT_SETTINGS_BLOCK_SIZE];
    ut::settings_values values;
    values.layout_count = 1;
    ut::exe_encode_settings(values, block);
    ASSERT_EQ(ut::exe_store_block_to(dos_form(dir_ + "/QK_PASW.CFG").c_str(), block, sizeof block), 0);
    // Read after the prepared block is stored, so the last check compares with the file the
    // program started from.
    const std::string before = read_file(dir_ + "/QK_PASW.CFG");
    ASSERT_EQ(run("<Dump start>" + QUIT), 0);
    // In the bar Next and Prev share a row; in the box they do not. The flag starts false, so a
    // screen without Next fails as well.
    bool next_alone = false;
    for (const std::string& row : lines_of(screen("start"))) {
        if (contains(row, "Next")) next_alone = !contains(row, "Prev");
    }
    EXPECT_TRUE(next_alone) << screen("start");
    EXPECT_EQ(read_file(dir_ + "/QK_PASW.CFG"), before) << "nothing changed, nothing written";
}

// The program is spawned directly with a hand-made command line and environment, because run()
// would go through the launcher.
TEST_F(Station, StartedWithoutTheMenuItStopsAndOpensNothing) {
    const std::string dir = screens("s1");
    ::mkdir(dir.c_str(), 0700);
    // The script has no QUIT: after the message the program ends by itself.
    write_file(dir + "/keys", "<Dump refused>");
    spawn_request request;
    request.words = {program(), dos_form(data_dir())};
    request.env = {"QK_KEYS=" + dir + "/keys", "QK_SCREEN=" + dir, "QK_NOW=2026-12-31 10:00:00", "PATH=/usr/bin:/bin",
                   "QKPATH=" + dos_form(QK_PASW_DATA)};
    request.directory = dir_;
    run_program(request);
    EXPECT_TRUE(contains(screen("refused"), "*** You Must enter the system via a menu - Program Aborted ***"))
        << screen("refused");
    EXPECT_TRUE(read_file(data_file()).empty());
}

}  // namespace
}  // namespace operators_test
