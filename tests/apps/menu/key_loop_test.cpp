// ZN's key loop: hot keys and hot letters, jumps and Esc, bars, the
// security rule and the menu level, the quit question and R items.
#include "tests/apps/menu/zn_fixture.h"

namespace zn_test {
namespace {

// Plays key scripts against small menu files and checks which item ran, which screens appeared and
// how the run ended. A test first writes OFFICE.MEN, then calls run, and after that reads the
// dumps the script took under their names, the restart command and the note left for the program
// handed over. keyed_menus is shared by the tests on hot keys, jumps, the menu level and quitting;
// the others build the menus they need.
mnu_encoded_item with_menu_level(mnu_encoded_item i, int level) {
    i.item.menu_level = uint8_t(level);
    return i;
}

// Count and Extra share the second hot key letter, so a sequence has to match as a whole. Menu 2
// can be reached in two ways, by the jump from menu 1 and as the sub-menu of menu 3, which lets
// the Esc test tell them apart. Secret asks for menu level 10, above the 9 the runs use.
std::vector<mnu_encoded_menu> keyed_menus() {
    return {menu(1, 20, 5, 30, " Main ",
                 {item(1, "Browse", 'B', "BROWSE", 0, "AB"), item(2, "Count", 'B', "COUNT", 0, "AC"),
                  item(3, "Extra", 'B', "EXTRA", 0, "XC"), item(4, "Jump", 'J', "2", 0, "J"),
                  with_menu_level(item(5, "Secret", 'B', "SECRET"), 10), item(6, "Quit", 'Q')}),
            menu(2, 40, 12, 20, " Lists ", {item(1, "Doctors", 'B', "DOCTORS"), item(2, "Nurses", 'B', "NURSES")}),
            menu(3, 10, 15, 20, " Deep ", {item(1, "Deeper", 'M', "2")})};
}

// The item is compared only when code is 99; for the other rows it stays empty.
struct hot_key_case {
    const char* keys;
    int code;
    const char* item;  // in the restart command, or "" when nothing ran
};

// The second key may be typed plain or with Alt. No item has the sequence A, Z, so that script
// must run nothing and come to its end with 3.
TEST_F(ZnRun, HotKeySequencesRunTheItemTheyName) {
    write_menu("OFFICE.MEN", keyed_menus());
    const hot_key_case cases[] = {
        {"<Alt-A>C", 99, "Count"},
        {"<Alt-A>B", 99, "Browse"},
        {"<Alt-A><Alt-B>", 99, "Browse"},
        {"<Alt-A>Z<Dump none>", 3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.keys), c.code) << c.keys;
        if (c.code == 99) {
            // The number after -AE is the menu's, followed by the item's text.
            EXPECT_NE(restart().find(std::string(" -AE1 ") + c.item), std::string::npos) << c.keys << ": " << restart();
            // The items' programs do not exist here: NOTFOUND.EXE is handed over in their place,
            // and the note keeps the name that was wanted.
            EXPECT_EQ(handed_program(), "NOTFOUND.EXE") << c.keys;
            EXPECT_EQ(note().wanted_program, std::string(c.item) == "Count" ? "COUNT" : "BROWSE") << c.keys;
        }
    }
}

// The jump also draws menu 3, the ordinary parent of menu 2, which is why Deep is on the screen.
// One Esc must take both away.
TEST_F(ZnRun, AHotKeyJumpGoesBackWithEscToTheMenuItCameFrom) {
    write_menu("OFFICE.MEN", keyed_menus());
    EXPECT_EQ(run("<Alt-J><Dump jumped><Esc><Dump back>"), 3);
    EXPECT_TRUE(contains(screen("jumped"), "Doctors"));
    EXPECT_TRUE(contains(screen("jumped"), "Deep"));
    EXPECT_FALSE(contains(screen("back"), "Doctors"));
    EXPECT_FALSE(contains(screen("back"), "Deeper")) << "Esc returns to menu 1, not to menu 2's parent";
    EXPECT_TRUE(contains(screen("back"), "Browse"));
}

// The start arguments name Secret as the current item, yet Enter finds Quit current and brings its
// question.
TEST_F(ZnRun, AnItemAboveTheMenuLevelIsNeverRunEvenByEnter) {
    write_menu("OFFICE.MEN", keyed_menus());
    run_options o;
    o.level = 9;
    o.args = {dos_form(data_dir()) + "\\OFFICE.MEN", "-AE1", "Secret"};
    EXPECT_EQ(run("<Enter><Dump after>", o), 3);
    EXPECT_EQ(restart(), "");
    EXPECT_TRUE(contains(screen("after"), "Quit Program [Y/N]")) << "the item after it (Quit) is current";
    // Hot letter S is no way in either.
    o.args = {"-"};
    // No other item of menu 1 begins with S, so the letter would run Secret at once if the menu
    // level did not count.
    EXPECT_EQ(run("S<Dump letter>", o), 3);
    EXPECT_EQ(restart(), "");
}

TEST_F(ZnRun, DownOnABarsSubMenuItemOpensItsPullDown) {
    // An item's first argument is its row in the menu, so File and Quit both stand on row 1 of the
    // bar, in columns 2 and 12.
    write_menu("OFFICE.MEN", {menu(1, 2, 2, 60, "", {item(1, "File", 'M', "2", 0, "", 2), item(1, "Quit", 'Q', "", 0, "", 12)}, true),
                              menu(2, 2, 4, 20, " File ", {item(1, "Open", 'B', "OPEN"), item(2, "Save", 'B', "SAVE")})});
    // The first Down opens the pull-down with Open current, the second moves on to Save, and Enter
    // runs it; hence menu 2 in the restart command.
    EXPECT_EQ(run("<Down><Dump down><Down><Enter>"), 99);
    EXPECT_TRUE(contains(screen("down"), "Open"));
    EXPECT_NE(restart().find(" -AE2 Save"), std::string::npos) << restart();
}

// Both items need level 1 and the run has 0. Down brings the alert and Enter closes it; Esc still
// leads to the quit question, where Enter alone means yes.
TEST_F(ZnRun, WithEveryItemProtectedEachKeyButEscAltLAndAltXBringsTheAlert) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ", {item(1, "Browse", 'B', "BROWSE", 1), item(2, "Count", 'B', "COUNT", 1)})});
    run_options o;
    o.level = 0;
    EXPECT_EQ(run("<Down><Dump alert><Enter><Esc><Dump quit><Enter>", o), 0);
    EXPECT_TRUE(contains(screen("alert"), "All Items Are Protected - You MUST Log On, (Alt-L), OR Quit, (Alt-X)"));
    EXPECT_TRUE(contains(screen("quit"), "Quit Program [Y/N]"));
    EXPECT_FALSE(contains(screen("quit"), "All Items Are Protected"));
    EXPECT_EQ(restart(), "");
}

