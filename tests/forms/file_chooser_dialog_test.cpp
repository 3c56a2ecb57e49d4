/*
 * Runs the whole file chooser on a scratch drive with scripted keys and checks the path it
 * returns, the directory it reports through fch_data_path_hook and the screens it drew. The
 * fixture builds the directory tree, swaps the hook for a recorder and puts the library's own back
 * at the end. choose() queues the keys, makes the call and checks that the script was used up and
 * the window closed. The screens of one test gather in shots, so those of a second call follow
 * those of the first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "screen_shots_fixture.h"
#include "forms/file_chooser.h"
#include "forms/startup.h"
#include "platform/dos_memory.h"
#include "platform/dos_path.h"
#include "tests/platform/dos_test_dir.h"

namespace {

// At namespace scope because the hook is a plain function pointer and the recorder has no fixture
// to write to. It outlives a test, so SetUp clears it.
std::string chosen_data_path;
void record_data_path(const char* directory) { chosen_data_path = directory; }

// The chooser on a scratch drive D: (and E:, a directory of its own).
class FileChooserDialog : public ShotScreen {
protected:
    void SetUp() override {
        ShotScreen::SetUp();
        root = drive.path();
        ASSERT_FALSE(root.empty());
        // E: lies inside the tree of D:, so EDRIVE is also a directory of D:\.
        std::filesystem::create_directories(root + "/EDRIVE");
        ASSERT_TRUE(drive.enter("E=" + root + "/EDRIVE"));
        for (const char* f : {"DATA/B.DAT", "DATA/A.DAT", "DATA/D.DAT", "DATA/E.DAT", "DATA/F.DAT",
                              "DATA/NOTE.TXT", "DATA/SUB1/X.DAT", "DATA/SUB2/Y.DAT", "ROOT.DAT",
                              "EDRIVE/IN_E.DAT"}) {
            touch(f);
        }
        std::filesystem::create_directories(root + "/EMPTY");
        chosen_data_path.clear();
        // Kept for TearDown, and for AChoiceBecomesTheDataPath, which needs the library's own
        // hook.
        library_hook = fch_data_path_hook;
        fch_data_path_hook = record_data_path;
    }
    void TearDown() override {
        fch_data_path_hook = library_hook;
        drive.leave();
        ShotScreen::TearDown();
    }
    // The parent directories are made first, since opening a stream creates the file only.
    void touch(const std::string& rel) {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel) << "";
    }
    // Keys already in pending() are read before the script. An excluded value with 16 in it leaves
    // out the directories and the parent; a window_colour of 0 keeps the usual colours.
    std::string choose(const char* mask, const std::string& script, uint8_t excluded = 14,
                       uint8_t window_colour = 0) {
        keys(script);
        // Filled beforehand, so that a result of "" proves the chooser cleared the buffer itself.
        char result[81] = "untouched";
        fch_choose_file(result, sizeof result, mask, 177, excluded, window_colour, 0);
        EXPECT_TRUE(pending().empty()) << script;
        pending().clear();
        EXPECT_EQ(win_top, nullptr) << "the chooser is closed";
        return result;
    }
    void (*library_hook)(const char*) = nullptr;
    test_support::scratch_drive drive{"qk-fch"};
    std::string root;
};

TEST_F(FileChooserDialog, GridOfFilesThenDirectories) {
    // One key gives one screen: the shot is taken while the chooser waits for it.
    EXPECT_EQ(choose("D:\\DATA\\*.DAT", "<Esc>"), "");
    EXPECT_EQ(chosen_data_path, "");
    // The window: buffer from column 9, row 5; cells at 10, 25, 40, 55.
    ASSERT_EQ(shots.size(), 1u);
    const std::string row1 = shot_line(0, 5);
    EXPECT_EQ(row1.substr(9), "A.DAT          B.DAT          D.DAT          E.DAT         \xB3");
    EXPECT_EQ(shot_line(0, 6).substr(9, 14), "F.DAT         ");
    // Four cells of 14 and three gaps of one make the 59 columns inside the frame.
    EXPECT_EQ(shot_line(0, 7).substr(9, 59), std::string(59, ' '));
    EXPECT_EQ(shot_line(0, 8).substr(9, 45), "SUB1\\          SUB2\\          [PARENT DIR]   ");
    EXPECT_NE(shot_line(0, 4).find("*.DAT"), std::string::npos) << "the patterns as title";
    EXPECT_NE(shot_line(0, 18).find("D:\\DATA\\"), std::string::npos);
    EXPECT_NE(shot_line(0, 19).find("To Change Drives - <Ctrl>+<Drive Letter>, F1 - Help"),
              std::string::npos);
    // The highlight on the first cell, in the chooser attribute, while the
    // chooser waits for the key.
    EXPECT_EQ(shots[0][size_t(((5 - 1) * 80 + 9) * 2 + 1)], cfg_attributes.chooser);
    // Column 24, the gap after the first cell (columns 10 to 23), is outside the highlight.
    EXPECT_EQ(shots[0][size_t(((5 - 1) * 80 + 9 + 14) * 2 + 1)], 31);
}

TEST_F(FileChooserDialog, WalksTheGridAndTheDirectories) {
    // Enter on a directory lists it with the same patterns, and Enter on a file ends the call,
    // hence the paired Enters. In the second case Right goes to B.DAT (entry 1), Down passes the
    // blank entries 5 and 9 to SUB2 (13), Left goes to SUB1 (12); the first Enter opens it and the
    // second takes X.DAT. The data path has no trailing backslash, even for the root: "D:".
    struct walk_case {
        const char* what;
        const char* mask;
        const char* keys;
        const char* result;
        const char* data_path;
    } cases[] = {
        {"the first file", "D:\\DATA\\*.DAT", "<Enter>", "D:\\DATA\\A.DAT", "D:\\DATA"},
        // Down from B.DAT passes the blank cells on to SUB2.
        {"right, down, left", "D:\\DATA\\*.DAT", "<Right><Down><Left><Enter><Enter>",
         "D:\\DATA\\SUB1\\X.DAT", "D:\\DATA\\SUB1"},
        {"down past the blank row", "D:\\DATA\\*.DAT", "<Down><Down><Enter><Enter>",
         "D:\\DATA\\SUB1\\X.DAT", "D:\\DATA\\SUB1"},
        {"into a subdirectory", "D:\\DATA\\*.DAT", "<Down><Down><Right><Enter><Enter>",
         "D:\\DATA\\SUB2\\Y.DAT", "D:\\DATA\\SUB2"},
        {"the parent of a directory", "D:\\DATA\\*.DAT", "<End><Enter><Enter>", "D:\\ROOT.DAT",
         "D:"},
        {"up from a subdirectory and back", "D:\\DATA\\SUB1\\*.DAT",
         "<End><Enter><Home><Right><Enter>", "D:\\DATA\\B.DAT", "D:\\DATA"},
        {"prefix search", "D:\\DATA\\*.*", "NO<Enter>", "D:\\DATA\\NOTE.TXT", "D:\\DATA"},
        {"lower case typed", "D:\\DATA\\*.*", "e<Enter>", "D:\\DATA\\E.DAT", "D:\\DATA"},
        // EX passes E.DAT on to F.DAT; E alone comes back to E.DAT.
        {"backspace shortens the prefix", "D:\\DATA\\*.*", "EX<BkSp><Enter>",
         "D:\\DATA\\E.DAT", "D:\\DATA"},
        {"a prefix no entry begins with", "D:\\DATA\\*.*", "EX<Enter>", "D:\\DATA\\F.DAT",
         "D:\\DATA"},
        {"an arrow empties the prefix", "D:\\DATA\\*.*", "B<Left>F<Enter>", "D:\\DATA\\F.DAT",
         "D:\\DATA"},
        {"several patterns", "D:\\DATA\\*.TXT,A*.*", "<Right><Enter>", "D:\\DATA\\NOTE.TXT",
         "D:\\DATA"},
        {"no directory part: the current one", "*.DAT", "<Enter>", "D:\\ROOT.DAT", "D:"},
        {"a directory that does not exist", "D:\\NONE\\*.DAT", "<Enter>", "D:\\ROOT.DAT", "D:"},
        {"Esc", "D:\\DATA\\*.DAT", "<Down><Esc>", "", ""},
    };
    for (const walk_case& c : cases) {
        // Without this the Esc case, which reports nothing, would still see the path of the case
        // before.
        chosen_data_path.clear();
        EXPECT_EQ(choose(c.mask, c.keys), c.result) << c.what;
        EXPECT_EQ(chosen_data_path, c.data_path) << c.what;
    }
}

TEST_F(FileChooserDialog, AnEmptyListingIgnoresMovesAndEnter) {
    // 16 takes the parent away too, so no cell is left to move to or choose, and only Esc ends the
    // call.
    EXPECT_EQ(choose("D:\\EMPTY\\*.*", "<Down><Right><Left><Up><End><Home><PgDn><Enter>x<Esc>",
                     16 | 14),
              "");
    EXPECT_EQ(chosen_data_path, "");
    // With directories offered only the parent is there.
    EXPECT_EQ(choose("D:\\EMPTY\\*.*", "<Down><End><Enter><Enter>"), "D:\\ROOT.DAT");
}

TEST_F(FileChooserDialog, TheTypedPrefixShowsOnTheBorderAndHoldsFifteen) {
    choose("D:\\DATA\\*.*", "ABCDEFGHIJKLMNOPQ<Esc>");
    // The bottom border is row 20; the prefix from column 10.
    const std::string last = shot_line(shots.size() - 1, 20);
    // Of the 17 letters typed, A to O are kept; P and Q leave the border after them as it was.
    EXPECT_EQ(last.substr(9, 16), "ABCDEFGHIJKLMNO\xC4");
    // Shot 2 was taken before the third key, so it shows the two letters typed by then.
    EXPECT_EQ(shot_line(2, 20).substr(9, 3), "AB\xC4");
}

TEST_F(FileChooserDialog, CtrlAndADriveLetterListsThatDrive) {
    // Ctrl+E: drive E's current directory; Ctrl+Q: no such drive, the DOS
    // error is shown (its key read) and the listing stays.
    ctrl_reads = {0, 1};
    // The alert box stands while its key is waited for.
    kbd_poll_hook = [] () -> int {
        // The lambda captures nothing, so it finds the fixture through current_shots(). The limit
        // of 100 keeps repeated polling from piling up screens.
        ShotScreen* self = current_shots();
        if (self->shots.size() < 100) self->shots.push_back(self->screen);
        return pending().empty() ? 0 : 1;
    };
    // Pushed directly, as keys() has no names for control letters. choose() appends its script
    // behind them: x answers the error box and Enter picks the file on E:.
    pending().push_back({5, false});   // Ctrl+E
    pending().push_back({17, false});  // Ctrl+Q
    EXPECT_EQ(choose("D:\\DATA\\*.DAT", "x<Enter>"), "E:\\IN_E.DAT");
    bool shown = false;
    // Searches each row of each screen, so the test does not depend on when or where the box
    // appears.
    for (size_t k = 0; k < shots.size(); ++k) {
        for (int r = 1; r <= 25; ++r) shown |= shot_line(k, r).find("DOS Error No.15 - INVALID DRIVE NUMBER") != std::string::npos;
    }
    EXPECT_TRUE(shown);
    // Drives count from A as 0, so 3 is D, although the file came from E:.
    EXPECT_EQ(dos_current_drive(), 3) << "the current drive is kept";
}

TEST_F(FileChooserDialog, AWindowColourHoldsForOneCall) {
    choose("D:\\DATA\\*.DAT", "<Esc>", 14, 0x4F);
    // Column 31 of row 6 is a blank cell of the grid, away from the highlight, so it shows the
    // window's own colour.
    EXPECT_EQ(shots[0][size_t(((6 - 1) * 80 + 30) * 2 + 1)], 0x4F);
    // The colour given for the call must not stay behind in the shared box settings.
    EXPECT_EQ(fch_box_fill, 31);
    EXPECT_EQ(fch_box_border, 30);
    choose("D:\\DATA\\*.DAT", "<Esc>");
    EXPECT_EQ(shots[1][size_t(((6 - 1) * 80 + 30) * 2 + 1)], 31);
}

TEST_F(FileChooserDialog, F1ShowsTheHelpWindowUntilAKey) {
    // x only closes the help. The result is B.DAT, one step right of A.DAT, so x did not start a
    // prefix search.
    EXPECT_EQ(choose("D:\\DATA\\*.DAT", "<F1>x<Right><Enter>"), "D:\\DATA\\B.DAT");
    bool help = false;
    // Shot 1 was taken while the second key was awaited, with the help window up.
    for (int r = 1; r <= 25; ++r) help |= shot_line(1, r).find("Directory of Files") != std::string::npos;
    EXPECT_TRUE(help);
}

TEST_F(FileChooserDialog, AChoiceBecomesTheDataPath) {
    // The recorder would leave cfg_data_path alone, so the library's own hook goes back in for
    // this test.
    fch_data_path_hook = library_hook;
    std::snprintf(cfg_data_path, sizeof cfg_data_path, "%s", "D:\\");
    EXPECT_EQ(choose("D:\\DATA\\SUB1\\*.DAT", "<Enter>"), "D:\\DATA\\SUB1\\X.DAT");
    EXPECT_STREQ(cfg_data_path, "D:\\DATA\\SUB1");
    EXPECT_EQ(choose("D:\\DATA\\*.DAT", "<Esc>"), "");
    EXPECT_STREQ(cfg_data_path, "D:\\DATA\\SUB1") << "Esc leaves it";
}

TEST_F(FileChooserDialog, WithoutMemoryNothingOpens) {
    // Leaves 2000 above what is in use now, too little for the chooser. The script is empty, so a
    // key read would fail the test as well.
    dos_memory_set_budget(dos_memory_in_use() + 2000);
    EXPECT_EQ(choose("D:\\DATA\\*.DAT", ""), "");
    dos_memory_set_budget(0);
    EXPECT_TRUE(shots.empty()) << "no key was waited for";
}

}  // namespace
