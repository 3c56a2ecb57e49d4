// The whole program headless: the paths of a new user, checked on the
// screen dumps and on the bytes of KINREC1.DAT and KINREC1.K1 (the engine's
// checker after each run).
#include "tests/apps/entry/kinrec_fixture.h"

#include <cctype>

#include <ostream>

namespace kinrec_test {
namespace {

// The test window stands at screen column 21, row 5: list row r (1 to 6)
// is screen row 6 + r, FIRST_NAME from column 21.
constexpr int NAME_COLUMN = 21;
constexpr int FIRST_ROW = 7;
// A message box takes the key that comes while it stands: this one.
const std::string AFTER_MESSAGE = "<F2>";
const std::string QUIT = "<Alt-X><Enter>";

class KinrecRun : public Station {
protected:
    // The name on the list row drawn in the active attribute (70h).
    std::string current_name(const std::string& dump) {
        std::vector<std::string> attr = lines_of(read_file(screens("s1") + "/" + dump + ".attr"));
        std::vector<std::string> text = screen(dump);
        for (int row = FIRST_ROW; row < FIRST_ROW + 6; ++row) {
            if (size_t(row) > attr.size()) break;
            if (attr[size_t(row - 1)].substr(size_t(NAME_COLUMN - 1) * 2, 2) == "70") {
                std::string line = text[size_t(row - 1)];
                // The text line is UTF-8 (borders): take the name after the left border.
                size_t at = line.find("║");
                std::string name = line.substr(at + std::strlen("║"), 20);
                return name.erase(name.find_last_not_of(' ') + 1);
            }
        }
        return "";
    }

