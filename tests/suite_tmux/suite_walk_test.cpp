// The suite as `make run` starts it (apps/menu/data/run-sample.sh: the
// outer loop and ZN on the sample practice), walked once in a real terminal
// under tmux as a person would use it: CHIEF logs on with the sample master
// password; KINREC adds a family member; a report goes to the screen and
// one to the printer LPT1, a file; KINFIX mends the family-member files;
// QK_PASW lists the sample operators and changes RECEPT's password;
// QKATTR changes the field colour, which KINREC then shows; the menu comes
// back on its item after each; RECEPT logs on with the new password and
// finds the items of level 1; quitting gives the shell its screen and
// colours back. The panes are
// captured along the way (pane-*.txt and pane-*.e in the test directory,
// kept when the test fails).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/process_helpers.h"
#include "tests/support/sample_run.h"
#include "tests/support/terminal_pane.h"

namespace {

using namespace test_support;

// The SGR codes ("fg;bg") a display attribute shows in: the colour
// numbers of the attribute's nibbles in the terminal's order, bright
// foregrounds as 90 to 97.
std::string sgr_of(int attribute) {
    static const int terminal_order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int fg = attribute & 15, bg = (attribute >> 4) & 7;
    return std::to_string((fg < 8 ? 30 : 90) + terminal_order[fg & 7]) + ";" +
           std::to_string(40 + terminal_order[bg]);
}

// The colours ("fg;bg") of the first cell of the first place where a line
// of a pane captured with its colours shows the text ("" when none does).
// The colours set on one line hold on the next ones until changed.
std::string colours_at(const std::string& pane, const std::string& text) {
    std::string fg = "39", bg = "49";
    for (const std::string& line : lines_of(pane)) {
        std::string shown;
        std::vector<std::string> cells;  // the colours of each byte of shown
        for (size_t i = 0; i < line.size();) {
            if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
                const size_t end = line.find('m', i);
                if (end == std::string::npos) break;
                std::vector<int> codes;
                std::string params = line.substr(i + 2, end - i - 2);
                if (params.empty()) params = "0";
                for (size_t at = 0; at <= params.size();) {
                    size_t semi = params.find(';', at);
                    if (semi == std::string::npos) semi = params.size();
                    codes.push_back(std::atoi(params.substr(at, semi - at).c_str()));
                    at = semi + 1;
                }
                for (size_t c = 0; c < codes.size(); ++c) {
                    const int code = codes[c];
                    if (code == 0) fg = "39", bg = "49";
                    else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97) || code == 39) fg = std::to_string(code);
                    else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107) || code == 49) bg = std::to_string(code);
                    else if ((code == 38 || code == 48) && c + 2 < codes.size()) {
                        (code == 38 ? fg : bg) = std::to_string(code) + ":" + std::to_string(codes[c + 2]);
                        c += 2;
                    }
                }
                i = end + 1;
                continue;
            }
            shown += line[i];
            cells.push_back(fg + ";" + bg);
            ++i;
        }
        const size_t at = shown.find(text);
        if (at != std::string::npos) return cells[at];
    }
    return "";
}

