/*
 * Drives the utility field editor and its picture routines with scripted keys and compares the
 * edited text, the exit key and the field counter. Keys wait in a shared queue that the editor
 * drains, and results come back partly in the buffer and partly in globals such as fld_exit_key
 * and fld_counter, so a test sets or clears these before it relies on them. Some tests switch the
 * profile to main and call the main library's editor, to show that each set of rules keeps its own
 * behaviour. The mismatch test swaps the screen memory and has to put it back.
 */
#include "utilrt/forms/field_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "platform/video.h"
#include "tests/forms/edit_screen_fixture.h"
#include "utilrt/forms/pictures.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/forms/rules.h"

namespace {

using forms_profile = profile_guard<ut::forms_rules_install>;

// edit() covers the common case of a field at column 5, row 5. Tests that need a raw key code or a
// counter set beforehand call the editor themselves.
class UtilityFieldEditor : public EditScreen {
protected:
    forms_profile profile;

    struct Result {
        std::string buffer;
        uint8_t exit_key;
    };
    // Edits through the utility runtime; extra keys go after the script.
    Result edit(const std::string& picture, char type, const std::string& initial, const std::string& script) {
        keys(script);
        ut::pstr buffer(initial);
        ut::fld_edit(5, 5, &buffer, type, ut::pstr(picture), 0, 0, nullptr);
        EXPECT_TRUE(pending().empty()) << "keys left over of " << script;
        // Drops leftover keys after reporting them, so that one failing case does not feed its
        // keys to the next.
        pending().clear();
        return {buffer.str(), fld_exit_key};
    }
};

// Moves stop at the field's ends: in "##/##/##" Tab from the first digit lands on the sixth and
// last, giving 000009, and the slashes are not part of the buffer. In "3X" two Tabs rest on place
// 3, so Z gives abZ.
TEST_F(UtilityFieldEditor, TabAndShiftTabMoveSixPlacesAndNeverEndTheEdit) {
    const std::string blanks30(30, ' ');
    struct Case {
        const char* what;
        std::string picture, initial, script, buffer;
    } cases[] = {
        {"Tab: place 1 to place 7", "30X", blanks30, "<Tab>Z<Enter>", std::string(6, ' ') + "Z" + std::string(23, ' ')},
        {"Shift+Tab back to place 1", "30X", blanks30, "<Tab><Shift-Tab>Z<Enter>", "Z" + std::string(29, ' ')},
        {"literal places are skipped on the way", "##/##/##", "000000", "<Tab>9<Enter>", "000009"},
        {"Tab at the end stays in the field", "3X", "abc", "<Tab><Tab>Z<Enter>", "abZ"},
        {"Shift+Tab at place 1 stays", "3X", "abc", "<Shift-Tab>Z<Enter>", "Zbc"},
        {"Ctrl+Enter does nothing", "3X", "abc", "<Ctrl-Enter>Z<Enter>", "Zbc"},
        {"a 25-character picture is edited as its first 20",
         std::string(25, 'X'), "abcdefghijklmnopqrstuvwxy", "<Enter>", "abcdefghijklmnopqrst"},
    };
    for (const Case& c : cases) {
        // Insert mode is a global that outlives an edit. With it off, Z replaces the character
        // under the cursor, as the expected buffers assume.
        cur_insert_mode = 0;
        Result r = edit(c.picture, 'C', c.initial, c.script);
        EXPECT_EQ(r.buffer, c.buffer) << c.what;
        // Enter as the exit key in each case is the proof that Tab, Shift+Tab and Ctrl+Enter did
        // not end the edit first.
        EXPECT_EQ(r.exit_key, KEY_ENTER) << c.what;
    }
}

// Enter and Down add 1 to the counter, Up takes 1 off but stops at 1, and the other keys listed
// leave it alone. fld_went_back is set for Up even when the counter cannot go lower.
TEST_F(UtilityFieldEditor, ExitKeysComeBackAsPressedAndStepTheCounter) {
    struct Case {
        uint8_t key;
        bool extended;
        int16_t counter_before, counter_after;
        bool went_back;
    } cases[] = {
        {KEY_ENTER, false, 3, 4, false}, {KEY_DOWN, true, 3, 4, false}, {KEY_UP, true, 3, 2, true},
        {KEY_UP, true, 1, 1, true},      {KEY_F10, true, 3, 3, false},  {KEY_ESC, false, 3, 3, false},
        {KEY_PGDN, true, 3, 3, false},   {KEY_SHIFT_F1, true, 3, 3, false},
    };
    for (const Case& c : cases) {
        fld_counter = c.counter_before;
        // Queued directly as a code with its extended flag, since the table holds key codes and
        // not script names.
        pending().push_back({c.key, c.extended});
        ut::pstr buffer("abc");
        ut::fld_edit(5, 5, &buffer, 'C', "3X", 0, 0, nullptr);
        EXPECT_EQ(fld_exit_key, c.key) << int(c.key);
        EXPECT_EQ(fld_counter, c.counter_after) << int(c.key);
        EXPECT_EQ(fld_went_back, c.went_back) << int(c.key);
    }
    // A one-place field ends on the character taken: exit key 0, a step on.
    fld_counter = 1;
    // The script has no Enter: filling the single place ends the edit, and the picture's U turns a
    // into A.
    EXPECT_EQ(edit("1U", 'C', " ", "a").buffer, "A");
    EXPECT_EQ(fld_exit_key, 0);
    EXPECT_EQ(fld_counter, 2);
}

TEST_F(UtilityFieldEditor, ProgramKeysEndTheEditAndEachProfileKeepsItsRules) {
    constexpr uint8_t ALT_X = 173;
    set_add(&ut::fld_exit_keys, ALT_X);
    pending().push_back({ALT_X, true});
    ut::pstr buffer("abc");
    ut::fld_edit(5, 5, &buffer, 'C', "3X", 0, 0, nullptr);
    EXPECT_EQ(fld_exit_key, ALT_X);
    // The exit key set is shared by the whole program, so the key is taken out again or later
    // edits would end on it too.
    set_remove(&ut::fld_exit_keys, ALT_X);

    // The main library's editor, under these rules, is this runtime's: Tab
    // does not end the edit; under its own rules it keeps its own.
    keys("<Tab><Enter>");
    char text[8] = "abc";
    ::fld_edit(5, 5, text, 'C', "3X", 0, 0, nullptr);
    EXPECT_EQ(fld_exit_key, KEY_ENTER);
    // From here the same main library calls follow their own rules: Tab, Shift+Tab and Ctrl+Enter
    // each end the edit and come back as Down, Up and F10.
    profile.use(ut::rt_profile::main);
    struct Case {
        const char* script;
        uint8_t exit_key;
    } cases[] = {{"<Tab>", KEY_DOWN}, {"<Shift-Tab>", KEY_UP}, {"<Ctrl-Enter>", KEY_F10}};
    for (const Case& c : cases) {
        keys(c.script);
        std::strcpy(text, "abc");
        ::fld_edit(5, 5, text, 'C', "3X", 0, 0, nullptr);
        EXPECT_EQ(fld_exit_key, c.exit_key) << c.script;
    }
}

TEST_F(UtilityFieldEditor, DisplayAndFormatCutThePictureTo20) {
    const ut::pstr value("abcdefghijklmnopqrstuvwxy");
    // 5 + 1 + 19 characters. Cut to 20, it has 19 places for text, so the value is shown from a to
    // s with the dash after e.
    const ut::pstr picture(std::string(5, 'X') + "-" + std::string(19, 'X'));  // 25 characters
    // The first 20 characters of the picture: five places, the literal and 14 places.
    EXPECT_EQ(ut::fld_format(value, 'C', 0, 0, picture).str(), "abcde-fghijklmnopqrs");
    // Start 3 and length 5 count in the formatted text, where the dash takes a position:
    // "abcde-f..." from its third character is "cde-f". Zero for both gives the whole text.
    EXPECT_EQ(ut::fld_format(value, 'C', 3, 5, picture).str(), "cde-f");
    EXPECT_EQ(ut::fld_format("123199", 'C', 0, 0, "##/##/##").str(), "12/31/99");
    EXPECT_EQ(ut::fld_format("  12.50", 'N', 0, 0, "####.##").str(), "  12.50");
    ut::fld_display(3, 7, value, 'C', picture, 0, 0, 0x1E, nullptr);
    EXPECT_EQ(line(7), "  abcde-fghijklmnopqrs");
    EXPECT_EQ(attr(3, 7), 0x1E);
    EXPECT_EQ(ut::pic_expand("3#").str(), "###");
    EXPECT_EQ(ut::pic_expand("0X").str(), "BAD PIC");
    // 6 digits, the decimal point and 2 decimals make 9 positions.
    EXPECT_EQ(ut::pic_input_positions("6#.2#", 'N'), 9);
}

// The console's line clearing works on the adapter's own memory, so this
// test puts the screen there.
TEST_F(UtilityFieldEditor, MismatchNoticeShowsBothLinesOnLineOneThenClearsIt) {
    static std::vector<std::string> seen;
    seen.clear();
    vid_setup_state(3, 80, 25, bios_screen_memory(), 0);
    auto line_one = [] {
        std::string s;
        // A cell is two bytes, the character and then its attribute, so the characters lie at even
        // offsets.
        for (int c = 0; c < 80; ++c) s += char(bios_screen_memory()[c * 2]);
        // On a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // string is erased.
        return s.erase(s.find_last_not_of(' ') + 1);
    };
    // The hook can capture nothing, so the reader is turned into a function pointer and kept in a
    // static.
    static std::string (*read_line)() = +line_one;
    kbd_poll_hook = []() -> int {
        const std::string now = read_line();
        // Polls that find the line unchanged are skipped, so seen lists the distinct texts in
        // order however often the notice polls.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        return 0;
    };
    // Line one starts with text longer than the second message, so any remains of it would show
    // behind that message and fail the comparison.
    win_write("old text that is longer than the second line", 0x07, 1, 1, nullptr);
    // Turns the length check on: three characters against a picture of five places call the notice
    // and give an empty result. The check, the hook and the mismatch flag are global, so all three
    // are put back below.
    pic_skip_check = false;
    pic_mismatch_notice = ut::pic_show_mismatch;
    EXPECT_EQ(ut::fld_format("abc", 'C', 0, 0, "5X").str(), "");
    pic_skip_check = true;
    pic_mismatch_notice = nullptr;
    const std::vector<std::string> expected = {
        "Field / Picture MISMATCH.  Field Len =3Picture Indicates Len =5", "\"abc\",\"XXXXX\""};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(line_one(), "");
    EXPECT_TRUE(pic_last_mismatch);
    pic_last_mismatch = false;
    // Returns the video state to the fixture's own buffer, which the screen helpers of later
    // checks read.
    vid_setup_state(3, 80, 25, screen.data(), 0);
}

} // namespace
