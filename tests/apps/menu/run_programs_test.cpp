// Handing programs over: the block's fields and the exit codes of B, C, D
// and E items, texts that do not fit, parameter codes, the station batch
// file of W items.
#include <sys/stat.h>

#include "tests/apps/menu/zn_fixture.h"

namespace zn_test {
namespace {

// The item is taken by value and a changed copy returned. Without further arguments it gets wait
// flag N and no directory of its own.
mnu_encoded_item with(mnu_encoded_item i, const std::string& parameters, char wait = 'N',
                      const std::string& directory = "") {
    i.item.parameters = parameters;
    i.item.wait = wait;
    i.item.directory = directory;
    return i;
}

class ZnPrograms : public ZnRun {
protected:
    void SetUp() override {
        ZnRun::SetUp();
        ::mkdir((dir_ + "/progs").c_str(), 0700);
        // A shebang line and the execute bit are enough, since these tests look at what ZN hands
        // over and not at what the program does.
        write_file(dir_ + "/progs/KINREC", "#!/bin/sh\n");
        ::chmod((dir_ + "/progs/KINREC").c_str(), 0700);
        ::mkdir((data_dir() + "/SUB").c_str(), 0700);
    }
    // Each call builds fresh options, so a test can change the environment, station or directory
    // of its copy without touching another run.
    run_options with_path() {
        run_options o;
        o.args = {dos_form(data_dir()) + "\\OFFICE"};
        o.env = {"QKPATH=" + dos_form(dir_ + "/progs")};
        return o;
    }
};

TEST_F(ZnPrograms, ABItemLeavesProgramTailAndRestartCommandAndEndsWith98Or99) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ",
                                   {with(item(1, "Family Members", 'B', "KIN REC"), "DAILY  ", 'Y'),
                                    with(item(2, "In Sub", 'B', "KINREC"), "", 'N', dos_form(data_dir()) + "\\SUB")})});
    // Wait flag Y gives 98, and the second item with flag N gives 99. The blank in KIN REC is
    // dropped before the search, so KINREC is found.
    EXPECT_EQ(run("<Enter>", with_path()), 98);
    EXPECT_EQ(handed_program(), dos_form(dir_ + "/progs") + "\\KINREC");
    // The two blanks after DAILY are trimmed, leaving one blank before the block argument.
    EXPECT_EQ(run_tail(), dos_form(data_dir()) + " DAILY " + block_argument_);
    // The blank in the item's name is written as A8h, which keeps the name one word when the loop
    // splits the command at blanks.
    EXPECT_EQ(restart(), dos_form(data_dir()) + "\\OFFICE.MEN -AE1 Family\xA8Members");
    EXPECT_EQ(note().run_kind, LOOP_RUN_PROGRAM);
    EXPECT_EQ(note().directory, data_dir());
    // An item with a directory hands that directory on and runs there.
    EXPECT_EQ(run("<Down><Enter>", with_path()), 99);
    EXPECT_EQ(run_tail(), dos_form(data_dir()) + "\\SUB " + block_argument_);
    EXPECT_EQ(note().directory, data_dir() + "/SUB");
    // A program not on the list: NOTFOUND.EXE, and the loop is told which.
    run_options o = with_path();
    o.env.clear();
    EXPECT_EQ(run("<Enter>", o), 98);
    EXPECT_EQ(handed_program(), "NOTFOUND.EXE");
    EXPECT_EQ(note().wanted_program, "KINREC");
}

