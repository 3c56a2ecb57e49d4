/*
 * Runs the Choose box with scripted keys and checks the cell number it returns, the text it writes
 * back, and the characters and attributes in the screen shots taken on the way. The fixture sets
 * the global Esc flag and help hook to known values before a test and puts them back afterwards.
 * Its helper places the cursor, queues the keys, runs the box and fails if keys are left over.
 * Refused keys are counted from a tone log, whose path goes into the environment during static
 * initialisation, before a test can beep.
 */
#include "menus/choose_box.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/forms/screen_shots_fixture.h"
#include "tests/support/scratch.h"

namespace {

// Beeps go to a tone log.
std::string tone_log() {
    // Made once and kept, so the path put in the environment and the path read back are the same
    // file. Being local to the function, it is also ready when the initialiser below calls it.
    static const std::string path = test_support::program_file("qk-chs-tones");
    return path;
}
// The variable exists only so that its initialiser runs setenv before main.
const bool tones_logged = [] {
    setenv("QK_TONES", tone_log().c_str(), 1);
    return true;
}();
// Reads the whole log from its start, so the count takes in beeps of earlier cases; callers
// compare the counts before and after a run. A log that cannot be opened counts as 0.
int ticks() {  // beep kind 3
    std::ifstream in(tone_log());
    int count = 0;
    unsigned hz = 0, ms = 0;
    while (in >> hz >> ms) count += hz == 3500;
    return count;
}

int help_calls = 0;
void counting_help() { ++help_calls; }

class ChooseBox : public ShotScreen {
protected:
    void SetUp() override {
        ShotScreen::SetUp();
        chs_esc_allowed = 0;
        chs_help_hook = counting_help;
        // The counter outlives a test, so it starts again from 0 here.
        help_calls = 0;
    }
    void TearDown() override {
        chs_help_hook = chs_default_help;
        chs_esc_allowed = 0;
        ShotScreen::TearDown();
    }
    struct outcome {
        int cell;
        std::string result;
    };
    // Runs one box to its end and returns both the cell number and the text. The default cursor,
    // column 10 and row 10, leaves room for the box on the right.
    outcome choose(const char* values, const char* display, const std::string& script,
                   int column = 10, int row = 10) {
        move_cursor(column, row);
        keys(script);
        // Both buffers start with text, so a call that wrote nothing would show up as "x" or
        // "untouched".
        char out[CHS_MESSAGE_SIZE] = "x";
        char result[CHS_LIST_MAX + 1] = "untouched";
        int cell = chs_choose(out, values, display, result, sizeof result);
        EXPECT_STREQ(out, "");
        // Keys left over mean the box closed before the script was done; they are cleared so that
        // they cannot run into the next case.
        EXPECT_TRUE(pending().empty()) << script;
        pending().clear();
        return {cell, result};
    }
};

TEST_F(ChooseBox, ChoosesByArrowsOrFirstLetter) {
    // The third case shows that Down stops at the end: 1, 2, 3, still 3, then Up gives 2. Wrapping
    // round would have ended on 3. A leading separator adds no cell, and Up on the first cell
    // stays there.
    struct choose_case {
        const char* values;
        const char* display;
        const char* keys;
        int cell;
        // Results are padded to the widest value, so "A" from "A|BB|C" comes back as "A " with a
        // blank.
        const char* result;
    } cases[] = {
        {"A|BB|C", "", "<Enter>", 1, "A "},
        {"A|BB|C", "", "<Down><Enter>", 2, "BB"},
        {"A|BB|C", "", "<Down><Down><Down><Up><F10>", 2, "BB"},
        {"|A|BB|C", "", "<Up><Enter>", 1, "A "},
        {"A|BB|C", "", "c", 3, "C "},
        // Space does nothing; a letter that begins no cell beeps.
        {"A|BB|C", "", " x<Down><Enter>", 2, "BB"},
        // The display list is shown, the value list returned.
        {"CON |LPT1|LPT2", "Screen|Printer parallel1|Printer parallel2", "p", 2, "LPT1"},
        {"CON |LPT1|LPT2", "Screen|Printer parallel1|Printer parallel2", "<Down><Down><Enter>", 3,
         "LPT2"},
        {"ONLY", "", "<Enter>", 1, "ONLY"},
        // Typed letters are taken in upper case; so are the cells' first letters.
        {"yes|no", "", "n", 2, "no "},
        // Esc is refused (a beep) until the flag allows it.
        {"A|B", "", "<Esc><Down><Enter>", 2, "B"},
    };
    for (const choose_case& c : cases) {
        const int beeps = ticks();
        outcome o = choose(c.values, c.display, c.keys);
        EXPECT_EQ(o.cell, c.cell) << c.values << " " << c.keys;
        EXPECT_EQ(o.result, c.result) << c.values << " " << c.keys;
        const std::string k = c.keys;
        // One beep is expected if the script has an x and one if it has Esc, however often either
        // occurs. No key name used in the table contains a small x, so the search finds only the
        // typed letter.
        const int refused = (k.find('x') != std::string::npos) + (k.find("<Esc>") != std::string::npos);
        EXPECT_EQ(ticks() - beeps, refused) << c.keys;
        EXPECT_EQ(win_top, nullptr) << "the box is closed";
    }
}

TEST_F(ChooseBox, BoxBesideTheFieldWithTheCurrentCellHighlighted) {
    // Cursor at column 10, row 10, value width 4: the box opens at column
    // 15, its border from column 14; "Choose" on the top border.
    choose("CON |LPT1|LPT2", "Screen|Printer parallel1|Printer parallel2", "<Down><Enter>");
    // One shot for each key read: shot 0 shows the box before Down, shot 1 after Down and before
    // Enter.
    ASSERT_EQ(shots.size(), 2u);
    // The shorter text is filled with blanks to 17, the width of "Printer parallel1".
    EXPECT_EQ(shot_text(0, 15, 10, 17), "Screen           ");
    EXPECT_EQ(shot_text(0, 15, 11, 17), "Printer parallel1");
    // The top border is on row 9, one above the first cell, and is 19 wide: 17 for the cells and
    // one at each side.
    EXPECT_NE(shot_text(0, 14, 9, 19).find("Choose"), std::string::npos);
    EXPECT_EQ(shot_attr(0, 15, 10), cfg_attributes.active);
    EXPECT_EQ(shot_attr(0, 15, 11), CHS_FILL);
    EXPECT_EQ(shot_attr(1, 15, 10), CHS_FILL);
    EXPECT_EQ(shot_attr(1, 15, 11), cfg_attributes.active);

    struct place_case {
        int column, row;      // cursor
        int box_column, box_row;
    } places[] = {
        {10, 10, 15, 10},
        {70, 10, 61, 10},  // no room on the right: left of the field
        {10, 1, 15, 11},   // top row: centred vertically ((25 - 3) / 2)
        {10, 24, 15, 11},  // no room below
    };
    for (const place_case& p : places) {
        choose("CON |LPT1|LPT2", "", "<Enter>", p.column, p.row);
        // Shots pile up over the calls in this test, so the last one belongs to the case just run.
        EXPECT_EQ(shot_text(shots.size() - 1, p.box_column, p.box_row, 4), "CON ")
            << p.column << "," << p.row;
    }
}

TEST_F(ChooseBox, LongListsScrollWithMarksOnTheBorder) {
    // 25 cells on a 25-line screen: 23 visible rows, centred from row 1.
    std::string list;
    // '@' comes just before 'A', so i = 1 gives "A" and i = 25 gives "Y".
    for (int i = 1; i <= 25; ++i) list += (i > 1 ? "|" : "") + std::string(1, char('@' + i));
    std::string script;
    // 24 Downs lead from cell 1 to cell 25; shot n shows the box after n Downs.
    for (int i = 0; i < 24; ++i) script += "<Down>";
    script += "<Enter>";
    outcome o = choose(list.c_str(), "", script, 10, 1);
    EXPECT_EQ(o.cell, 25);
    EXPECT_EQ(o.result, "Y");
    // The box: rows 1 to 23, border row 24; marks at box column + 3 and + 4
    // (the cell column is 12: cursor 10 + width 1 + 1).
    const int bottom = 24;
    // The up mark has the first place and the down mark the second; a place without a mark shows
    // the border character \xC4.
    EXPECT_EQ(shot_text(0, 15, bottom, 2), "\xC4\x19") << "only a down mark at the start";
    // 22 Downs reach cell 23 without scrolling, because 23 rows are visible.
    EXPECT_EQ(shot_text(22, 12, 23, 1), "W") << "cell 23 on the last row";
    EXPECT_EQ(shot_text(23, 12, 1, 1), "B") << "one Down more: cells 2 to 24";
    EXPECT_EQ(shot_text(23, 12, 23, 1), "X");
    EXPECT_EQ(shot_attr(23, 12, 23), cfg_attributes.active);
    EXPECT_EQ(shot_text(23, 15, bottom, 2), "\x18\x19");
    EXPECT_EQ(shot_text(24, 15, bottom, 2), "\x18\xC4") << "the down mark goes on the last cell";
}

TEST_F(ChooseBox, EscAllowedEndsWithNothingAndTellsTheEditor) {
    chs_esc_allowed = 1;
    // Down has already moved to cell 2, yet Esc gives cell 0 and an empty result.
    outcome o = choose("A|B", "", "<Down><Esc>");
    EXPECT_EQ(o.cell, 0);
    EXPECT_EQ(o.result, "");
    EXPECT_EQ(fld_exit_key, KEY_ESC);
    // F1 calls the help hook and leaves the box open, so the keys after it still choose cell 2.
    o = choose("A|B", "", "<F1><Down><Enter>");
    EXPECT_EQ(help_calls, 1);
    EXPECT_EQ(o.cell, 2);
    EXPECT_EQ(fld_exit_key, KEY_ENTER);
}

TEST_F(ChooseBox, CheckPutsTheChoiceInTheFieldAndEditsItAgain) {
    move_cursor(10, 10);
    keys("<Down><Enter>");
    char out[CHS_MESSAGE_SIZE] = "";
    char field[8] = "ZZZZ";
    fld_counter = 3;
    EXPECT_EQ(chs_choose_check(out, "CON |LPT1|LPT2", "", field, sizeof field), 0);
    EXPECT_STREQ(field, "LPT1");
    // Even after a good choice the check returns 0 with "ERROR" and takes the counter from 3 to 2.
    EXPECT_STREQ(out, "ERROR");
    EXPECT_EQ(fld_counter, 2);
}

TEST_F(ChooseBox, TitledBoxAllowsEscAndPutsTheFlagsBack) {
    keys("<F1><Esc>");
    char result[16] = "x";
    // Esc works here although SetUp left the flag at 0, so the call allows it by itself.
    EXPECT_EQ(chs_choose_titled(5, "Pick A Report", "ONE|TWO", counting_help, result,
                                sizeof result), 0);
    EXPECT_EQ(help_calls, 1);
    EXPECT_EQ(chs_esc_allowed, 0);
    // The hook ends at the default, not at the counting one that SetUp had put in.
    EXPECT_EQ(chs_help_hook, chs_default_help);
    // The title centred on row 5: (80 - 13) / 2 = 33.
    EXPECT_EQ(shot_text(0, 33, 5, 13), "Pick A Report");
    EXPECT_EQ(win_top, nullptr);
    // The second run ends with a choice: "t" is the first letter of TWO, cell 2.
    keys("t");
    EXPECT_EQ(chs_choose_titled(5, "Pick A Report", "ONE|TWO", counting_help, result,
                                sizeof result), 2);
    EXPECT_STREQ(result, "TWO");
}

}  // namespace
