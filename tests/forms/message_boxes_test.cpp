#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_screen_fixture.h"
#include "forms/context_help.h"
#include "forms/message_boxes.h"
#include "forms/pictures.h"

namespace {

// Snapshots of the screen, taken whenever the dialog asks for a key.
class Boxes : public EditScreen {
protected:
    void SetUp() override {
        EditScreen::SetUp();
        current = this;
        shots.clear();
        kbd_poll_hook = [] () -> int {
            current->shots.push_back(current->screen_text());
            return pending().empty() ? 0 : 1;
        };
        kbd_read_hook = [] () -> uint8_t {
            current->shots.push_back(current->screen_text());
            return scripted_key();
        };
        man_state = 0;
        man_view_hook = nullptr;
    }
    std::vector<std::string> screen_text() const {
        std::vector<std::string> rows;
        for (int r = 1; r <= 25; ++r) rows.push_back(line(r));
        return rows;
    }
    // The row of the last snapshot that holds the text, 0 when none does.
    int row_of(const std::string& text) const {
        if (shots.empty()) return 0;
        for (int r = 0; r < 25; ++r)
            if (shots.back()[size_t(r)].find(text) != std::string::npos) return r + 1;
        return 0;
    }

public:
    static Boxes* current;
    std::vector<std::vector<std::string>> shots;
};
Boxes* Boxes::current = nullptr;

TEST_F(Boxes, MessageRowFollowsTheCursor) {
    struct Case { int cursor_row; int text_row; } cases[] = {{10, 12}, {20, 22}, {21, 3}, {23, 3}};
    for (const auto& c : cases) {
        shots.clear();
        move_cursor(1, c.cursor_row);
        keys("x");
        msg_show("Note", "Record Saved", 0);
        // A wait of 0 seconds leaves the key that ended it for the caller.
        EXPECT_EQ(pending().size(), 1u);
        pending().clear();
        EXPECT_EQ(row_of("Record Saved"), c.text_row) << c.cursor_row;
        EXPECT_EQ(row_of(" Note "), c.text_row - 1) << "the title on the top border";
        EXPECT_EQ(win_top, nullptr) << "the box is closed";
        EXPECT_EQ(line(c.text_row), "");
    }
}

TEST_F(Boxes, MessageTextIsCentredInTheBox) {
    keys("x");
    msg_show("", "Hello", 0);
    ASSERT_FALSE(shots.empty());
    const std::string row = shots.back()[11];
    // The box's inside runs from column 2 over 78 columns.
    EXPECT_EQ(row.find("Hello"), size_t(1 + (78 - 5 + 1) / 2));
}

TEST_F(Boxes, TimedMessageTakesTheKeyThatEndsIt) {
    keys("x");
    msg_show("", "Please Wait", 3);
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(win_top, nullptr);
}

TEST_F(Boxes, AlertReturnsTheKey) {
    keys("q");
    EXPECT_EQ(msg_alert("Key Already Exists. Please Re-Edit"), 'q');
    EXPECT_TRUE(pending().empty());
    // The box is seen while it waits for the key; it is gone when the key is read.
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0][11].find("Key Already Exists. Please Re-Edit") != std::string::npos, true);
    EXPECT_EQ(row_of("Key Already Exists. Please Re-Edit"), 0);
}

TEST_F(Boxes, PromptGeometry) {
    const std::string long_title(75, 'T');
    struct Case {
        std::string title, initial, picture;
        char type;
        int column, width, shown, places, prompt_length;
    } cases[] = {
        // A 75-character title is cut to 70: a 74-column prompt text, and
        // the field scrolls in what is left of 78 columns.
        {long_title, "", "20X", 'C', 2, 78, 4, 20, 74},
        // No picture: the initial value's length in "X" places.
        {"Name", "123456789012", "", 'C', 31, 20, 12, 12, 8},
        {"Ab", "", "5X", 'C', 36, 11, 5, 5, 6},  // centred, half a column rounded up
        {"Amount", "", "6#.2#", 'N', 32, 19, 9, 9, 10},
        // The literals of a date are shown, so the box holds them.
        {"Date", "", "##/##/##", 'C', 33, 16, 8, 6, 8},
    };
    for (const auto& c : cases) {
        msg_prompt_layout l{};
        msg_prompt_geometry(c.title.c_str(), c.initial.c_str(), c.picture.c_str(), c.type, &l);
        EXPECT_EQ(l.column, c.column) << c.title << " " << c.picture;
        EXPECT_EQ(l.width, c.width) << c.title << " " << c.picture;
        EXPECT_EQ(l.shown, c.shown) << c.title << " " << c.picture;
        EXPECT_EQ(l.places, c.places) << c.title << " " << c.picture;
        EXPECT_EQ(int(std::strlen(l.prompt)), c.prompt_length) << c.title;
    }
}

int not_blank(const char* text) { return !str_is_blank(text); }