TEST_F(ZnPrograms, AProgramIsLookedForAlongTheListThenInTheDataDirectoryNeverInTheCurrentOneFirst) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ", {item(1, "Family Members", 'B', "KINREC")})});
    const std::string here = dir_ + "/here";  // the current directory, not the data directory
    ::mkdir(here.c_str(), 0700);
    struct {
        const char* where;  // which directories hold a program of that name
        // The copy in progs exists in every case; on_list only decides whether QKPATH names its
        // directory. The other two flags decide whether a copy is made.
        bool on_list, in_data, in_current;
        std::string expected;
    } cases[] = {
        {"everywhere", true, true, true, dos_form(dir_ + "/progs") + "\\KINREC"},
        {"the data directory and the current one", false, true, true, dos_form(data_dir()) + "\\KINREC"},
        {"the current directory only", false, false, true, "NOTFOUND.EXE"},
    };
    for (const auto& c : cases) {
        const std::pair<bool, std::string> copies[] = {{c.in_data, data_dir() + "/KINREC"},
                                                       {c.in_current, here + "/KINREC"}};
        // Both copies are removed first, because an earlier case may have left them. Without that,
        // the last case would still find KINREC in the data directory.
        for (const auto& [holds, path] : copies) {
            ::unlink(path.c_str());
            if (holds) {
                write_file(path, "#!/bin/sh\n");
                ::chmod(path.c_str(), 0700);
            }
        }
        run_options o = with_path();
        o.directory = here;
        // An empty entry of the list is no directory at all.
        o.env = {"QKPATH=;" + std::string(c.on_list ? dos_form(dir_ + "/progs") : "")};
        EXPECT_EQ(run("<Enter>", o), 99) << c.where;
        EXPECT_EQ(handed_program(), c.expected) << c.where;
    }
}

TEST_F(ZnPrograms, AnItemDirectoryThatCannotBeEnteredRunsNothing) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ",
                                   {with(item(1, "Elsewhere", 'B', "KINREC"), "", 'N', "C:\\NO\\SUCH\\DIR")})});
    // Exit code 3 comes from a key script that runs out while the menu is still up, so here it
    // shows that ZN did not leave to run the item.
    EXPECT_EQ(run("<Enter><Dump alert><Enter>", with_path()), 3);
    EXPECT_TRUE(contains(screen("alert"), "PATH NOT FOUND"));
    EXPECT_EQ(restart(), "");
}

TEST_F(ZnPrograms, ATailThatDoesNotFitIsRefusedAndNothingRuns) {
    // With 120 characters and the two blanks around them, only 6 of the 128 are left for the data
    // directory and the block argument, too few for both.
    const std::string long_parameters(120, 'P');
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ",
                                   {with(item(1, "Too Long", 'B', "KINREC"), long_parameters),
                                    with(item(2, "Long Command", 'E', "/bin/echo"), std::string(78, 'x') + "\xA8" "E(HOME)")})});
    run_options o = with_path();
    // A fixed HOME makes the length known: the 78 characters alone would fit in 79, but the 13 of
    // /home/someone bring the expanded tail to 91.
    o.env.push_back("HOME=/home/someone");
    EXPECT_EQ(run("<Enter><Dump refused><Enter><Down><Enter><Dump refused2><Enter>", o), 3);
    EXPECT_TRUE(contains(screen("refused"), "Command Line Too Long - Nothing Run (Most 128 Characters)"));
    EXPECT_TRUE(contains(screen("refused2"), "Command Line Too Long - Nothing Run (Most 79 Characters)"));
    EXPECT_EQ(restart(), "");
    EXPECT_EQ(run_tail(), "") << "the block's tail never holds a cut command";
}

TEST_F(ZnPrograms, ADItemAsksForTheCommandAndHandsItToTheInterpreter) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ", {item(1, "DOS Command", 'D')})});
    // The item has no command of its own, so ZN asks for one. The interpreter becomes the handed
    // program and the typed text follows /C in the tail.
    EXPECT_EQ(run("<Enter><Dump ask>DIR /W<Enter>", with_path()), 99);
    EXPECT_TRUE(contains(screen("ask"), "Enter DOS Command"));
    EXPECT_EQ(handed_program(), "/bin/sh");
    EXPECT_EQ(run_tail(), "/C DIR /W");
    EXPECT_EQ(note().run_kind, LOOP_RUN_COMMAND);
    // Blanks run nothing; Esc runs nothing.
    EXPECT_EQ(run("<Enter>   <Enter><Dump blank>", with_path()), 3);
    EXPECT_EQ(restart(), "");
    EXPECT_EQ(run("<Enter>ls<Esc><Dump esc>", with_path()), 3);
    EXPECT_EQ(restart(), "");
}

