// QK_PASW's data files as the build leaves them: the menu loads with an
// item for each command at the levels the program needs, and the utility
// programs' manual, with QK_PASW's chapters appended, loads and speaks of
// every command and message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/video.h"
#include "base/windows.h"
#include "menus/manual_file.h"
#include "menus/menu_engine.h"
#include "menus/menu_file.h"
#include "platform/dos_path.h"
#include "tests/support/process_helpers.h"

namespace {

using test_support::read_file;

// A screen in memory and the build tree's data folder as drive D:.
class OperatorsMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a QK_KEYS value that is already set in the environment.
        setenv("QK_KEYS", "/dev/null", 0);
        // Two bytes for each of the 80 by 25 cells, 4000 in all. The video state is given a
        // pointer into this vector, so it must not be resized during a test.
        screen.assign(80 * 25 * 2, 0);
        vid_setup_state(3, 80, 25, screen.data(), 0);
        win_setup_stack();
        dos_path_reset((std::string("C=/;D=") + QK_PASW_DATA).c_str());
    }
    void TearDown() override {
        // The windows are closed while the screen buffer still exists: gtest destroys the fixture
        // only after TearDown.
        win_close_all();
        dos_path_reset(nullptr);
    }
    std::vector<uint8_t> screen;
};

TEST_F(OperatorsMenu, HasACommandForEachCodeAndLevelNineButForThePassword) {
    mnu_context ctx;
    ctx.path = "D:\\QK_PASW.QMU";
    mnu_load(&ctx, 0, 0, 0);
    mnu_menu* bar = ctx.menus[1];
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->bar);
    std::set<int> codes;
    std::set<char> hot_letters;
    int quits = 0;
    mnu_item* item = bar->first;
    // The items form a ring with no null at its end, so the walk stops on coming back to the
    // first. Testing at the bottom lets that first item be visited, even when it is the only one.
    do {
        SCOPED_TRACE(item->text);
        // This has to stop the test, since the next line indexes the text at hot_position - 1 and
        // a 0 would reach before its start.
        ASSERT_GE(item->hot_position, 1);
        // Folding to upper case makes 'e' and 'E' clash as hot letters; the cast keeps toupper's
        // argument from being negative.
        const char hot = char(std::toupper(uint8_t(item->text[item->hot_position - 1])));
        EXPECT_TRUE(hot_letters.insert(hot).second) << "hot letter " << hot << " twice";
        if (item->type == 'Q') {
            ++quits;
            EXPECT_EQ(item->security, 0);
        } else {
            ASSERT_EQ(item->type, 'P');
            // A target that is not a number gives 0, which the comparison with 1 to 10 after the
            // loop rejects.
            const int code = std::atoi(item->target.c_str());
            codes.insert(code);
            // Code 10 is the one command open at level 0; the other nine need level 9.
            EXPECT_EQ(item->security, code == 10 ? 0 : 9);
        }
        EXPECT_NE(item->help_window, nullptr);
        item = item->next;
    } while (item != bar->first);
    EXPECT_EQ(codes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(quits, 1);
    mnu_free(&ctx);
}

TEST(OperatorsData, TheManualsChaptersLoadAndNameEveryCommandAndMessage) {
    const std::string bytes = read_file(std::string(QK_UTILITY_DATA) + "/QKMANUAL.MAN");
    man_file manual;
    std::string why;
    ASSERT_TRUE(man_parse(std::vector<uint8_t>(bytes.begin(), bytes.end()), &manual, &why)) << why;
    EXPECT_GE(manual.chapters, 1);
    std::string text;
    for (int page = 1; page <= manual.pages; ++page) {
        // The newline keeps neighbouring strings apart, so a phrase looked for below has to lie
        // whole within one string of the manual.
        for (const man_string& s : man_page_strings(manual, page)) text += man_string_text(manual, s) + "\n";
    }
    for (const char* word : {"Next", "Prev", "First", "Last", "Find", "Edit", "Add", "Delete", "Rebuild", "Password",
                             "Alt-X", "Alt-V", "Confirm Deletion of This Record [Y/Esc]",
                             "No fields may be edited due to Security or Skip conditions",
                             "Bad Index File, Cannot Delete Record", "Index File mismatch, Press any Key",
                             "You must enter an Operator Name", "Please enter a Security Access Level from 1 to 9",
                             "The Operator File Is In Use On Another Station"}) {
        EXPECT_NE(text.find(word), std::string::npos) << "the manual does not name: " << word;
    }
    // The fragment has no title of its own: the manual's source gives it.
    const std::string fragment = read_file(std::string(QK_SOURCE_DIR) + "/apps/operators/data/QKMANUAL-QK_PASW.src");
    EXPECT_EQ(fragment.find("\n.title"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, which covers a first
    // line that has no newline before it for the check above to find.
    EXPECT_EQ(fragment.rfind(".title", 0), std::string::npos);
}

}  // namespace
