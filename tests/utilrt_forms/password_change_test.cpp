// The utility password scrambler and change-password dialog, against the
// main library's scramble rule and with scripted keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "base/windows.h"
#include "forms/logon.h"
#include "forms/password_scramble.h"
#include "tests/forms/edit_screen_fixture.h"
#include "tests/support/scratch.h"
#include "utilrt/forms/password_change.h"

namespace {

// The tones played, one "hz ms" line each, in a log of this test program.
std::string tone_log() {
    // Runs once, at the first call. A log already named in QK_TONES is kept; otherwise a file of
    // this program is chosen and exported under that name, so that the code playing tones writes
    // to the file read here.
    static const std::string path = [] {
        if (const char* set = std::getenv("QK_TONES")) return std::string(set);
        const std::string made = test_support::program_file("qk-ut-tones");
        setenv("QK_TONES", made.c_str(), 1);
        return made;
    }();
    return path;
}
// Calls tone_log while the program's globals are set up, so QK_TONES is in place before the first
// test runs.
const bool tones_logged = !tone_log().empty();

// Gives the whole log so far. A log that does not exist yet reads as an empty string.
std::string tones() {
    std::ifstream in(tone_log());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Goes through each level from 0 to the top one, with the empty text and one holding a blank among
// the samples. Scrambling keeps the length, so the result fits the same field.
TEST(UtilityScramble, CountedTextsRoundTripAndMatchTheLibrary) {
    for (uint8_t level = 0; level <= SEC_TOP_LEVEL; ++level) {
        for (const char* plain : {"", "A", "SECRET", "PASSWORD", "AB CD"}) {
            const ut::pstr text(plain);
            ut::pstr scrambled, back;
            ut::sec_scramble(&scrambled, SEC_SCRAMBLE, text, level);
            ASSERT_EQ(scrambled.size(), text.size());
            ut::sec_scramble(&back, SEC_UNSCRAMBLE, scrambled, level);
            EXPECT_EQ(back, text) << plain << " at level " << int(level);
            // The library's rule over the same bytes gives the same bytes,
            // so either side unscrambles what the other stored.
            std::string library(text.size(), '\0');
            sec_scramble_bytes(reinterpret_cast<uint8_t*>(library.data()), SEC_SCRAMBLE,
                               reinterpret_cast<const uint8_t*>(plain), library.size(), level);
            EXPECT_EQ(scrambled.view(), library);
        }
    }
    // An operator field scrambled here at level 3 is what the logon reads.
    ut::pstr scrambled;
    // The blanks pad the name to the full 8 characters: the library call below is given no length
    // and works on a whole password field.
    ut::sec_scramble(&scrambled, SEC_SCRAMBLE, ut::pstr("NURSE   "), 3);
    char plain[SEC_PASSWORD_LENGTH];
    sec_scramble(plain, SEC_UNSCRAMBLE, scrambled.data(), 3);
    // The field has no closing zero, so its length is passed.
    EXPECT_EQ(std::string(plain, sizeof plain), "NURSE   ");
}

class UtilityPasswordDialog : public EditScreen {};

TEST_F(UtilityPasswordDialog, WindowWidthIsThirtyNine) {
    // Cleared first, so that 39 can only come from sec_init.
    sec_width = 0;
    ut::sec_init();
    EXPECT_EQ(sec_width, 39);
}

TEST_F(UtilityPasswordDialog, NewPasswordNeedsTheSameTextTwiceAndBeeps) {
    ut::sec_init();
    ut::pstr old;
    // The dialog is handed the old password in scrambled form, so it has to be scrambled at the
    // level passed with it, here 4.
    ut::sec_scramble(&old, SEC_SCRAMBLE, ut::pstr("OLD     "), 4);
    ut::pstr expected;
    // Expected in capitals and padded to 8, whatever case the script types: "new" and "NEW" count
    // as the same entry.
    ut::sec_scramble(&expected, SEC_SCRAMBLE, ut::pstr("NEW     "), 4);
    const struct {
        const char* script;
        bool changed;
        int beeps;
    } cases[] = {
        {"new<Enter>NEW<Enter>", true, 0},
        {"NEW<Enter>NEX<Enter><Enter><Enter>NEW<Enter>NEW<Enter>", true, 2},  // a mismatch, then blanks
        {"old<Enter>OLD<Enter>", false, 0},                                 // the same as the old one
        {"<Esc>", false, 0},                                                // Esc: nothing to store
        {"NEW<Enter><Esc>", false, 1},                                      // Esc in the verification
    };
    // An empty result means there is nothing to store, whether the user pressed Esc or repeated
    // the old password. Beeps add up over a dialog: in the second case NEW against NEX gives one
    // and the blank entry another, before the matching pair is taken.
    for (const auto& c : cases) {
        pending().clear();
        keys(c.script);
        const std::string before = tones();
        const ut::pstr result = ut::sec_ask_new_password(old, 4);
        // The log keeps growing over the cases, so what was there before the call is cut off the
        // front and the rest belongs to this dialog.
        const std::string added = tones().substr(before.size());
        if (c.changed) {
            EXPECT_EQ(result, expected) << c.script;
        } else {
            EXPECT_TRUE(result.empty()) << c.script;
        }
        std::string beeps;
        for (int i = 0; i < c.beeps; ++i) beeps += "897 500\n";
        EXPECT_EQ(added, beeps) << c.script << ": beep kind 1, never the library's 2000 Hz";
        // Checked after each outcome, Esc included, because rules left in place would also govern
        // the library's own dialogs.
        EXPECT_EQ(sec_dialog_rules_in_use, nullptr) << "the library's own rules are back";
    }
}

TEST_F(UtilityPasswordDialog, TheWindowShowsTheLabelsAndNeverThePassword) {
    ut::sec_init();
    static UtilityPasswordDialog* self;
    static std::string seen;
    self = this;
    seen.clear();
    kbd_read_hook = []() -> uint8_t {
        // Added at each key read, so the screen is caught after every typed letter and not just at
        // the end.
        for (int r = 1; r <= 25; ++r) seen += self->line(r) + "\n";
        return scripted_key();
    };
    keys("secret<Enter>secret<Enter>");
    // With an empty old password, the new one cannot be turned down as unchanged.
    EXPECT_FALSE(ut::sec_ask_new_password(ut::pstr(), 2).empty());
    EXPECT_NE(seen.find("Change Password (Esc-Abort)"), std::string::npos);
    EXPECT_NE(seen.find("Password : "), std::string::npos);
    EXPECT_NE(seen.find("Verify   : "), std::string::npos);
    // The texts are sought right after " : ", where a field begins, because the labels themselves
    // contain an s. The single letters catch an echo of just the first key.
    for (const char* typed : {"secret", "SECRET", "s", "S"})
        EXPECT_EQ(seen.find(std::string(" : ") + typed), std::string::npos) << typed;
    EXPECT_EQ(win_top, nullptr) << "the window is closed";
}

} // namespace
