// The memo editor's text operations on a small text: 4 lines of 10, a page
// of 3 lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/memo/memo_text.h"
#include "base/keyboard.h"

namespace {

// Applies editor keys to a 40-character text and compares the lines, the cursor and the page that
// result. Most tests are tables: lines_text pads a row's short lines into one flat string, run
// places the cursor and feeds the keys in order, and text_lines cuts the string back into lines.
// The memo_text structure points into that string, so edits happen in place and the string must
// outlive it. Positions count from 1 through the whole text, with no line ends stored. The page
// and the scroll mark have tests of their own, without the table.
constexpr int W = 10;
constexpr int LINES = 4;

// A key as memo_apply_key takes it. The flag belongs to the key's identity: the arrows and KEY_DEL
// are passed as extended, while characters, Enter and Backspace are not.
struct Key {
    uint8_t code;
    bool extended;
};
Key ch(char c) { return {uint8_t(c), false}; }
Key ext(uint8_t c) { return {c, true}; }
const Key Enter{KEY_ENTER, false};
const Key BkSp{KEY_BACKSPACE, false};

// Lines and columns count from 1. The lines in after must be written without trailing blanks and
// the list without trailing empty lines, because text_lines strips both before the comparison. An
// empty line between two others has to be written out.
struct Case {
    const char* name;
    std::vector<std::string> before;  // lines, padded to W
    int line, column;                 // cursor before
    bool insert;
    std::vector<Key> keys;
    std::vector<std::string> after;
    int line_after, column_after;
};

// Missing lines become blank ones and a line longer than W is cut, so the result has 40 characters
// whatever the list holds: {"ab", "x"} gives ab and 8 blanks, x and 9 blanks, then 20 blanks.
std::string lines_text(const std::vector<std::string>& lines) {
    std::string text;
    for (int i = 0; i < LINES; ++i) {
        std::string l = i < int(lines.size()) ? lines[size_t(i)] : "";
        l.resize(W, ' ');
        text += l;
    }
    return text;
}

// Undoes the padding of lines_text. Trailing blanks are lost on the way, so a typed blank at the
// end of a line shows only in the cursor's position.
std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    for (int i = 0; i < LINES; ++i) {
        std::string l = text.substr(size_t(i * W), W);
        // For a blank line the search gives npos, and npos + 1 wraps to 0, so the whole line is
        // erased. "ab" padded to 10 gives 1 + 1 = 2 and loses columns 3 to 10.
        lines.push_back(l.erase(l.find_last_not_of(' ') + 1 == 0 ? 0 : l.find_last_not_of(' ') + 1));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

void run(const Case& c) {
    SCOPED_TRACE(c.name);
    std::string text = lines_text(c.before);
    memo_text t{text.data(), W, 3, W * LINES, (c.line - 1) * W + c.column, 1};
    while (memo_follow_cursor(&t)) {
    }
    for (const Key& k : c.keys) memo_apply_key(&t, k.code, k.extended, c.insert);
    EXPECT_EQ(text_lines(text), c.after);
    EXPECT_EQ(memo_line_of(t, t.position), c.line_after);
    EXPECT_EQ(memo_column_of(t, t.position), c.column_after);
    EXPECT_EQ(text.size(), size_t(W * LINES));
}

}  // namespace

TEST(MemoText, TypingOverwriteInsertAndWordWrap) {
    const Case cases[] = {
        {"overwrite", {"abcd"}, 1, 2, false, {ch('X'), ch('Y')}, {"aXYd"}, 1, 4},
        {"insert shifts right", {"abcd"}, 1, 2, true, {ch('X')}, {"aXbcd"}, 1, 3},
        {"insert into a full line opens a line",
         {"abcdefghij", "next"}, 1, 3, true, {ch('X')}, {"abX", "cdefghij", "next"}, 1, 4},
        {"insert into the full last line drops its last column",
         {"", "", "", "abcdefghij"}, 4, 1, true, {ch('X')}, {"", "", "", "Xabcdefghi"}, 4, 2},
        {"wrap at a blank", {"hello wor", "next"}, 1, 10, false, {ch('d')},
         {"hello", "word", "next"}, 2, 5},
        {"wrap at a dash", {"well-know"}, 1, 10, false, {ch('n')}, {"well-", "known"}, 2, 6},
        {"no break: the character stays, the cursor goes on", {"abcdefghi", "next"}, 1, 10, false,
         {ch('j'), ch('k')}, {"abcdefghij", "k", "next"}, 2, 2},
        {"insert-mode wrap keeps the character that stood there", {"hello worl"}, 1, 10, true,
         {ch('X')}, {"hello", "worXl"}, 2, 5},
        {"a blank in the last column does not wrap", {"abcdefghi"}, 1, 10, false, {ch(' ')},
         {"abcdefghi"}, 2, 1},
        {"the last position: replaced, the cursor stays", {"", "", "", "abcdefghi"}, 4, 10, false,
         {ch('Z'), ch('Q')}, {"", "", "", "abcdefghiQ"}, 4, 10},
        {"typing pushes the lines below down, the last drops out", {"hello wor", "b", "c", "d"}, 1,
         10, false, {ch('d')}, {"hello", "word", "b", "c"}, 2, 5},
    };
    for (const Case& c : cases) run(c);
}

// Joining lines moves whole words, as many as fit in the blank end of the upper line. After
// "hello" 5 columns are free: "big" goes up, "big world" with its 9 characters would not, so
// "world" stays below. Backspace leaves the cursor where the upper line used to end, here column
// 6. A lower line that is used up is removed and the ones below it move up.
TEST(MemoText, EnterBackspaceAndDel) {
    const Case cases[] = {
        {"Enter in insert mode splits the line", {"abcdefgh", "x"}, 1, 4, true, {Enter},
         {"abc", "defgh", "x"}, 2, 1},
        {"Enter in overwrite mode only moves", {"abcdefgh"}, 1, 4, false, {Enter}, {"abcdefgh"}, 2, 1},
        {"Enter on the last line does nothing", {"a", "b", "c", "d"}, 4, 3, true, {Enter},
         {"a", "b", "c", "d"}, 4, 3},
        {"Backspace in the line", {"abcd"}, 1, 3, true, {BkSp}, {"acd"}, 1, 2},
        {"Backspace at position 1 does nothing", {"abcd"}, 1, 1, true, {BkSp}, {"abcd"}, 1, 1},
        {"Backspace at column 1 pulls whole words up", {"hello", "big world"}, 2, 1, false, {BkSp},
         {"hellobig", "world"}, 1, 6},
        {"a line pulled up whole is removed", {"ab", "cd ef", "gh"}, 2, 1, false, {BkSp},
         {"abcd ef", "gh"}, 1, 3},
        {"nothing fits: to the previous line's last column", {"abcdefghij", "xy"}, 2, 1, false,
         {BkSp}, {"abcdefghij", "xy"}, 1, 10},
        {"Del in the line", {"abcd"}, 1, 2, false, {ext(KEY_DEL)}, {"acd"}, 1, 2},
        {"Del at the end pulls the next line's first words", {"ab", "cd efghijk"}, 1, 3, false,
         {ext(KEY_DEL)}, {"abcd", "efghijk"}, 1, 3},
        {"Del on a blank line pulls the whole next line and removes it", {"", "xyz", "q"}, 1, 1,
         false, {ext(KEY_DEL)}, {"xyz", "q"}, 1, 1},
        {"Del: not even the first word fits", {"abcdefgh", "wordlonger"}, 1, 9, false,
         {ext(KEY_DEL)}, {"abcdefgh", "wordlonger"}, 1, 9},
        {"Del on the last line's blank end does nothing", {"", "", "", "ab"}, 4, 5, false,
         {ext(KEY_DEL)}, {"", "", "", "ab"}, 4, 5},
        {"F5 blanks to the end of the line", {"abcdef", "g"}, 1, 3, false, {ext(KEY_F5)},
         {"ab", "g"}, 1, 3},
    };
    for (const Case& c : cases) run(c);
}

TEST(MemoText, CursorMoves) {
    // Blank lines stand both between the words and after the last one, for the moves that skip or
    // reach them. The same list serves as before and after, since a cursor move must not change
    // the text.
    const std::vector<std::string> text = {"ab cd", "", "x"};
    const Case cases[] = {
        {"Left at position 1", text, 1, 1, false, {ext(KEY_LEFT)}, text, 1, 1},
        {"Right across a line end", text, 1, 10, false, {ext(KEY_RIGHT)}, text, 2, 1},
        {"Right at the end", text, 4, 10, false, {ext(KEY_RIGHT)}, text, 4, 10},
        {"Up on the first line does nothing", text, 1, 4, false, {ext(KEY_UP)}, text, 1, 4},
        {"Down keeps the column", text, 1, 4, false, {ext(KEY_DOWN)}, text, 2, 4},
        {"Down on the last line does nothing", text, 4, 2, false, {ext(KEY_DOWN)}, text, 4, 2},
        {"PgDn is two lines here", text, 1, 2, false, {ext(KEY_PGDN)}, text, 3, 2},
        {"PgDn as far as the text goes", text, 3, 2, false, {ext(KEY_PGDN)}, text, 4, 2},
        {"PgUp", text, 4, 2, false, {ext(KEY_PGUP)}, text, 2, 2},
        {"Home", text, 1, 5, false, {ext(KEY_HOME)}, text, 1, 1},
        {"End: after the last character", text, 1, 1, false, {ext(KEY_END)}, text, 1, 6},
        {"End twice: the last column", text, 1, 1, false, {ext(KEY_END), ext(KEY_END)}, text, 1, 10},
        {"End on a blank line", text, 2, 5, false, {ext(KEY_END)}, text, 2, 1},
        {"End on a full line", {"abcdefghij"}, 1, 1, false, {ext(KEY_END)}, {"abcdefghij"}, 1, 10},
        {"Ctrl-Left to the word's start", text, 1, 5, false, {ext(KEY_CTRL_LEFT)}, text, 1, 4},
        {"Ctrl-Left twice", text, 1, 5, false, {ext(KEY_CTRL_LEFT), ext(KEY_CTRL_LEFT)}, text, 1, 1},
        {"Ctrl-Right to the next word", text, 1, 1, false, {ext(KEY_CTRL_RIGHT)}, text, 1, 4},
        {"Ctrl-Right over blank lines", text, 1, 4, false, {ext(KEY_CTRL_RIGHT)}, text, 3, 1},
        {"Ctrl-Right past the last word", text, 3, 1, false, {ext(KEY_CTRL_RIGHT)}, text, 4, 10},
        {"Ctrl-End", text, 1, 3, false, {ext(KEY_CTRL_END)}, text, 4, 1},
        {"Ctrl-Home", text, 4, 3, false, {ext(KEY_CTRL_HOME)}, text, 1, 1},
        {"other keys are ignored", text, 1, 3, false, {ext(KEY_F2), ch(7)}, text, 1, 3},
    };
    for (const Case& c : cases) run(c);
}

TEST(MemoText, PageFollowsTheCursorALineAtATime) {
    std::string text(W * LINES, ' ');
    memo_text t{text.data(), W, 3, W * LINES, 1, 1};
    memo_apply_key(&t, KEY_DOWN, true, false);
    memo_apply_key(&t, KEY_DOWN, true, false);
    EXPECT_EQ(t.first_line, 1);
    memo_apply_key(&t, KEY_DOWN, true, false);
    EXPECT_EQ(t.first_line, 2);
    memo_apply_key(&t, KEY_CTRL_HOME, true, false);
    EXPECT_EQ(t.first_line, 1);
    memo_apply_key(&t, KEY_CTRL_END, true, false);
    EXPECT_EQ(t.first_line, 2);
    EXPECT_EQ(t.position, 31);
    // Setting the position by hand leaves the page where it was until memo_follow_cursor is
    // called; the second call finds nothing to move.
    t.position = 1;
    EXPECT_TRUE(memo_follow_cursor(&t));
    EXPECT_EQ(t.first_line, 1);
    EXPECT_FALSE(memo_follow_cursor(&t));
}

// The arguments are the page's first line, the lines on a page, the text's length and its width.
// The mark stands on the first row only for the top page and on the last row only for the bottom
// page, so a row of 3 shows 2 for everything between.
TEST(MemoText, ScrollMarkRow) {
    struct Case {
        int first_line;
        int row;
    };
    // 409 lines of 10, pages of 3.
    const Case cases[] = {{1, 1}, {2, 2}, {200, 2}, {300, 2}, {350, 2}, {406, 2}, {407, 3}};
    // 4090 / 10 is 409 lines, so the last page starts at 409 - 3 + 1 = 407; at 406 the mark must
    // still be on row 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_line);
        EXPECT_EQ(memo_mark_row(c.first_line, 3, 4090, 10), c.row);
    }
    // Pages of 10 over 68 lines of 60: the mark runs down with the page.
    EXPECT_EQ(memo_mark_row(1, 10, 4080, 60), 1);
    // 4080 / 60 is 68 lines and the last page starts at 59. One line earlier, at 58, the mark is
    // held on row 9.
    EXPECT_EQ(memo_mark_row(30, 10, 4080, 60), 5);
    EXPECT_EQ(memo_mark_row(58, 10, 4080, 60), 9);
    EXPECT_EQ(memo_mark_row(59, 10, 4080, 60), 10);
}
