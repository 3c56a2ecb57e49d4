/*
 * Checks the utility runtime's help notice, prompt, message and alert boxes by what stands on the
 * screen while they wait. The fixture's keyboard hooks store all 25 rows whenever a box polls for
 * or reads a key, then serve the next scripted key, so keys must be queued before the box is
 * called. Tests then look in shots, since a box is closed by the time its call returns. The number
 * of shots also tells whether a box waited at all.
 */
#include "utilrt/forms/message_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_memory.h"
#include "tests/forms/edit_screen_fixture.h"
#include "utilrt/base/heap.h"
#include "utilrt/base/helpers.h"
#include "utilrt/forms/profile.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/forms/rules.h"

namespace {

using forms_profile = profile_guard<ut::forms_rules_install>;

// Snapshots of the screen, taken whenever a box asks for a key.
class UtilityBoxes : public EditScreen {
protected:
    forms_profile profile;

    void SetUp() override {
        EditScreen::SetUp();
        // Set before the hooks are installed: they are plain functions and reach the running test
        // only through this pointer.
        current = this;
        shots.clear();
        // Poll and read each take a snapshot. A box that polls once and then reads leaves two, one
        // that goes straight to the read leaves one, and the counts in the tests depend on this.
        kbd_poll_hook = []() -> int {
            current->shots.push_back(current->rows());
            return pending().empty() ? 0 : 1;
        };
        kbd_read_hook = []() -> uint8_t {
            current->shots.push_back(current->rows());
            return scripted_key();
        };
        man_state = 0;
        manual_calls = 0;
        man_view_hook = [] { ++manual_calls; };
    }
    void TearDown() override {
        // The manual hook is set by this class, so it is cleared here before the base class tears
        // down the rest.
        man_view_hook = nullptr;
        EditScreen::TearDown();
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> r;
        // Screen rows count from 1 but the vector from 0: shot[11] is row 12. Offsets inside a row
        // are likewise one less than the column.
        for (int i = 1; i <= 25; ++i) r.push_back(line(i));
        return r;
    }

public:
    static UtilityBoxes* current;
    static int manual_calls;
    std::vector<std::vector<std::string>> shots;
};
UtilityBoxes* UtilityBoxes::current = nullptr;
int UtilityBoxes::manual_calls = 0;

constexpr const char* MANUAL_MARK = "\335F1-Online Manual\336";
const uint8_t SINGLE[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};

TEST_F(UtilityBoxes, NoticeHasTheDoubleQuotedWordingInAFixedWindow) {
    man_state = 1;
    keys("x");
    ut::hlp_context_help(nullptr);
    ASSERT_EQ(shots.size(), 1u);
    const std::vector<std::string>& shot = shots[0];
    // The view from column 10, 61 columns wide, between its two side borders;
    // the text from the view's second column.
    EXPECT_EQ(shot[11].find(ut::UT_NO_HELP_TEXT), size_t(ut::UT_NO_HELP_COLUMN));
    // With the view at column 10 and 61 wide, the left border is in column 9, offset 8, and the
    // right one in column 71, offset 70.
    EXPECT_EQ(uint8_t(shot[11][ut::UT_NO_HELP_COLUMN - 2]), 0xB3);
    EXPECT_EQ(uint8_t(shot[11][ut::UT_NO_HELP_COLUMN - 1 + ut::UT_NO_HELP_WIDTH]), 0xB3);
    // Row 13 is the bottom border, and the mark begins under the first column of the view.
    EXPECT_EQ(shot[12].find(MANUAL_MARK), size_t(ut::UT_NO_HELP_COLUMN - 1));
    EXPECT_EQ(win_top, nullptr);
    // The main library's notice under its own rules keeps its wording.
    profile.use(ut::rt_profile::main);
    shots.clear();
    keys("x");
    ::hlp_context_help(nullptr);
    EXPECT_NE(shots[0][11].find("No 'Context Sensitive Help'"), std::string::npos);
}

// The widths 20 and 21 stand on both sides of the limit. The view covers rows 5 and 6, so the mark
// is looked for in row 7, the bottom border.
TEST_F(UtilityBoxes, ManualMarkOnlyOnHelpWindowsWiderThan20) {
    man_state = 1;
    struct Case {
        uint8_t width;
        bool mark;
    } cases[] = {{20, false}, {21, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(win_open(7, 10, 5, c.width, 2, 0x1F, 0x1F, 0, SINGLE, 1, ""));
        // win_open leaves the new window on top; the pointer is kept because both the help call
        // and win_close need it.
        win_record* help = win_top;
        shots.clear();
        keys("x");
        ut::hlp_context_help(help);
        EXPECT_EQ(shots[0][6].find(MANUAL_MARK) != std::string::npos, c.mark) << int(c.width);
        win_close(&help);
    }
}

TEST_F(UtilityBoxes, ShiftF1ShowsFreeMemoryAndReadsAnotherKey) {
    ASSERT_TRUE(win_open(7, 10, 5, 40, 3, 0x1F, 0x1F, 0, SINGLE, 1, ""));
    win_record* help = win_top;
    pending().push_back({KEY_SHIFT_F1, true});
    // keys() adds to the queue, so the order is Shift+F1, F1, x: one shot before each, with the
    // figure first visible in shots[1].
    keys("<F1>x");
    ut::hlp_context_help(help);
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(manual_calls, 1) << "F1 after Shift+F1 still calls the manual";
    ASSERT_EQ(shots.size(), 3u);
    // Free memory is measured after the help has returned, so the comparison holds only while that
    // amount equals the one shown during the help.
    const std::string figure = ut::str_format_long(int32_t(ut::heap_free_bytes()), 6).str();
    // On the line above the view, from the view's first column.
    EXPECT_EQ(shots[1][3].substr(9, figure.size()), figure);
    EXPECT_EQ(shots[0][3].find(figure), std::string::npos);
    win_close(&help);
}

TEST_F(UtilityBoxes, PromptTakesLongTextsAndCountedChecks) {
    static std::vector<std::string> checked;
    checked.clear();
    auto accept_second = [](const ut::pstr& text) -> int {
        checked.push_back(text.str());
        return checked.size() > 1 ? 1 : 0;
    };
    const std::string title(90, 'T');
    const std::string error = "Wrong " + std::string(84, 'e');
    // After ab the cursor is on place 3, Tab takes it to 9 and Z goes there, with place 10 left
    // blank. The first Enter is refused, x answers the alert, and the second Enter submits the
    // same text again, which is accepted.
    keys("ab<Tab>Z<Enter>x<Enter>");
    ut::pstr result;
    ut::msg_prompt_value(&result, 'C', ut::pstr(title), "", "10X", ut::pstr(error), accept_second, nullptr);
    EXPECT_EQ(result.str(), "ab      Z ") << "Tab moves six places inside the prompt's field";
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[0], "ab      Z ");
    // The prompt text is the title cut to 70.
    bool seen = false;
    // The blank before and the colon after bound the run, so the match needs exactly 70 of the 90
    // letters.
    for (const auto& shot : shots)
        for (const std::string& row : shot)
            if (row.find(" " + std::string(70, 'T') + " : ") != std::string::npos) seen = true;
    EXPECT_TRUE(seen);
    // The refusal's alert shows the error text (at most 80 characters, in 78 columns).
    bool alerted = false;
    for (const auto& shot : shots)
        for (const std::string& row : shot)
            if (row.find("Wrong eee") != std::string::npos) alerted = true;
    EXPECT_TRUE(alerted);
}

TEST_F(UtilityBoxes, PromptPictureIsCutTo20) {
    keys("<End>Q<Enter>");
    ut::pstr result;
    ut::msg_prompt_value(&result, 'C', "Name", "", ut::pstr(std::string(25, 'X')), "", ut::str_accept_any, nullptr);
    // The result has the length of the cut picture, not 25, although one letter was typed.
    EXPECT_EQ(result.size(), 20);
}

TEST_F(UtilityBoxes, MessageAndAlert) {
    keys("k");
    EXPECT_EQ(ut::msg_alert("Record Not Found"), 'k');
    ASSERT_EQ(shots.size(), 2u) << "the box while it waits, then the key read";
    EXPECT_NE(shots[0][11].find("Record Not Found"), std::string::npos);
    EXPECT_EQ(win_top, nullptr);
}

TEST_F(UtilityBoxes, BoxesOpenOnlyWithTheFreeMemoryTheRuntimeAsksFor) {
    // The budget is global and is put back further down. The checks in between are EXPECTs because
    // a failed ASSERT would leave the test at once and keep the tiny budget for the tests after
    // it.
    const uint32_t budget = dos_memory_budget();
    // Less than the runtime asks for beyond the cells of any box.
    dos_memory_set_budget(dos_memory_in_use() + 100);
    // The key is queued before the low-memory call too: a box opening there by mistake would add a
    // shot and not hang.
    keys("k");
    ut::msg_show("", "Low", 0);
    EXPECT_TRUE(shots.empty()) << "no box, so no wait: the console line instead";
    EXPECT_EQ(win_top, nullptr);
    ut::pstr result;
    ut::msg_prompt_value(&result, 'C', "Name", "abc", "5X", "", ut::str_accept_any, nullptr);
    EXPECT_EQ(result.str(), "abc  ") << "no box: the initial value, padded, without editing";
    dos_memory_set_budget(budget);
    ut::msg_show("", "Enough", 0);
    EXPECT_EQ(shots.size(), 1u) << "the box waits for the key";
    pending().clear();
}

} // namespace
