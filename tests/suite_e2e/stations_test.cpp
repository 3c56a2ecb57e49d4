// Two stations at once on one data directory, each through its own outer
// loop with its own station name and key stream: one prints the six
// reports to its LPT1 file while the other adds family members in KINREC.
// Both finish whole; the reports are as expected, every member added is
// there once and the checker finds every file sound.
#include "tests/suite_e2e/suite_fixture.h"

namespace suite_test {
namespace {

TEST_F(SuiteRun, TwoStationsOneReportingOneAddingFamilyMembersBothFinishWhole) {
    // The run script makes the station's files ready: the site menu in the
    // data directory, the suite gathered, the sample master password.
    const pid_t ready = start_station("READY", "<Dump menu><Esc><Enter>");
    ASSERT_GT(ready, 0);
    ASSERT_EQ(wait_exit_within(ready, 60), 0) << station_error("READY");
    ASSERT_TRUE(zn_test::contains(screen("READY", "menu"), "Main Menu"));

    // Station RPT (no one logged on: reports are level 0) prints the six
    // reports from the Reports menu and ends.
    std::string printing = "<Down><Enter>";
    const bool has_option[] = {true, true, false, true, false, false};
    for (size_t i = 0; i < std::size(has_option); ++i) {
        printing += std::string(i > 0 ? "<Down>" : "") + "<Enter>" + print_keys(has_option[i]);
    }
    printing += "<Esc><Esc><Dump quit><Enter>";
    // Station KIN: CHIEF adds eight family members in KINREC and ends. It
    // runs on the real clock, its adds a fifth of a second apart, and RPT
    // starts once KINREC is up: the reports print while members are added.
    std::string adding = std::string(CHIEF_LOGON) + "<Enter><Dump kinrec>";
    std::map<std::string, std::string> added;
    const char* const names[] = {"anna", "boris", "clara", "dmitri", "elena", "fyodor", "galina", "ivan"};
    for (size_t i = 0; i < std::size(names); ++i) {
        const std::string birth = "0" + std::to_string(i + 1) + "1599";
        adding += "<Wait 200>" + add_member_keys(names[i], birth);
        std::string stored = names[i];
        stored[0] = char(stored[0] - 'a' + 'A');
        added[stored] = birth;
    }
    adding += std::string(QUIT) + "<Esc><Dump quit><Enter>";

    const pid_t kinrec = start_loop("KIN", adding, true);
    ASSERT_GT(kinrec, 0);
    EXPECT_TRUE(wait_until(
        [&] { return zn_test::contains(screen("KIN", "kinrec"), "First Name            Birth Date"); }, 600))
        << station_error("KIN");
    const pid_t reporting = start_loop("RPT", printing);
    ASSERT_GT(reporting, 0);
    EXPECT_EQ(wait_exit_within(reporting, 120), 0) << station_error("RPT");
    EXPECT_EQ(wait_exit_within(kinrec, 120), 0) << station_error("KIN");
    EXPECT_TRUE(zn_test::contains(screen("RPT", "quit"), "Quit Program"));
    EXPECT_TRUE(zn_test::contains(screen("KIN", "quit"), "Quit Program"));
    EXPECT_EQ(blocks_left(), 0);

    EXPECT_EQ(compare_printed(read_file(station_dir("RPT") + "/lpt1.out"),
                              {"OVERPAID.txt", "OVERDUE.txt", "STATMENT.txt", "TARNOPEL.txt", "DUELIST.txt",
                               "DEDUCTS.txt"}),
              "");
    const std::map<std::string, std::string> members = family_members();
    for (const auto& [name, birth] : added) {
        const auto found = members.find(name);
        ASSERT_NE(found, members.end()) << name;
        EXPECT_EQ(found->second, birth) << name;
    }
    EXPECT_EQ(members.size(), 8u + added.size()) << "the sample's eight and those added";
    EXPECT_EQ(check_files(), "");
}

} // namespace
} // namespace suite_test