    void seed(const std::vector<std::pair<std::string, std::string>>& people) {
        std::string script;
        for (const auto& [name, date] : people) script += add_keys(name, date);
        ASSERT_EQ(run(script + QUIT), 0);
        expect_sound();
    }
};

TEST_F(KinrecRun, FreshStartCreatesTheFileSetAndQuits) {
    EXPECT_EQ(run("<Dump start><Alt-X><Dump question><Enter>"), 0);
    EXPECT_EQ(read_file(data_file()).size(), 32u);
    EXPECT_EQ(read_file(index_file()).size(), 1049u);
    expect_sound();
    std::vector<std::string> start = screen("start");
    ASSERT_EQ(start.size(), 25u);
    EXPECT_TRUE(contains(start, "Family Members"));
    EXPECT_EQ(start[24].substr(0, 12), " Next  Prev ");
    EXPECT_TRUE(contains(screen("question"), "Quit Database (Y/N)?"));
    EXPECT_FALSE(exists(dir_ + "/KINREC.CFG")) << "nothing changed, nothing stored";
}

TEST_F(KinrecRun, TheQuitQuestionAndEscInASubMenu) {
    // M opens the sub-menu, Esc closes it without the question, N keeps the
    // program running, Esc at the question too; Y ends it.
    EXPECT_EQ(run("M<Dump sub><Esc><Dump back><Esc>N<Enter><Dump kept><Alt-X><Esc><Dump kept2>Q<Enter>"), 0);
    EXPECT_TRUE(contains(screen("sub"), "Layout"));
    EXPECT_FALSE(contains(screen("back"), "Layout"));
    EXPECT_FALSE(contains(screen("back"), "Quit Database"));
    EXPECT_FALSE(contains(screen("kept"), "Quit Database"));
    EXPECT_FALSE(contains(screen("kept2"), "Quit Database"));
}

TEST_F(KinrecRun, AddKeepsNamesUniqueAndReusesTheFreedRecord) {
    seed({{"ann", "010290"}, {"bob", "121285"}});
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Ann", "010290"}, {"Bob", "121285"}}));
    // The same first name again: refused, cursor back in FIRST_NAME; Esc
    // leaves no record and no key behind.
    EXPECT_EQ(run("<Ins>ann<Enter>070707<F10><Dump refused>" + AFTER_MESSAGE + "<Dump again><Esc><Dump gone>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("refused"), "Key Already Exists. Please Re-Edit"));
    EXPECT_TRUE(contains(screen("again"), "Esc - Abort, F10 - Accept, F1 - Help"));
    EXPECT_EQ(live().size(), 2u);
    expect_sound();
    ASSERT_EQ(records().size(), 3u);
    EXPECT_NE(records()[2].status, 0) << "the refused record is free again";
    // The next add takes that record.
    EXPECT_EQ(run(add_keys("cy", "030303") + QUIT), 0);
    ASSERT_EQ(records().size(), 3u);
    EXPECT_EQ(records()[2].status, 0);
    EXPECT_EQ(records()[2].first_name, "Cy                  ");
    expect_sound();
    // A blank first name is refused on the spot.
    EXPECT_EQ(run("<Ins><Enter><Dump blank><Esc>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("blank"), "Please enter family member's first name."));
    EXPECT_EQ(live().size(), 3u);
}

struct search_case {
    const char* name;
    const char* typed;
    bool list_opens;
    const char* current_after;  // with Enter in the list when it opens
    bool not_found;
};
inline void PrintTo(const search_case& c, std::ostream* os) { *os << c.name; }


class Search : public KinrecRun, public ::testing::WithParamInterface<search_case> {};

TEST_P(Search, FindsByTheBeginningOfTheName) {
    const search_case& c = GetParam();
    seed({{"jones", "010101"}, {"smith", "020202"}, {"smythe", "030303"}});
    std::string script = "<Alt-S>" + std::string(c.typed) + "<Enter>";
    if (c.not_found) script += "<Dump message>" + AFTER_MESSAGE;
    script += "<Dump found>";
    // The list drops one keystroke as it opens.
    if (c.list_opens) script += "<F2><Dump list><Enter><Dump chosen>";
    EXPECT_EQ(run(script + QUIT), 0);
    if (c.not_found) {
        // The name's picture gives a word's first letter in upper case.
        std::string shown = c.typed;
        shown[0] = char(std::toupper(uint8_t(shown[0])));
        EXPECT_TRUE(contains(screen("message"), "Exact Match Not Found, Press any Key..." + shown));
    }
    if (c.list_opens) {
        EXPECT_TRUE(contains(screen("list"), "List of Records"));
        EXPECT_TRUE(contains(screen("list"), "Displayed in Sequence : FIRST_NAME"));
        EXPECT_EQ(current_name("chosen"), c.current_after);
    } else {
        EXPECT_FALSE(contains(screen("found"), "List of Records"));
        EXPECT_EQ(current_name("found"), c.current_after);
    }
    expect_sound();
}

INSTANTIATE_TEST_SUITE_P(
    KinrecRun, Search,
    ::testing::Values(search_case{"SeveralMatchesOpenTheList", "sm", true, "Smith", false},
                      search_case{"AUniqueMatchGoesStraightThere", "smy", false, "Smythe", false},
                      search_case{"AboveEveryKeyListsFromTheEnd", "zz", true, "Smythe", true},
                      search_case{"NoMatchListsFromTheNextKey", "k", true, "Smith", true},
                      search_case{"BlankListsAll", "", true, "Jones", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KinrecRun, AltXEndsTheEditOfAFieldAsTheOtherExitKeysDo) {
    seed({{"jones", "010101"}, {"smythe", "030303"}});
    // In the search prompt: the search runs on what was typed.
    EXPECT_EQ(run("<Alt-S>smy<Alt-X><Dump found>" + QUIT), 0);
    EXPECT_FALSE(contains(screen("found"), "Enter Key"));
    EXPECT_EQ(current_name("found"), "Smythe");
    // In the field loop: on to the next field.
    EXPECT_EQ(run("<Ins>kim<Alt-X>040404<F10><Dump added>" + QUIT), 0);
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Jones", "010101"}, {"Kim", "040404"},
                                                          {"Smythe", "030303"}}));
    expect_sound();
}

TEST_F(KinrecRun, EditChangesTheKeyOrLeavesTheRecordAsItWas) {
    seed({{"ann", "010290"}, {"bob", "121285"}});
    // Bob becomes Rob: the old key goes, the new one comes.
    EXPECT_EQ(run("<End><Ctrl-Enter><F5>rob<Enter>111111<F10><Dump edited>" + QUIT), 0);
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Ann", "010290"}, {"Rob", "111111"}}));
    EXPECT_EQ(current_name("edited"), "Rob");
    expect_sound();
    // Rob to Ann: refused, and Esc leaves Rob as stored.
    EXPECT_EQ(run("<End><Ctrl-Enter><F5>ann<F10><Dump refused>" + AFTER_MESSAGE + "<Esc><Dump kept>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("refused"), "Key Already Exists. Please Re-Edit"));
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Ann", "010290"}, {"Rob", "111111"}}));
    EXPECT_EQ(current_name("kept"), "Rob");
    expect_sound();
}

TEST_F(KinrecRun, CopyStartsFromTheCurrentRecord) {
    seed({{"ann", "010290"}});
    EXPECT_EQ(run("<Ctrl-C><F5>amy<F10><Dump copied>" + QUIT), 0);
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Amy", "010290"}, {"Ann", "010290"}}));
    EXPECT_EQ(current_name("copied"), "Amy");
    expect_sound();
}

TEST_F(KinrecRun, DeleteAsksAndLeavesAnEmptyFileShowingABlankRecord) {
    seed({{"ann", "010290"}, {"bob", "121285"}});
    // Esc at the question keeps the record; Y deletes it and the one
    // before it becomes current.
    EXPECT_EQ(run("<End><Del><Dump ask><Esc><Del>Y<Dump deleted>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("ask"), "Confirm Deletion of This Record [Y/Esc]"));
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Ann", "010290"}}));
    EXPECT_EQ(current_name("deleted"), "Ann");
    expect_sound();
    EXPECT_EQ(run("<Del>Y<Dump empty><Home>" + QUIT), 0);
    EXPECT_TRUE(live().empty());
    std::vector<std::string> empty = screen("empty");
    EXPECT_EQ(empty[FIRST_ROW - 1].find("Ann"), std::string::npos);
    EXPECT_NE(tones().find("200 50"), std::string::npos) << "Home in an empty file beeps";
    expect_sound();
    chk_report report = check();
    EXPECT_EQ(report.free, 2);
}

TEST_F(KinrecRun, StepsBeepAtTheEnds) {
    seed({{"ann", "010290"}, {"bob", "121285"}});
    EXPECT_EQ(run("<Ctrl-Right><Dump second><Ctrl-Right><Dump still>" + QUIT), 0);
    EXPECT_EQ(current_name("second"), "Bob");
    EXPECT_EQ(current_name("still"), "Bob");
    EXPECT_EQ(tones(), "200 50\n");
}

struct start_case {
    const char* name;
    bool from_menu;
    const char* path;     // first argument; empty: the data directory
    bool data_present;
    bool index_present;
    const char* text;     // on the screen before the end
    bool files_made;
};
inline void PrintTo(const start_case& c, std::ostream* os) { *os << c.name; }


class StartUp : public KinrecRun, public ::testing::WithParamInterface<start_case> {};

TEST_P(StartUp, EndsWithItsMessageOrMakesTheFiles) {
    const start_case& c = GetParam();
    if (c.data_present) {
        ASSERT_EQ(run(QUIT), 0);
        std::remove(index_file().c_str());
    }
    if (c.index_present) write_file(index_file(), "an old index that goes");
    run_options options;
    options.from_menu = c.from_menu;
    if (c.path[0] != '\0') options.args = {c.path};
    EXPECT_EQ(run("<Dump shown><Alt-X><Enter>", options), 0);
    EXPECT_TRUE(contains(screen("shown"), c.text)) << screen_text("shown");
    if (c.files_made) {
        EXPECT_EQ(read_file(data_file()).size(), 32u);
        EXPECT_EQ(read_file(index_file()).size(), 1049u);
        expect_sound();
    } else {
        EXPECT_EQ(exists(data_file()), c.data_present);
        EXPECT_EQ(exists(index_file()), c.index_present);
    }
}

INSTANTIATE_TEST_SUITE_P(
    KinrecRun, StartUp,
    ::testing::Values(
        start_case{"NotFromTheMenu", false, "", false, false,
                   "*** You Must enter the system via a menu - Program Aborted ***", false},
        start_case{"NoSuchDirectory", true, "C:\\NO\\SUCH\\DIRECTORY", false, false,
                   "*** You have supplied an invalid path - Program Aborted ***", false},
        start_case{"DataWithoutIndex", true, "", true, false,
                   "* Check if Any Files Are Missing and That The Disk Is not Full *", false},
        start_case{"IndexWithoutDataIsMadeAnew", true, "", false, true, "Family Members", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KinrecRun, SettingsAreStoredOnlyWhenChanged) {
    // Four layout steps come back to the saved layout: nothing is stored.
    EXPECT_EQ(run("M<Down><Down><Enter><Dump box><Enter><Enter><Enter><Dump bar><Esc>" + QUIT), 0);
    EXPECT_FALSE(contains(screen("box"), " Next  Prev "));
    EXPECT_TRUE(contains(screen("box"), " Delete "));
    EXPECT_TRUE(contains(screen("bar"), " Next  Prev  Search"));
    EXPECT_FALSE(exists(dir_ + "/KINREC.CFG"));
    // A new saver delay is stored once.
    EXPECT_EQ(run("<Alt-V><Dump delay>30<Enter>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("delay"), "Delay Before Screen Save, 5..600 secs. [0 == Disable Screen Save]"));
    std::string stored = read_file(dir_ + "/KINREC.CFG");
    ASSERT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored.substr(0, 9), std::string("\224QKPSKL_\0", 9));
    EXPECT_EQ(uint8_t(stored[10]) | uint8_t(stored[11]) << 8, 30);
    struct stat before {};
    ::stat((dir_ + "/KINREC.CFG").c_str(), &before);
    EXPECT_EQ(run("<Alt-V><Enter>" + QUIT), 0);
    EXPECT_EQ(read_file(dir_ + "/KINREC.CFG"), stored);
    struct stat after {};
    ::stat((dir_ + "/KINREC.CFG").c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino) << "an unchanged delay is not written again";
}

TEST_F(KinrecRun, TheLayoutStepsTurnTheMainMenuBetweenABarAndABox) {
    // From the bar on the last row: a box at the bottom left, a bar on row
    // 1, a box at the right edge below it, the bar on the last row again.
    EXPECT_EQ(run("M<Down><Down><Enter><Dump l1><Enter><Dump l2><Enter><Dump l3><Enter><Dump l4><Esc>" + QUIT), 0);
    std::vector<std::string> l1 = screen("l1"), l2 = screen("l2"), l3 = screen("l3"), l4 = screen("l4");
    EXPECT_EQ(l1[15].substr(0, 6), "  Next") << "nine items end on row 24";
    EXPECT_EQ(l1[23].substr(0, 6), "  Quit");
    EXPECT_EQ(l2[0].substr(0, 12), " Next  Prev ");
    EXPECT_EQ(l3[1].substr(71, 5), " Next") << "eight columns wide, from column 72 on";
    EXPECT_EQ(l4[24].substr(0, 12), " Next  Prev ");
    EXPECT_FALSE(exists(dir_ + "/KINREC.CFG"));
}

TEST_F(KinrecRun, ASwitchAsFirstArgumentKeepsTheCurrentDirectory) {
    run_options options;
    options.args = {"-LCD"};
    EXPECT_EQ(run(QUIT, options), 0);
    EXPECT_EQ(read_file(dir_ + "/KINREC1.DAT").size(), 32u);
    EXPECT_EQ(read_file(dir_ + "/KINREC1.K1").size(), 1049u);
    EXPECT_FALSE(exists(data_file()));
}

struct gate_case {
    const char* name;
    const char* keys;
};
inline void PrintTo(const gate_case& c, std::ostream* os) { *os << c.name; }


class LevelGate : public KinrecRun, public ::testing::WithParamInterface<gate_case> {};

// Operator level 0: add, copy and edit need level 1, delete level 3 in the
// menu, and so do their keys.
TEST_P(LevelGate, CommandKeysNeedTheLevelOfTheirMenuItems) {
    seed({{"ann", "010290"}});
    const std::string before = read_file(data_file());
    run_options low;
    low.level = 0;
    EXPECT_EQ(run(std::string(GetParam().keys) + "<Dump after>" + QUIT, low), 0);
    EXPECT_EQ(read_file(data_file()), before);
    EXPECT_FALSE(contains(screen("after"), "Esc - Abort, F10 - Accept"));
    EXPECT_FALSE(contains(screen("after"), "Confirm Deletion"));
    EXPECT_NE(tones().find("200 50"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(KinrecRun, LevelGate,
                         ::testing::Values(gate_case{"Ins", "<Ins>bob<F10>"},
                                           gate_case{"CtrlC", "<Ctrl-C>bob<F10>"},
                                           gate_case{"CtrlEnter", "<Ctrl-Enter>bob<F10>"},
                                           gate_case{"Del", "<Del>Y"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KinrecRun, NothingIsActedOnWhileEveryItemIsProtected) {
    set_levels({5, 5, 5});
    run_options low;
    low.level = 0;
    // The alert takes the key after Ins; Ins itself is not acted on.
    EXPECT_EQ(run("<Ins><Dump alert><F2><Dump after><Alt-X><Enter>", low), 0);
    EXPECT_TRUE(contains(screen("alert"), "All Items Are Protected - You MUST Log On, (Alt-L), OR Quit, (Alt-X)"));
    EXPECT_FALSE(contains(screen("after"), "Esc - Abort, F10 - Accept"));
    chk_report report = check();
    EXPECT_EQ(report.live, 0);
}

}  // namespace
}  // namespace kinrec_test