TEST_F(ZnRun, AHotLetterTwoItemsShareOnlySelectsOneItHasAloneRuns) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ",
                                   {item(1, "Patients", 'B', "PATIENTS"), item(2, "Providers", 'B', "PROVIDERS"),
                                    item(3, "Lists", 'B', "LISTS")})});
    EXPECT_EQ(run("P<Dump first>"), 3);
    // Items start on screen row 5, so row 6 is the second one. Patients is current at the start,
    // and the search for P begins after it.
    EXPECT_EQ(attr_at("first", 23, 6), "70") << "Providers, the first P after the current item";
    EXPECT_EQ(restart(), "");
    EXPECT_EQ(run("L"), 99);
    EXPECT_NE(restart().find(" -AE1 Lists"), std::string::npos);
}

TEST_F(ZnRun, AltSAsksForTheDataDirectoryUntilOneExists) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ", {item(1, "Patients", 'B', "PATIENTS")})});
    ::mkdir((data_dir() + "/OTHER").c_str(), 0700);
    const std::string other = dos_form(data_dir()) + "\\OTHER";
    std::string clear;
    for (int i = 0; i < 67; ++i) clear += "<BkSp>";
    // End goes first because the backspaces delete to the left. The path that does not exist
    // brings the question back with text to clear once more; the last two Enters accept the
    // directory and run the item.
    EXPECT_EQ(run("<Alt-S><Dump ask><End>" + clear + "C:\\NO\\SUCH<Enter><Dump again><End>" + clear + other +
                  "<Enter><Enter>"),
              99);
    EXPECT_TRUE(contains(screen("ask"), "Path To Data Files"));
    EXPECT_TRUE(contains(screen("again"), "Path To Data Files"));
    // The blank is compared too, so a longer directory name beginning the same way would not pass.
    EXPECT_EQ(run_tail().substr(0, other.size() + 1), other + " ");
}

TEST_F(ZnRun, QuitAnswersNoToStayAndYesToEnd) {
    write_menu("OFFICE.MEN", keyed_menus());
    // N and Enter keep the menu, then Esc and Enter end the program with 0: the earlier N is not
    // kept as the answer.
    EXPECT_EQ(run("<Esc><Dump question>N<Enter><Dump stays><Esc><Enter>"), 0);
    EXPECT_TRUE(contains(screen("question"), "Quit Program [Y/N]"));
    EXPECT_TRUE(contains(screen("stays"), "Browse"));
    EXPECT_FALSE(contains(screen("stays"), "Quit Program"));
}

// Leave is a Q item, but in a menu file loaded by an R item it goes back to the file before. The
// run is therefore still going when the keys end, and gives 3.
TEST_F(ZnRun, QuittingAMenuFileAnRItemLoadedReturnsWithoutTheQuestion) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ", {item(1, "Other Menu", 'R', dos_form(data_dir()) + "\\SECOND.MEN"),
                                                          item(2, "Quit", 'Q')})});
    write_menu("SECOND.MEN", {menu(1, 10, 10, 30, " Second ", {item(1, "Leave", 'Q'), item(2, "Stay", 'B', "STAY")})});
    run_options o;
    o.args = {dos_form(data_dir()) + "\\OFFICE"};
    EXPECT_EQ(run("<Enter><Dump second><Enter><Dump first>", o), 3);
    EXPECT_TRUE(contains(screen("second"), "Second"));
    EXPECT_TRUE(contains(screen("first"), "Other Menu"));
    EXPECT_FALSE(contains(screen("first"), "Quit Program"));
    EXPECT_EQ(attr_at("first", 23, 5), "70") << "back on the R item";
    // A menu file that cannot be loaded brings the first one back at once.
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ", {item(1, "Missing", 'R', "C:\\NO\\SUCH.MEN"), item(2, "Quit", 'Q')})});
    // Enter tries the missing file; the dump must show the menu it was started from, not an ended
    // program.
    EXPECT_EQ(run("<Enter><Dump kept>", o), 3);
    EXPECT_TRUE(contains(screen("kept"), "Missing"));
}

} // namespace
} // namespace zn_test
