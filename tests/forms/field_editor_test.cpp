#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_screen_fixture.h"

namespace {

class FieldEditor : public EditScreen {
protected:
    struct Result {
        std::string buffer;
        uint8_t exit_key;
        int changed;
    };
    Result edit(const char* picture, char type, const char* initial, const std::string& script,
                int width = 0, int column = 5, int row = 5) {
        keys(script);
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%s", initial);
        int changed = fld_edit(column, row, buffer, type, picture, width, 0, nullptr);
        EXPECT_TRUE(pending().empty()) << "keys left over: " << pending().size() << " of " << script;
        pending().clear();
        return {buffer, fld_exit_key, changed};
    }
};

TEST_F(FieldEditor, ScriptedEdits) {
    struct Case {
        const char* picture;
        char type;
        const char* initial;
        const char* script;
        const char* buffer;
        uint8_t exit_key;
    } cases[] = {
        // Literals are skipped and not stored.
        {"##/##/##", 'C', "123199", "0101<Enter>", "010199", KEY_ENTER},
        {"##/##/##", 'C', "123199", "<End><Left><Left>7<Enter>", "123799", KEY_ENTER},
        // A one-place field ends as soon as a character is taken.
        {"1U", 'C', " ", "a", "A", 0},
        {"5U", 'C', "     ", "ab<Tab>", "AB   ", KEY_DOWN},
        {"5L", 'C', "     ", "AB<Ctrl-Enter>", "ab   ", KEY_F10},
        {"10S", 'C', "          ", "john smith<Enter>", "John Smith", KEY_ENTER},
        {"10S", 'C', "          ", "JOHN<Enter>", "jOHN      ", KEY_ENTER},
        {"10S", 'C', "          ", "a-b(c<Enter>", "A-B(C     ", KEY_ENTER},
        // Digit places refuse letters; blanks only in character fields.
        {"4#", 'C', "    ", "1x2 3<Enter>", "12 3", KEY_ENTER},
        {"4X", 'C', "abcd", "<F1>", "abcd", KEY_F1},
        {"4X", 'C', "abcd", "<Char187><Enter>", "\273bcd", KEY_ENTER},
        // Editing keys, overwrite state.
        {"5X", 'C', "abcde", "<Right><Right><BkSp><Enter>", "a cde", KEY_ENTER},
        {"5X", 'C', "abcde", "<Right><Del><Enter>", "acde ", KEY_ENTER},
        {"5X", 'C', "abcde", "<Right><Right><F5>Z<Enter>", "Zb   ", KEY_ENTER},
        {"8X", 'C', "ab      ", "<End>Z<Enter>", "abZ     ", KEY_ENTER},
        {"8X", 'C', "ab cd   ", "<Ctrl-Right>Z<Ctrl-Left><Ctrl-Left>Y<Enter>", "Yb Zd   ", KEY_ENTER},
        // Insert state.
        {"5X", 'C', "abcde", "<Ins>Z<Enter>", "Zabcd", KEY_ENTER},
        {"5X", 'C', "abcde", "<Ins><Right><Right><BkSp><Enter>", "acde ", KEY_ENTER},
        {"##/##", 'C', "1234", "<Ins>9<Enter>", "9123", KEY_ENTER},
        // Numbers: the first digit clears the field; the separator places the integer part.
        {"####.##", 'N', "  12.50", "5.<Enter>", "   5.00", KEY_ENTER},
        {"####.##", 'N', "  12.50", "5.25<Enter>", "   5.25", KEY_ENTER},
        {"####.##", 'N', "  12.50", "<Esc>", "   0.00", KEY_ESC},
        {"####.##", 'N', "  12.50", "-0.5<Enter>", "  -0.50", KEY_ENTER},
        {"####.##", 'N', "  12.50", "<Right>.<Right><Right><Right><Right>.<Enter>", "   0.00", KEY_ENTER},
        {"######", 'N', "    12", "1.<Enter>", "     1", KEY_ENTER},
        {"####.##", 'N', "  12.50", "<Right><Right><Del><Enter>", "   2.50", KEY_ENTER},
        {"####.##", 'N', "  12.50", "<Right><Right><Right><Right><Del><Enter>", "  12.00", KEY_ENTER},
        // "ERR" is edited over all the field's places.
        {"######.##", 'N', "12.5", "7<Enter>", "     7.00", KEY_ENTER},
        {"######.##", 'N', "12.5", "<End><End><Del><Left><BkSp><Enter>", "     0.00", KEY_ENTER},
    };
    for (const auto& c : cases) {
        cur_insert_mode = 0;
        Result r = edit(c.picture, c.type, c.initial, c.script);
        EXPECT_EQ(r.buffer, c.buffer) << c.picture << " '" << c.initial << "' " << c.script;
        EXPECT_EQ(r.exit_key, c.exit_key) << c.picture << " " << c.script;
        EXPECT_EQ(r.changed, r.buffer != c.initial) << c.script;
    }
}

TEST_F(FieldEditor, ExitKeysAndTheCounter) {
    fld_counter = 3;
    edit("3X", 'C', "abc", "<Tab>");
    EXPECT_EQ(fld_exit_key, KEY_DOWN);
    EXPECT_TRUE(kbd_last_extended);
    EXPECT_EQ(fld_counter, 4);
    edit("3X", 'C', "abc", "<Shift-Tab>");
    EXPECT_EQ(fld_exit_key, KEY_UP);
    EXPECT_TRUE(fld_went_back);
    EXPECT_EQ(fld_counter, 3);
    fld_counter = 1;
    edit("3X", 'C', "abc", "<Up>");
    EXPECT_EQ(fld_counter, 1);  // not below 1
    edit("3X", 'C', "abc", "<Ctrl-Enter>");
    EXPECT_EQ(fld_exit_key, KEY_F10);
    EXPECT_TRUE(kbd_last_extended);
    EXPECT_FALSE(fld_went_back);
    EXPECT_EQ(fld_counter, 1);  // F10 does not step
    edit("3X", 'C', "abc", "<PgDn>");
    EXPECT_EQ(fld_exit_key, KEY_PGDN);
    edit("3X", 'C', "abc", "<Enter>");
    EXPECT_EQ(fld_counter, 2);
}

TEST_F(FieldEditor, ShowsAndRestoresTheField) {
    keys("<Enter>");
    char buffer[16] = "123199";
    fld_edit(10, 4, buffer, 'C', "##/##/##", 0, 0x1E, nullptr);
    EXPECT_EQ(text(10, 4, 8), "12/31/99");
    EXPECT_EQ(attr(10, 4), 0x1E);
    // The composed image holds the field too, so uncovering it keeps it.
    EXPECT_EQ(win_image[((4 - 1) * 80 + 10 - 1) * 2], '1');
}

TEST_F(FieldEditor, EditsInsideAWindow) {
    static const uint8_t single[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
    ASSERT_EQ(win_open(1, 20, 8, 30, 3, 0x17, 0x1F, 0, single, 1, ""), 1);
    win_record* window = win_top;
    win_set_visible(1, window);
    keys("xy<Enter>");
    char buffer[8] = "abcd";
    fld_edit(3, 2, buffer, 'C', "4U", 0, 0, window);
    EXPECT_STREQ(buffer, "XYcd");
    EXPECT_EQ(text(22, 9, 4), "XYcd");  // column 20 + 3 - 1, row 8 + 2 - 1
    EXPECT_EQ(attr(22, 9), cfg_attributes.active);
    win_close(&window);
}

TEST_F(FieldEditor, DisplayWidthScrolls) {
    // Before each key: where the cursor is and what the ten columns show.
    static FieldEditor* self;
    static std::string seen;
    self = this;
    fld_key_hook = [](int column, int, win_record*) {
        seen = std::to_string(column) + ":" + self->text(1, 3, 10);
    };
    keys("abcdefghijkl<Enter>");
    char buffer[40] = "";
    fld_edit(1, 3, buffer, 'C', "30X", 10, 0, nullptr);
    EXPECT_EQ(std::string(buffer), "abcdefghijkl                  ");
    EXPECT_EQ(seen, "10:defghijkl ");  // the view moved one place per key past column 10
    // The final display shows the first ten columns again.
    EXPECT_EQ(text(1, 3, 11), "abcdefghij ");
}

TEST_F(FieldEditor, BlindFieldShowsBlanks) {
    keys("secret<Enter>");
    char buffer[16] = "        ";
    fld_edit(1, 6, buffer, 'C', "8B", 0, 0, nullptr);
    EXPECT_STREQ(buffer, "secret  ");
    EXPECT_EQ(line(6), "");
}

TEST_F(FieldEditor, CharacterPicker) {
    fld_character_picker = [](uint8_t* key, uint16_t, uint8_t) {
        *key = 0xC9;
        return 1;
    };
    keys("a<Alt-F1>b<Enter>");
    char buffer[8] = "    ";
    fld_edit(1, 6, buffer, 'C', "4X", 0, 0, nullptr);
    EXPECT_STREQ(buffer, "a\311b ");
    fld_character_picker = [](uint8_t*, uint16_t, uint8_t) { return 0; };
    keys("a<Alt-F1>b<Enter>");
    std::strcpy(buffer, "    ");
    fld_edit(1, 6, buffer, 'C', "4X", 0, 0, nullptr);
    EXPECT_STREQ(buffer, "ab  ");
}

TEST_F(FieldEditor, ResumePosition) {
    cfg_attributes.resume = 3;
    keys("Z<Enter>");
    char buffer[8] = "abcde";
    fld_edit(1, 6, buffer, 'C', "5X", 0, 0, nullptr);
    EXPECT_STREQ(buffer, "abZde");
    EXPECT_EQ(cfg_attributes.resume, 4);
}

TEST_F(FieldEditor, MismatchEndsAtOnce) {
    pic_skip_check = false;
    pic_mismatch_notice = nullptr;
    char buffer[8] = "1231";
    int changed = fld_edit(1, 6, buffer, 'C', "##/##/##", 0, 0, nullptr);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(fld_exit_key, KEY_ESC);
    EXPECT_EQ(reads(), 0);
    EXPECT_FALSE(pic_last_mismatch);
    EXPECT_STREQ(buffer, "1231");
}

// A damaged record whose fields lack their NULs: each field is read no
// further than its own width and the place of its NUL.
TEST_F(FieldEditor, AFieldWithoutItsNulIsNotReadPastItsWidth) {
    // Two fields of 10 and 5 places, each NUL place taken, then more bytes.
    char record[40];
    std::memcpy(record, "ABCDEFGHIJ#LMNOP#RSTUVWXYZabcdefghijklm", sizeof record);
    struct display_case {
        const char* picture;
        const char* shown;  // from column 5
    } cases[] = {
        {"10S", "ABCDEFGHIJ|"},  // shown as it is: its ten places only
        {"10X", "ABCDEFGHIJ|"},
        {"10B", "          |"},  // blind: as many blanks as places, no more
    };
    for (const display_case& c : cases) {
        vid_fill_cells(80 * 25, ' ', 0x07, screen.data());
        win_write("|", 0x07, 15, 3, nullptr);
        fld_display(5, 3, record, 'C', c.picture, 0, 0, 0x70, nullptr);
        EXPECT_EQ(text(5, 3, 11), c.shown) << c.picture;
    }
    fld_display(5, 4, record + 11, 'C', "##/##/#", 0, 0, 0x70, nullptr);
    EXPECT_EQ(text(5, 4, 8), "LM/NO/P ");

    // Edited: the field's places, stored with their NUL in its place.
    keys("<End>Z<Enter>");
    fld_edit(5, 5, record, 'C', "10X", 0, 0, nullptr);
    EXPECT_EQ(std::string(record, 11), std::string("ABCDEFGHIZ\0", 11));
    EXPECT_EQ(std::string(record + 11, 6), "LMNOP#") << "the next field untouched";

    // A field allocated to its exact size (a sanitizer sees any read past it).
    std::vector<char> exact(6, 'Q');
    fld_display(5, 6, exact.data(), 'C', "5U", 0, 0, 0x70, nullptr);
    EXPECT_EQ(text(5, 6, 6), "QQQQQ ");
    keys("<Enter>");
    fld_edit(5, 6, exact.data(), 'C', "5U", 0, 0, nullptr);
    EXPECT_EQ(std::string(exact.data(), 6), std::string("QQQQQ\0", 6));
    // A number whose NUL place is taken does not survive its picture: "ERR",
    // edited as any such value, and stored to the picture's width.
    std::vector<char> number = {'9', '9', '9', '.', '9', '9'};
    keys("<Enter>");
    fld_edit(5, 7, number.data(), 'N', "###.#", 0, 0, nullptr);
    EXPECT_EQ(number[5], '\0');
}

TEST_F(FieldEditor, AutoExitOff) {
    fld_auto_exit_off = true;
    keys("a<Enter>");
    char buffer[4] = " ";
    fld_edit(1, 6, buffer, 'C', "U", 0, 0, nullptr);
    EXPECT_STREQ(buffer, "A");
    EXPECT_EQ(fld_exit_key, KEY_ENTER);
}

TEST_F(FieldEditor, DisplayKinds) {
    fld_display(1, 2, "123199", 'C', "##/##/##", 0, 0, 0, nullptr);
    EXPECT_EQ(line(2), "12/31/99");
    EXPECT_EQ(attr(1, 2), cfg_attributes.active);
    fld_display(1, 3, "abcdef", 'C', "6X", 3, 2, 0x1F, nullptr);
    EXPECT_EQ(line(3), "cd");
    fld_display(1, 4, "secret", 'C', "6B", 0, 0, 0x1F, nullptr);
    EXPECT_EQ(line(4), "");
    EXPECT_EQ(attr(6, 4), 0x1F);
    fld_display(1, 5, "   0.00", 'N', "Z###.##", 0, 0, 255, nullptr);
    EXPECT_EQ(line(5), "");
}

}  // namespace
