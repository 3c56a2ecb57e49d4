/*
 * Checks the utility runtime's text, number, sound, waiting and path helpers, mostly with tables
 * of inputs and expected results. Country, drive mapping and current directory belong to the whole
 * process, so the tests that change them undo the change at their end. The path tests map drive C
 * to a scratch directory and find its lower-case files by upper-case DOS names. Sound and waiting
 * are judged by the test environment's tone log and by the clock's milliseconds.
 */
#include "utilrt/base/helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/dates.h"
#include "platform/dos_country.h"
#include "base/keyboard.h"
#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "tests/base/terminal_test_env.h"
#include "tests/platform/dos_test_dir.h"
#include "utilrt/base/dates.h"

namespace {

using ut::pstr;

TEST(UtilityText, PaddingCentringAndTrimmingNeverCut) {
    struct row {
        const char* what;
        pstr got;
        const char* want;
    };
    // Centring 2 characters in 5 leaves 3 blanks, of which 3 div 2 = 1 goes to the left. The last
    // argument of str_pad chooses the side: 1 puts the blanks after the text, 0 before it.
    // Rounding takes a half away from zero: -2.25 with one decimal is -2.3, where rounding halves
    // to even would give -2.2.
    const row rows[] = {
        {"centre 2 in 5: extra blank to the right", ut::str_centre("AB", 5), " AB  "},
        {"centre 2 in 6", ut::str_centre("AB", 6), "  AB  "},
        {"centre wider than width", ut::str_centre("ABCDEFG", 4), "ABCDEFG"},
        {"pad right-justified", ut::str_pad("7", 3, 0), "  7"},
        {"pad left-justified", ut::str_pad("7", 3, 1), "7  "},
        {"pad wider than width", ut::str_pad("ABCDEF", 4, 1), "ABCDEF"},
        {"fill", ut::str_fill(3, '*'), "***"},
        {"fill 0", ut::str_fill(0, '*'), ""},
        {"fill negative", ut::str_fill(-4, '*'), ""},
        {"fill past 255", pstr(std::to_string(ut::str_fill(300, 'x').size())), "255"},
        {"trim right", ut::str_trim_right("  A B  "), "  A B"},
        {"trim left", ut::str_trim_left("  A B  "), "A B  "},
        {"remove blanks", ut::str_remove_blanks(" 1 2  3 "), "123"},
        {"format long never cut", ut::str_format_long(12345, 3), "12345"},
        {"format long justified", ut::str_format_long(42, 5), "   42"},
        {"format real never cut", ut::str_format_real(1234.5, 3, 2), "1234.50"},
        {"format real justified", ut::str_format_real(3.5, 6, 2), "  3.50"},
        {"format real negative", ut::str_format_real(-2.25, 7, 1), "   -2.3"},
    };
    for (const row& r : rows) EXPECT_EQ(r.got.str(), r.want) << r.what;
}

TEST(UtilityText, TextsKeepZeroBytesAndStopAt255) {
    // The length is passed because a std::string made from the literal alone would end at the zero
    // byte.
    const std::string with_nul("A\0B", 3);
    pstr t(with_nul);
    EXPECT_EQ(t.size(), 3);
    EXPECT_EQ(t.view(), with_nul);
    // As a C string the text ends at the zero byte, although the pstr still holds all three
    // characters.
    EXPECT_EQ(ut::pstr_c(t), "A");
    EXPECT_EQ(pstr(std::string(400, 'z')).size(), 255);
    EXPECT_EQ(ut::str_is_blank(""), 1);
    EXPECT_EQ(ut::str_is_blank("   "), 1);
    EXPECT_EQ(ut::str_is_blank(" x "), 0);
    EXPECT_EQ(ut::str_check_yes_no("Yes"), 1);
    EXPECT_EQ(ut::str_check_yes_no("n"), 0);
    EXPECT_EQ(ut::str_check_yes_no(""), 0);
    EXPECT_EQ(ut::str_accept_any(""), 1);
}

TEST(UtilityNumbers, WholeTextsOnly) {
    struct row {
        const char* text;
        int16_t as_int;
        double as_real;
    };
    // Blanks are dropped before the number is read, so "1 2 3" is 123. Whatever does not fit the
    // form as a whole gives 0, so a result of 0 does not tell a bad text from a real zero. The
    // integer form takes no decimals or exponent: "1e3" is 0 there but 1000 as a real.
    const row rows[] = {
        {"12A", 0, 0.0},
        {"1 2 3", 123, 123.0},
        {" -45 ", -45, -45.0},
        {"+7", 7, 7.0},
        {"", 0, 0.0},
        {"   ", 0, 0.0},
        {"32767", 32767, 32767.0},
        {"32768", 0, 32768.0},   // beyond 16 bits
        {"-32768", -32768, -32768.0},
        {"3.50", 0, 3.5},
        {"1e3", 0, 1000.0},
        {"1.2.3", 0, 0.0},
        {"inf", 0, 0.0},
        {"-", 0, 0.0},
        {"0000012", 12, 12.0},          // leading zeros count for nothing
        {"-000000032768", -32768, -32768.0},
        {"00000000000000099999", 0, 99999.0},  // however many digits, still past 16 bits
    };
    for (const row& r : rows) {
        EXPECT_EQ(ut::str_to_int(r.text), r.as_int) << '"' << r.text << '"';
        EXPECT_DOUBLE_EQ(ut::str_to_real(r.text), r.as_real) << '"' << r.text << '"';
    }
    EXPECT_EQ(ut::num_max_long(3, -4), 3);
    EXPECT_EQ(ut::num_min_long(3, -4), -4);
}

TEST(UtilityNumbers, CountryDecimalCharacter) {
    const dos_country_info saved = dos_country();
    dos_country_info c{};
    // The character right after the date order is the decimal character, here a comma. The check
    // stands before the country is changed, so a return at this point leaves nothing to put back.
    ASSERT_TRUE(dos_country_parse("DMY,./:", &c));
    dos_set_country(c);
    dt_reinit();
    ut::dt_init();
    EXPECT_EQ(ut::num_decimal_char, ',');
    EXPECT_EQ(ut::str_format_real(3.5, 6, 2).str(), "  3,50");
    // The value needs seven characters and the width is 2: it is rounded to one decimal but not
    // cut.
    EXPECT_EQ(ut::str_format_real(12345.678, 2, 1).str(), "12345,7");
    EXPECT_DOUBLE_EQ(ut::str_to_real(" 3,50 "), 3.5);
    EXPECT_DOUBLE_EQ(ut::str_to_real("1.234,5"), 0.0) << "not wholly a number";
    dos_set_country(saved);
    dt_reinit();
    ut::dt_init();
}

TEST(UtilitySound, BeepKindsAndTones) {
    // The tone log already holds what earlier tests played, so only the part added after this
    // point is compared.
    const std::string before = test_env_tones();
    ut::snd_beep(4);
    ut::snd_beep(5);
    ut::snd_beep(255);
    ut::snd_beep(2);
    const std::string added = test_env_tones().substr(before.size());
    // Each line of the log is a frequency in Hz and a length in milliseconds. The line from kind 2
    // comes directly after that of kind 4, which shows that 5 and 255 added none.
    EXPECT_EQ(added, "30 25\n200 50\n") << "kind 4 plays 30 Hz for 0.025 s; kinds 5 to 255 nothing";
}

TEST(UtilityWait, CountsTenthsAgainstTheRealLimit) {
    bios_keyboard_clear();
    kbd_init();
    struct row {
        double seconds;
        int64_t ms;
    };
    // The count stops once it is no longer below seconds x 10: 0.25 s takes
    // three steps, 0 one.
    for (const row& r : {row{0, 100}, row{0.25, 300}, row{1, 1000}}) {
        // Each step takes 100 ms. For 0.25 s the limit is 2.5: counts 1 and 2 are below it, 3 is
        // not, so 300 ms pass. For 1 s the limit 10 is reached at count 10, after 1000 ms.
        const int64_t start = clock_now_ms();
        EXPECT_EQ(ut::kbd_wait_seconds(r.seconds), 0);
        EXPECT_EQ(clock_now_ms() - start, r.ms) << r.seconds;
    }
    bios_type_key(bios_key{'q', 0, 0});
    // A key ends the wait early and is returned, while a wait that runs out returns 0.
    EXPECT_EQ(ut::kbd_wait_seconds(5), 'q');
}

class UtilityPaths : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        root = scratch.path;
        std::filesystem::create_directories(root + "/work/empty");
        std::filesystem::create_directories(root + "/lib/menus.dir");
        // The same name lies in both WORK and LIB, so the path returned by the search shows which
        // copy was taken.
        std::ofstream(root + "/work/here.qmu") << "x";
        std::ofstream(root + "/lib/zn.qmu") << "x";
        std::ofstream(root + "/lib/here.qmu") << "lib";
        std::ofstream(root + "/ro.txt") << "x";
        // With the owner's read right alone, path_accessible can succeed only if it does not ask
        // for the right to write.
        std::filesystem::permissions(root + "/ro.txt", std::filesystem::perms::owner_read);
        // This has to be read before dos_change_dir below, or the teardown would return to the
        // scratch directory.
        saved_cwd = std::filesystem::current_path();
        dos_path_reset(("C=" + root).c_str());
        ASSERT_EQ(dos_change_dir("C:\\WORK"), 0);
    }
    void TearDown() override {
        std::filesystem::current_path(saved_cwd);
        dos_path_reset(nullptr);
    }
    scratch_dir scratch{"qk-ut-paths"};
    std::string root;
    std::filesystem::path saved_cwd;
};