TEST_F(Boxes, PromptEditsChecksAndEnds) {
    struct Case {
        const char* picture;
        char type;
        const char* initial;
        const char* script;
        const char* result;
        uint8_t exit_key;
        int alerts;  // times the error text was shown
    } cases[] = {
        {"10U", 'C', "", "smith<Enter>", "SMITH     ", KEY_ENTER, 0},
        // Refused answers are edited again after the error text.
        {"10U", 'C', "", "<Enter>kx<F10>", "X         ", KEY_F10, 1},
        // Esc gives back the initial value padded to the places.
        {"10U", 'C', "ab", "zz<Esc>", "ab        ", KEY_ESC, 0},
        // An accepted answer with an exit key other than Enter or F10 is edited again.
        {"10U", 'C', "ab", "<Down>c<Enter>", "Cb        ", KEY_ENTER, 0},
        {"4#", 'N', "12", "7<Enter>", "   7", KEY_ENTER, 0},
        {"", 'C', "abc", "x<Enter>", "xbc", KEY_ENTER, 0},  // the initial value's 3 places
    };
    for (const auto& c : cases) {
        shots.clear();
        keys(c.script);
        int before = 0;
        char result[256];
        msg_prompt_value(result, c.type, "Surname", c.initial, c.picture, "Surname Required", not_blank,
                         nullptr);
        for (const auto& shot : shots)
            for (const std::string& row : shot)
                if (row.find("Surname Required") != std::string::npos) {
                    ++before;
                    break;
                }
        EXPECT_EQ(std::string(result), c.result) << c.script;
        EXPECT_EQ(fld_exit_key, c.exit_key) << c.script;
        EXPECT_TRUE(pending().empty()) << c.script;
        pending().clear();
        // Each alert is seen by the poll that waits for its key.
        EXPECT_EQ(before, c.alerts) << c.script;
        EXPECT_EQ(win_top, nullptr);
    }
}

TEST_F(Boxes, PromptSitsAboveTheCursorInTheLastTwoRows) {
    struct Case { int cursor_row, text_row; } cases[] = {{10, 12}, {24, 22}, {25, 23}};
    for (const auto& c : cases) {
        shots.clear();
        move_cursor(5, c.cursor_row);
        keys("<Esc>");
        char result[256];
        msg_prompt_value(result, 'C', "Code", "", "3X", "", nullptr, nullptr);
        EXPECT_EQ(row_of(" Code : "), c.text_row) << c.cursor_row;
        cur_record where{};
        cur_control(CUR_READ, &where);
        EXPECT_EQ(where.row, c.cursor_row) << "the cursor is put back";
    }
}

TEST_F(Boxes, PromptHelpOnF1) {
    static int helped;
    helped = 0;
    keys("<F1>a<Enter>");
    char result[256];
    msg_prompt_value(result, 'C', "Code", "", "3X", "", nullptr, [] { ++helped; });
    EXPECT_EQ(helped, 1);
    EXPECT_STREQ(result, "a  ");
}

TEST_F(Boxes, MismatchNoticeOnLineOne) {
    // Each line stays three seconds or until a key, which it takes.
    keys("x");
    pic_show_mismatch("first line", "second line");
    EXPECT_TRUE(pending().empty());
    ASSERT_GE(shots.size(), 2u);
    EXPECT_EQ(shots.front()[0], "first line");
    EXPECT_EQ(shots.back()[0], "second line");
    EXPECT_EQ(line(1), "");
    EXPECT_EQ(attr(1, 1), 140);
}

class ContextHelp : public Boxes {
protected:
    void SetUp() override {
        Boxes::SetUp();
        manual_calls = 0;
        man_view_hook = [] { ++manual_calls; };
    }
    static int manual_calls;
};
int ContextHelp::manual_calls = 0;

constexpr const char* NO_HELP = "No 'Context Sensitive Help' has been defined for this item.";
constexpr const char* MANUAL_MARK = "\335F1-Online Manual\336";

TEST_F(ContextHelp, HelpWindowComesBackAfterTheManual) {
    const uint8_t single[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
    ASSERT_TRUE(win_open(7, 10, 5, 40, 3, 0x1F, 0x1F, 0, single, 1, "Surname"));
    win_record* help = win_top;
    win_write("The family's surname.", 0, 1, 1, help);
    man_state = 1;
    keys("<F1><F1>x");
    hlp_context_help(help);
    EXPECT_EQ(manual_calls, 2);
    EXPECT_TRUE(pending().empty());
    ASSERT_EQ(shots.size(), 3u);
    for (const auto& shot : shots) {
        EXPECT_NE(shot[4].find("The family's surname."), std::string::npos);
        // The manual mark on the bottom border, one column in from the left edge.
        EXPECT_EQ(shot[7].find(MANUAL_MARK), size_t(9));
    }
    EXPECT_EQ(help->visible, 0) << "hidden, still loaded";
    EXPECT_EQ(win_top, help);
    win_close(&help);
}

TEST_F(ContextHelp, NoticeWithoutAWindow) {
    struct Case { int16_t state; const char* keys; int manual_calls; bool mark; } cases[] = {
        {1, "<F1>", 1, true},  // the manual once, then the end
        {0, "<F1>", 1, false}, // no manual yet: no mark, but F1 still goes to the hook
        {2, "x", 0, true},
        {3, "x", 0, false},    // the manual could not be opened
    };
    for (const auto& c : cases) {
        shots.clear();
        manual_calls = 0;
        man_state = c.state;
        keys(c.keys);
        hlp_context_help(nullptr);
        EXPECT_EQ(manual_calls, c.manual_calls) << c.state;
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(row_of(NO_HELP), 12);
        EXPECT_EQ(row_of(MANUAL_MARK) != 0, c.mark) << c.state;
        EXPECT_EQ(win_top, nullptr);
    }
}

TEST_F(ContextHelp, EditMenuHintOverTheHelp) {
    constexpr const char* HINT =
        "Esc-Exit F10-Save&Exit F5-Clear Line (Memos : Ctrl+PgUp/PgDn-Prev/Next Field)";
    struct Case { int cursor_row, hint_row; } cases[] = {{5, 24}, {21, 24}, {22, 2}};
    for (const auto& c : cases) {
        shots.clear();
        move_cursor(1, c.cursor_row);
        keys("x");
        hlp_edit_menu(nullptr);
        EXPECT_EQ(row_of(HINT), c.hint_row) << c.cursor_row;
        EXPECT_EQ(row_of(" Edit Menu "), c.hint_row - 1);
        EXPECT_NE(row_of(NO_HELP), 0);
        EXPECT_EQ(win_top, nullptr);
    }
}

}  // namespace