class SuiteWalk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(place_.make("qk_suite_walk", ZN_PROGRAM));
        dir_ = place_.dir;
        pane_ = std::make_unique<terminal_pane>(dir_);
    }
    void TearDown() override {
        pane_.reset();
        if (!HasFailure()) place_.remove();
    }
    // The pane now, kept as pane-NAME.txt and pane-NAME.e.
    std::string shot(const std::string& name) {
        const std::string text = pane_->capture();
        write_file(dir_ + "/pane-" + name + ".txt", text);
        const std::string colours = pane_->capture_colours();
        write_file(dir_ + "/pane-" + name + ".e", colours);
        return colours;
    }
    // Waits for the text; the pane goes with a failure.
    ::testing::AssertionResult shows(const std::string& text, int seconds = 20) {
        if (pane_->until(text, seconds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "waited for \"" << text << "\" on\n"
                                             << pane_->capture() << pane_->stderr_text();
    }
    // Waits for the menu to be back, with its item highlighted (the text
    // after the item's first letter, which is its hot letter).
    ::testing::AssertionResult back_on(const std::string& item) {
        auto back = shows("Main Menu");
        if (!back) return back;
        const std::string after_hot = item.substr(1);
        const bool on = wait_until([&] { return colours_at(pane_->capture_colours(), after_hot) == sgr_of(0x70); },
                                   400, std::chrono::milliseconds(25));
        if (on) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the menu is not on \"" << item << "\":\n" << shot("not-on-item");
    }
    sample_run_dir place_;
    std::string dir_;
    std::unique_ptr<terminal_pane> pane_;
};

TEST_F(SuiteWalk, EveryKindOfProgramFromTheMenuAndTheTerminalRestoredAtTheEnd) {
    terminal_pane& pane = *pane_;
    // The shell shows a line in a colour of its own, then waits for the
    // test before it starts the suite as `make run` does.
    const std::string command =
        "unset QK_KEYS QK_SCREEN QK_NOW QK_LPT1 QK_LPT2 ZNSTN ESPATH QK_DRIVES QKPATH\n"
        "printf '\\033[35mThe shell before the suite\\033[0m\\n'\n"
        "while [ ! -e '" + dir_ + "/go' ]; do sleep 0.05; done\n" +
        place_.command(QK_SOURCE_DIR, QK_BINARY_DIR);
    ASSERT_TRUE(pane.start("qk_suite_walk", command));
    ASSERT_TRUE(shows("The shell before the suite"));
    const std::string shell_before = shot("shell-before");
    write_file(dir_ + "/go", "go");

    // The site menu in its box, in the menu file's colours; nobody is
    // logged on, so the level-9 items are dim.
    ASSERT_TRUE(shows("Main Menu", 60));
    std::string menu = shot("menu");
    for (const char* box : {"╔", "═", "╗", "║", "╚", "╝", "░"}) EXPECT_NE(menu.find(box), std::string::npos) << box;
    EXPECT_EQ(pane.pane_modes().substr(0, 1), "1") << "on the alternate screen";
    EXPECT_EQ(colours_at(menu, "Main Menu"), sgr_of(0x1E)) << "the title in the border colour";
    EXPECT_EQ(colours_at(menu, "end Damaged Files"), sgr_of(0x17)) << "above level 0";

    // CHIEF with the sample master password: level 9, every item open.
    pane.keys("M-l");
    ASSERT_TRUE(shows("Security Logon (Esc-Abort)"));
    pane.type("CHIEF");
    pane.keys("Enter");
    ASSERT_TRUE(shows("Password :"));
    pane.type("CHANGEME");
    pane.keys("Enter");
    ASSERT_TRUE(pane.gone("Security Logon (Esc-Abort)")) << pane.capture();
    EXPECT_TRUE(wait_until([&] { return colours_at(pane.capture_colours(), "end Damaged Files") == sgr_of(0x1F); },
                           400, std::chrono::milliseconds(25)))
        << shot("logged-on");

    // Family Members: KINREC on the sample, its current record in the
    // field colour of the attribute file (none yet: 0x70); a member added,
    // then quit, back on the item.
    pane.keys("Home Enter");
    ASSERT_TRUE(shows("First Name            Birth Date"));
    ASSERT_TRUE(shows("Daniel                08/17/05"));
    EXPECT_EQ(colours_at(shot("kinrec"), "Daniel"), sgr_of(0x70));
    pane.keys("A");
    ASSERT_TRUE(shows("Esc - Abort, F10 - Accept, F1 - Help"));
    pane.keys("ann Enter 010290 F10");
    ASSERT_TRUE(shows("Ann                   01/02/90"));
    pane.keys("M-x");
    ASSERT_TRUE(shows("Quit Database (Y/N)?"));
    pane.keys("Enter");
    ASSERT_TRUE(back_on("Family Members"));

    // A report on the screen: Providers and Balances (Alt-R, P), a page at
    // a time; the key code jumped from the main menu, so the menu comes
    // back where the jump was made.
    pane.keys("M-r P");
    ASSERT_TRUE(shows("Providers And Balances Due"));
    pane.keys("F10");
    ASSERT_TRUE(shows("List of providers and balances yet due:"));
    ASSERT_TRUE(shows("Press Any Key to Continue"));
    shot("report-screen");
    // A key for each page, and one for "No More Data".
    for (int key = 0; key < 12; ++key) {
        std::string now;
        wait_until([&] { now = pane.capture(); return now.find("Main Menu") != std::string::npos ||
                                                      now.find("Press Any Key to Continue") != std::string::npos ||
                                                      now.find("No More Data") != std::string::npos; },
                   800, std::chrono::milliseconds(25));
        if (now.find("Main Menu") != std::string::npos) break;
        if (now.find("No More Data") != std::string::npos) shot("report-screen-end");
        pane.keys("Enter");
        // The key taken: the pane changes before the next look.
        wait_until([&] { return pane.capture() != now; }, 800, std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(back_on("Family Members"));

    // A report to the printer LPT1, which the sample run maps to a file in
    // the data directory: Overpaid Accounts (Alt-R, O).
    pane.keys("M-r O");
    ASSERT_TRUE(shows("Accounts Overpaid To You"));
    pane.keys("Enter");
    pane.type("LPT1");
    ASSERT_TRUE(shows("Print to       : LPT1"));
    pane.keys("F10");
    ASSERT_TRUE(shows("The printer is online and ready - Continue (Y/N)?"));
    pane.keys("Enter");
    ASSERT_TRUE(shows("No More Data - Press any key to continue"));
    pane.keys("Enter");
    ASSERT_TRUE(back_on("Family Members"));
    const std::string printed = read_file(dir_ + "/data/LPT1.PRN");
    EXPECT_NE(printed.find("AMOUNT OVERPAID TO PROVIDOR AND DUE YOU:"), std::string::npos) << printed;
    struct stat st {};
    ASSERT_EQ(::stat((dir_ + "/data/LPT1.PRN").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the printed file is the user's own";

    // A recovery program: Mend Damaged Files, Family Member Files (KINFIX)
    // copies the nine members, Ann with them.
    pane.keys("Down Down Enter");
    ASSERT_TRUE(shows("Family Member Files"));
    pane.keys("F");
    ASSERT_TRUE(shows("Press Esc to Abort or F10 to Continue."));
    pane.keys("F10");
    ASSERT_TRUE(shows("Process Completed - Press Any Key to Continue"));
    EXPECT_NE(shot("recovery").find("Copied 9,"), std::string::npos);
    pane.keys("Enter");
    ASSERT_TRUE(back_on("Family Member Files"));
    pane.keys("Escape");
    ASSERT_TRUE(pane.gone("Family Member Files")) << pane.capture();

    // QK_PASW (Alt-U, then 1) on the sample operators, first to last;
    // Alt-U is ZN's own key, so the menu comes back on the item it was on.
    pane.keys("M-u");
    ASSERT_TRUE(shows("1-Update Password Database, 2-Update Master"));
    pane.keys("1 Enter");
    ASSERT_TRUE(shows("Password Operator Database"));
    ASSERT_TRUE(shows("OPERATOR BOOKS     SECURITY LEVEL 5"));
    pane.keys("N");
    ASSERT_TRUE(shows("OPERATOR MANAGER   SECURITY LEVEL 9"));
    pane.keys("N");
    ASSERT_TRUE(shows("OPERATOR RECEPT    SECURITY LEVEL 1"));
    // RECEPT's password changed (Password: S, the new one twice).
    pane.keys("S");
    ASSERT_TRUE(shows("Change Password (Esc-Abort)"));
    pane.type("FRONTDSK");
    pane.keys("Enter");
    ASSERT_TRUE(shows("Verify   :"));
    pane.type("FRONTDSK");
    pane.keys("Enter");
    ASSERT_TRUE(pane.gone("Change Password (Esc-Abort)")) << pane.capture();
    pane.keys("M-x");
    ASSERT_TRUE(shows("Quit Database (Y/N)?"));
    pane.keys("Enter");
    ASSERT_TRUE(back_on("Mend Damaged Files"));

    // QKATTR (Display Colours): the field colour one step on, 0x70 to
    // 0x71, shown in its sample and saved to the site's QKATTR.SET.
    pane.keys("Down Down Enter");
    ASSERT_TRUE(shows("Display Attributes"));
    ASSERT_TRUE(shows("This is a test"));
    EXPECT_EQ(colours_at(shot("colours"), "This is a test"), sgr_of(0x70));
    pane.keys("Enter");
    ASSERT_TRUE(shows("Color Palette"));
    pane.keys("Right Enter");
    ASSERT_TRUE(pane.gone("Color Palette")) << pane.capture();
    EXPECT_EQ(colours_at(shot("colours-changed"), "This is a test"), sgr_of(0x71));
    pane.keys("M-x");
    ASSERT_TRUE(shows("Quit Program [Y/N]"));
    pane.keys("Enter");
    ASSERT_TRUE(shows("Save Changes ? : QKATTR.SET"));
    pane.keys("Enter");
    ASSERT_TRUE(back_on("Display Colours"));
    EXPECT_NE(read_file(dir_ + "/data/QKATTR.SET").find("AV=113"), std::string::npos);

    // KINREC again: its current record, Ann now, in the new field colour.
    pane.keys("Home Enter");
    ASSERT_TRUE(shows("Ann                   01/02/90"));
    EXPECT_TRUE(wait_until([&] { return colours_at(pane.capture_colours(), "Ann ") == sgr_of(0x71); }, 400,
                           std::chrono::milliseconds(25)))
        << shot("kinrec-coloured");
    pane.keys("M-x");
    ASSERT_TRUE(shows("Quit Database (Y/N)?"));
    pane.keys("Enter");
    ASSERT_TRUE(back_on("Family Members"));

    // RECEPT logs on with the new password: level 1, so the level-9 items
    // are dim and Display Colours is open.
    pane.keys("M-l");
    ASSERT_TRUE(shows("Security Logon (Esc-Abort)"));
    pane.type("RECEPT");
    pane.keys("Enter");
    ASSERT_TRUE(shows("Password :"));
    pane.type("frontdsk");
    pane.keys("Enter");
    ASSERT_TRUE(pane.gone("Security Logon (Esc-Abort)")) << pane.capture();
    EXPECT_TRUE(wait_until([&] { return colours_at(pane.capture_colours(), "end Damaged Files") == sgr_of(0x17); },
                           400, std::chrono::milliseconds(25)))
        << shot("recept");
    menu = shot("recept");
    EXPECT_EQ(colours_at(menu, "perator Passwords"), sgr_of(0x17));
    EXPECT_EQ(colours_at(menu, "isplay Colours"), sgr_of(0x1F));
    EXPECT_EQ(colours_at(menu, "eports"), sgr_of(0x1F));

    // Quit: the suite ends whole and the shell's screen, colours and modes
    // are as they were.
    pane.keys("Escape");
    ASSERT_TRUE(shows("Quit Program [Y/N]"));
    pane.keys("Enter");
    ASSERT_TRUE(pane.ended(30)) << pane.capture();
    EXPECT_EQ(pane.rc(), "0\n") << pane.stderr_text();
    EXPECT_EQ(pane.stderr_text(), "");
    EXPECT_EQ(pane.modes("after"), pane.modes("before"));
    EXPECT_EQ(shot("shell-after"), shell_before);
    EXPECT_EQ(colours_at(shell_before, "The shell before the suite"), "35;49");
    EXPECT_EQ(pane.pane_modes(), "0 1 0\n") << "the shell's screen, the cursor shown, no mouse reports";
}

}  // namespace
