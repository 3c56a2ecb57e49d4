// ZN's start-up: the block check, the choice of the menu file and the data
// directory, reselecting the item ZN was left from, the station names.
#include "tests/apps/menu/zn_fixture.h"

namespace zn_test {
namespace {

std::vector<mnu_encoded_menu> two_menus() {
    return {menu(1, 20, 5, 30, " Main ", {item(1, "Family Members", 'B', "KINREC"), item(2, "Lists", 'M', "2")}),
            menu(2, 30, 9, 30, " Lists ",
                 {item(1, "Doctor List", 'B', "DOCLIST"), item(2, "Patient List", 'B', "PATLIST"),
                  item(3, "Provider List", 'B', "PROVLIST")})};
}

TEST_F(ZnRun, WithoutTheBlockItSaysHowToStartAndTouchesNoFile) {
    write_menu("OFFICE.MEN", two_menus());
    const std::string before = listing(data_dir()) + listing(work_dir()) + listing(dir_ + "/bin");
    run_options o;
    o.with_block = false;
    EXPECT_EQ(run("", o), 0);
    EXPECT_EQ(read_file(out_dir() + "/stdout"), "Please Start The Menu via STARTZN.BAT\n");
    EXPECT_EQ(listing(data_dir()) + listing(work_dir()) + listing(dir_ + "/bin"), before);
}

TEST_F(ZnRun, OneMenuFileInTheDataDirectoryIsLoadedWithoutAQuestion) {
    write_menu("OFFICE.MEN", two_menus());
    EXPECT_EQ(run("<Dump menu>"), 3);
    EXPECT_TRUE(contains(screen("menu"), "Family Members"));
    EXPECT_TRUE(contains(screen("menu"), "Main"));
}

TEST_F(ZnRun, TwoMenuFilesOpenTheFileChooser) {
    write_menu("OFFICE.MEN", two_menus());
    write_menu("NIGHT.MEN", two_menus());
    EXPECT_EQ(run("<Dump chooser><Right><Enter><Dump menu>"), 3);
    EXPECT_TRUE(contains(screen("chooser"), "NIGHT.MEN"));
    EXPECT_TRUE(contains(screen("chooser"), "OFFICE.MEN"));
    EXPECT_TRUE(contains(screen("menu"), "Family Members"));
}

TEST_F(ZnRun, NoMenuFileSaysSoAndEndsNormally) {
    EXPECT_EQ(run("<Dump none>"), 0);
    const auto shown = screen("none");
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(shown[24], std::string(32, ' ') + "No Menu Selected");
    EXPECT_EQ(attr_at("none", 33, 25), "0F");
    EXPECT_FALSE(exists(settings_file()));
}

TEST_F(ZnRun, AnyExtensionTypedIsReplacedByMen) {
    write_menu("OFFICE.MEN", two_menus());
    run_options o;
    o.args = {dos_form(data_dir()) + "\\OFFICE.TXT"};
    EXPECT_EQ(run("<Dump menu>", o), 3);
    EXPECT_TRUE(contains(screen("menu"), "Family Members"));
}

TEST_F(ZnRun, TheRestartArgumentsReopenTheMenuOnTheItemWithA8ForBlanks) {
    write_menu("OFFICE.MEN", two_menus());
    run_options o;
    o.args = {dos_form(data_dir()) + "\\OFFICE.MEN", "-AE2", "Patient\xA8List"};
    EXPECT_EQ(run("<Dump back>", o), 3);
    EXPECT_TRUE(contains(screen("back"), "Lists"));
    // Menu 2's inner cells start at column 30, row 9: item n on row 8 + n.
    EXPECT_EQ(attr_at("back", 33, 10), "70") << "Patient List is the current item";
    EXPECT_EQ(attr_at("back", 33, 9), "1F");
    // An item text not found leaves the menu's first item current.
    o.args = {dos_form(data_dir()) + "\\OFFICE.MEN", "-AE2", "Nobody"};
    EXPECT_EQ(run("<Dump first>", o), 3);
    EXPECT_EQ(attr_at("first", 33, 9), "70");
    // A menu number the file does not have starts at the first menu.
    o.args = {dos_form(data_dir()) + "\\OFFICE.MEN", "-AE9", "Patient\xA8List"};
    EXPECT_EQ(run("<Dump none>", o), 3);
    EXPECT_FALSE(contains(screen("none"), "Doctor List"));
}

TEST_F(ZnRun, AnAttributeFileThatCannotBeReadIsShownAndTheMenuComesUp) {
    write_menu("OFFICE.MEN", two_menus());
    write_file(data_dir() + "/QKATTR.SET", "AV=31\nIV=23\nEV=112\n");
    run_options o;
    o.env = {"QK_FAULTS=read=1:30"};  // the first read of the run: the attribute file's
    EXPECT_EQ(run("<Dump alert><Enter><Dump menu>", o), 3);
    EXPECT_TRUE(contains(screen("alert"), "Error Reading QKATTR.SET"));
    EXPECT_TRUE(contains(screen("menu"), "Family Members"));
    EXPECT_EQ(read_file(out_dir() + "/stdout"), "");
}

TEST_F(ZnRun, AMissingManualIsNotOfferedAndHelpStillWorks) {
    write_menu("OFFICE.MEN", two_menus());
    EXPECT_EQ(run("<F1><Dump help><F1><Esc><Dump menu>"), 3);
    EXPECT_TRUE(contains(screen("help"), "Context Sensitive Help"));
    EXPECT_TRUE(contains(screen("menu"), "Family Members"));
}

TEST_F(ZnRun, AnItemDirectoryLongerThanAPathIsRefusedNotCutIntoAnother) {
    // The first 79 characters of the long name name a directory of their own.
    std::string prefix = data_dir() + "/";
    std::string dos = dos_form(data_dir()) + "\\";
    while (dos.size() < 79) {
        prefix += "D";
        dos += "D";
    }
    ASSERT_EQ(dos.size(), 79u);
    ::mkdir(prefix.c_str(), 0700);
    mnu_encoded_item i = item(1, "Elsewhere", 'B', "KINREC");
    i.item.directory = dos + "X";
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ", {i})});
    EXPECT_EQ(run("<Enter><Dump alert><Enter>"), 3);
    EXPECT_TRUE(contains(screen("alert"), "PATH NOT FOUND"));
    EXPECT_EQ(restart(), "");
}

} // namespace
} // namespace zn_test
