// The whole suite walked through the outer loop as a person at a station
// walks it, headless on one key stream: CHIEF logs on with the sample
// master password; KINREC adds a family member; the six reports print to a
// file; the three recovery programs mend the files; QK_PASW adds an
// operator with a password; QKATTR changes a colour; after each program ZN
// is back on the item that started it with CHIEF still logged on; the new
// operator logs on and sees the items of its level only; the suite ends
// and the checker finds every file sound.
#include "tests/suite_e2e/suite_fixture.h"

namespace suite_test {
namespace {

// Keys after a pause of the clock, for the recovery programs: a key
// waiting while a pass polls would offer to abort the pass.
const std::string LATER = "<Wait 100000>";

struct report_item {
    const char* item;    // its text on the Reports menu
    bool has_option;     // the options window starts at a report option
    const char* expected;
};
const report_item REPORTS[] = {
    {"Overpaid Accounts", true, "OVERPAID.txt"},       {"Overdue Services", true, "OVERDUE.txt"},
    {"Account Statements", false, "STATMENT.txt"},     {"Providers and Balances", true, "TARNOPEL.txt"},
    {"Balances Due List", false, "DUELIST.txt"},       {"Deductibles Met", false, "DEDUCTS.txt"},
};
const char* const MEND_ITEMS[] = {"Patient Files", "Doctor Files", "Family Member Files"};

// The file's inode number (0 when it is not there).
ino_t inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(SuiteRun, EveryProgramFromItsMenuItemAndBackWithTheSameOperator) {
    std::string keys = "<Dump start>" + std::string(CHIEF_LOGON);
    // Family Members: KINREC adds Walter (a first letter typed small is
    // made a capital) and quits.
    keys += "<Enter><Dump kinrec>" + add_member_keys("walter", "010203") + "<Dump added>" + QUIT + "<Dump back-kinrec>";
    // Reports: each report from its item in turn, down the menu.
    keys += "<Down><Enter>";
    for (size_t i = 0; i < std::size(REPORTS); ++i) {
        if (i > 0) keys += "<Down>";
        keys += "<Enter>" + print_keys(REPORTS[i].has_option) + "<Dump back-report-" + std::to_string(i) + ">";
    }
    // Mend Damaged Files: each recovery program on the whole set, F10 to
    // start and a key when it is done.
    keys += "<Esc><Down><Enter>";
    for (size_t i = 0; i < std::size(MEND_ITEMS); ++i) {
        if (i > 0) keys += "<Down>";
        keys += "<Enter><Dump mend-" + std::to_string(i) + "><F10>" + LATER + "<Enter>" + LATER + "<Dump back-mend-" +
                std::to_string(i) + ">";
    }
    // Operator Passwords: at level 9 ZN asks which; a key typed ahead is
    // dropped first (x). 1 starts QK_PASW: WALKER is added at level 1 and
    // given a password.
    keys += "<Esc><Down><Enter>x<Dump choice>1<Enter><Dump operators>AWALKER<Enter>1<F10>SWALKPASS<Enter>WALKPASS<Enter>"
            "<Dump operator-added>" + std::string(QUIT) + "<Dump back-operators>";
    // Display Colours: QKATTR steps the field colour's foreground and saves
    // QKATTR.SET where the station runs (the data directory).
    keys += "<Down><Enter><Dump colours><Enter><Right><Enter><Alt-X><Enter><Enter><Dump back-colours>";
    // WALKER logs on. The search of the operator file looks for Esc at
    // every record and takes any key waiting, so the next key comes only
    // later (a spare x, which the menu ignores, before the dump). Then the
    // suite ends.
    keys += "<Alt-L>WALKER<Enter>WALKPASS<Enter><Wait 1000>x<Dump walker><Esc><Dump quit><Enter>";

    const ino_t doctor_index = inode(data_dir() + "/DR1.K1");
    const ino_t service_index = inode(data_dir() + "/PATIEN1.K2");
    ASSERT_FALSE(zn_test::exists(data_dir() + "/QKATTR.SET"));

    const pid_t station = start_station("ST1", keys);
    ASSERT_GT(station, 0);
    EXPECT_EQ(wait_exit_within(station, 120), 0) << station_error("ST1");
    EXPECT_EQ(blocks_left(), 0);

    // Before the logon nothing above level 0 is open; CHIEF opens all.
    EXPECT_EQ(attr_of("ST1", "start", "Mend Damaged Files"), "17");
    EXPECT_TRUE(zn_test::contains(screen("ST1", "kinrec"), "First Name            Birth Date")) << "KINREC runs";
    EXPECT_TRUE(zn_test::contains(screen("ST1", "added"), "Walter                01/02/03"));
    // Back on the item each time, CHIEF's level 9 still opening its items.
    // (A level-9 item in view shows it open: on the Reports menu what
    // shows of Mend Damaged Files, on the Mend menu another of its items.)
    struct back_case {
        std::string dump, item, level_9_item, open_attr;
    };
    std::vector<back_case> backs = {{"back-kinrec", "Family Members", "DOS Shell", "1F"}};
    for (size_t i = 0; i < std::size(REPORTS); ++i) {
        backs.push_back({"back-report-" + std::to_string(i), REPORTS[i].item, "Mend", "1F"});
    }
    for (size_t i = 0; i < std::size(MEND_ITEMS); ++i) {
        backs.push_back({"back-mend-" + std::to_string(i), MEND_ITEMS[i], MEND_ITEMS[(i + 1) % 3], "4F"});
    }
    backs.push_back({"back-operators", "Operator Passwords", "DOS Shell", "1F"});
    backs.push_back({"back-colours", "Display Colours", "DOS Shell", "1F"});
    for (const back_case& b : backs) {
        EXPECT_EQ(attr_of("ST1", b.dump, b.item), "70") << b.dump << ": back on " << b.item;
        EXPECT_EQ(attr_of("ST1", b.dump, b.level_9_item), b.open_attr) << b.dump << ": CHIEF still logged on";
    }

    // The six reports, one after the other on LPT1, page for page as
    // expected for the sample on this day.
    std::vector<std::string> expected;
    for (const report_item& r : REPORTS) expected.push_back(r.expected);
    EXPECT_EQ(compare_printed(read_file(station_dir("ST1") + "/lpt1.out"), expected), "");

    // The recovery programs ran on the set: their screens, and new index
    // files put in the place of the old ones.
    for (size_t i = 0; i < std::size(MEND_ITEMS); ++i) {
        EXPECT_TRUE(zn_test::contains(screen("ST1", "mend-" + std::to_string(i)), "File Recovery")) << i;
    }
    EXPECT_NE(inode(data_dir() + "/DR1.K1"), doctor_index);
    EXPECT_NE(inode(data_dir() + "/PATIEN1.K2"), service_index);
    EXPECT_NE(inode(data_dir() + "/DR1.K1"), ino_t(0));

    EXPECT_TRUE(zn_test::contains(screen("ST1", "choice"), "Enter  1-Update Password Database, 2-Update Master"));
    EXPECT_TRUE(zn_test::contains(screen("ST1", "operator-added"), "OPERATOR WALKER    SECURITY LEVEL 1"));
    EXPECT_TRUE(zn_test::contains(screen("ST1", "colours"), "Display Attributes"));
    EXPECT_EQ(read_file(data_dir() + "/QKATTR.SET"), "AV=113\nIV=7\nEV=15\nSNOW=N\n") << "the field colour 70h became 71h";

    // WALKER, level 1: the items of levels 0 and 1 open, those of level 9
    // closed.
    for (const char* open : {"Family Members", "Reports", "Display Colours", "Log On", "Quit"}) {
        EXPECT_NE(attr_of("ST1", "walker", open), "17") << open;
        EXPECT_NE(attr_of("ST1", "walker", open), "") << open;
    }
    for (const char* closed : {"Mend Damaged Files", "Operator Passwords", "DOS Shell"}) {
        EXPECT_EQ(attr_of("ST1", "walker", closed), "17") << closed;
    }
    EXPECT_TRUE(zn_test::contains(screen("ST1", "quit"), "Quit Program"));

    EXPECT_EQ(family_members().count("Walter"), 1u);
    EXPECT_EQ(family_members().size(), 9u) << "the sample's eight and Walter";
    EXPECT_EQ(check_files(), "");
}

} // namespace
} // namespace suite_test