TEST_F(ZnPrograms, AValueTypedForAParameterCodeIsNeverExpandedAgain) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ",
                                   {with(item(1, "Invoice", 'E', "/bin/echo"), "N=\xA8@(Invoice number)")})});
    // The operator types a text that holds A8h E: it stays as typed.
    EXPECT_EQ(run("<Enter><Dump prompt>12<Char 168>E(HOME)<Enter>", with_path()), 99);
    EXPECT_TRUE(contains(screen("prompt"), "Invoice number"));
    // A second expansion would put the value of HOME here. The literal is split after A8 because E
    // is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(run_tail(), "N=12\xA8" "E(HOME)");
}

TEST_F(ZnPrograms, AWItemWritesTheStationBatchFileAndEndsWith0) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ",
                                   {item(1, "Backup Data", 'W', "CD \\DATA;  COPY A:*.* \xA8@(Which disk)")})});
    run_options o = with_path();
    o.station = "ST1";
    EXPECT_EQ(run("<Enter>B:<Enter>", o), 0);
    const std::string dir = dos_form(data_dir());
    // The semicolon splits the item's text into two lines, and the blanks after it are dropped.
    // The drive gets its own line before CD, so substr(2) cuts the drive letter and colon off the
    // directory. STARTZN.BAT then brings the menu back on this item.
    const std::string expected = "Echo Off\r\nCD \\DATA\r\nCOPY A:*.* B:\r\nMODE CO80\r\nC:\r\nCD" + dir.substr(2) +
                                 "\r\nSTARTZN.BAT " + dir + "\\OFFICE.MEN -AE1 Backup\xA8" "Data\r\ncls\r\n";
    EXPECT_EQ(read_file(data_dir() + "/_ST1LOOP.BAT"), expected);
    // The note tells the loop that a batch file was written in this run and where, so that it can
    // tell ZN's own file from one merely lying there.
    EXPECT_TRUE(note().batch_written);
    EXPECT_EQ(note().batch_file, data_dir() + "/_ST1LOOP.BAT");
    struct stat st {};
    ASSERT_EQ(::stat((data_dir() + "/_ST1LOOP.BAT").c_str(), &st), 0);
    // No permission bit for group or others may be set, since anyone who could write the file
    // could change the commands the loop runs.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(ZnPrograms, EscInAnyPromptOfAWItemWritesNoBatchFile) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ",
                                   {item(1, "Two Steps", 'W', "echo \xA8@(First);echo \xA8@(Second)")})});
    run_options o = with_path();
    o.station = "ST1";
    // Esc in the first prompt, then in the last.
    EXPECT_EQ(run("<Enter><Esc><Dump first>", o), 3);
    EXPECT_FALSE(exists(data_dir() + "/_ST1LOOP.BAT"));
    // The first prompt is answered and only the second is left with Esc, so the file may not be
    // written until the last prompt has its answer.
    EXPECT_EQ(run("<Enter>one<Enter><Esc><Dump last>", o), 3);
    EXPECT_FALSE(exists(data_dir() + "/_ST1LOOP.BAT"));
    EXPECT_FALSE(note().batch_written);
}

TEST_F(ZnPrograms, ABatchFileOfAnotherStationOfTheSameNameIsNotOverwritten) {
    write_menu("OFFICE.MEN", {menu(1, 20, 5, 30, " Main ", {item(1, "Nightly", 'W', "echo night")})});
    // The file is there before ZN starts, so this run cannot have written it. ZN must refuse,
    // leave its text as it is and keep batch_written false.
    write_file(data_dir() + "/_ST1LOOP.BAT", "echo other station\r\n");
    run_options o = with_path();
    o.station = "ST1";
    EXPECT_EQ(run("<Enter><Dump refused><Enter>", o), 3);
    EXPECT_TRUE(contains(screen("refused"), "Batch File In Use By Another Station Of This Name"));
    EXPECT_EQ(read_file(data_dir() + "/_ST1LOOP.BAT"), "echo other station\r\n");
    EXPECT_FALSE(note().batch_written);
}

} // namespace
} // namespace zn_test