TEST_F(UtilityPaths, DirectoryAndFileTests) {
    struct row {
        const char* path;
        int is_dir;
    };
    const row rows[] = {
        {"C:\\WORK", 1},
        {"C:\\WORK\\", 1},
        {"C:\\WORK\\EMPTY", 1},   // an empty directory counts
        {"", 1},                   // the root of the current drive
        {"C:\\NOWHERE", 0},
        {"C:\\WORK\\HERE.QMU", 0},
    };
    for (const row& r : rows) EXPECT_EQ(ut::path_is_directory(r.path), r.is_dir) << r.path;
    EXPECT_EQ(ut::path_accessible("HERE.QMU"), 1);
    EXPECT_EQ(ut::path_accessible(" HERE . QMU "), 1) << "blanks removed";
    EXPECT_EQ(ut::path_accessible("C:\\RO.TXT"), 1) << "read-only or not";
    EXPECT_EQ(ut::path_accessible(""), 0);
    EXPECT_EQ(ut::path_accessible("NONE.QMU"), 0);
}

TEST_F(UtilityPaths, FileSearchTriesEachEntryNeverTheCurrentDirectoryUnlessNamed) {
    struct row {
        const char* name;
        const char* list;
        const char* found;
    };
    // The result is the list entry as written, a backslash if it has none at its end, and the
    // name; "." therefore gives ".\HERE.QMU" and not a full path. An empty entry is skipped,
    // although path_is_directory takes an empty path for the root: RO.TXT lies in the root and is
    // still not found.
    const row rows[] = {
        {"HERE.QMU", "C:\\LIB", "C:\\LIB\\HERE.QMU"},  // not the current directory's first
        {"HERE.QMU", "C:\\NONE", ""},                  // nor the current directory at all
        {"HERE.QMU", "C:\\NONE;.", ".\\HERE.QMU"},      // unless an entry names it
        {"ZN.QMU", "C:\\NONE;C:\\LIB", "C:\\LIB\\ZN.QMU"},
        {"ZN.QMU", "C:\\LIB\\", "C:\\LIB\\ZN.QMU"},    // no second backslash
        {"RO.TXT", ";C:\\LIB", ""},                    // an empty entry is no directory
        {"C:\\RO.TXT", "C:\\LIB", "C:\\RO.TXT"},       // a name with a drive as it is given
        {"MENUS.DIR", "C:\\LIB", ""},                   // a directory is not found
        {"NONE.QMU", "C:\\LIB;;", ""},
        {"", "C:\\LIB", ""},
    };
    for (const row& r : rows) EXPECT_EQ(ut::path_find_file(r.name, r.list).str(), r.found) << r.name << " in " << r.list;
}

} // namespace
