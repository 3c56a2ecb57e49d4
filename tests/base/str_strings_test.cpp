/*
 * Pins down the edge behaviour of the string, character-set and name-check functions with small
 * worked calls. The string functions write into a buffer that the caller supplies and return the
 * result; several cases use one buffer as both source and destination, and some chains go on with
 * the text an earlier line left, so their order matters. Padding and joining stop at 255
 * characters. Sets cover the 256 byte values and are filled from zero-terminated lists or strings.
 */
#include "base/strings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/charset.h"
#include "base/name_checks.h"

namespace {

TEST(Strings, PadAndCentre) {
    char out[300];
    // Width 5 leaves three blanks for "ab", and the odd one goes to the left. A text longer than
    // the width comes back whole, not cut.
    EXPECT_STREQ(str_centre(out, "ab", 5), "  ab ");
    EXPECT_STREQ(str_centre(out, "abc", 5), " abc ");
    EXPECT_STREQ(str_centre(out, "abcdef", 4), "abcdef");
    EXPECT_STREQ(str_pad(out, "abcdef", 4, 1), "abcdef");
    // The last argument picks the side: 0 pads on the left, 1 on the right.
    EXPECT_STREQ(str_pad(out, "7", 3, 0), "  7");
    EXPECT_STREQ(str_pad(out, "7", 3, 1), "7  ");
    EXPECT_EQ(std::strlen(str_pad(out, "x", 1000, 1)), 255u) << "a work area holds 255";
}

TEST(Strings, TrimAndBlanksInPlace) {
    char text[32] = "  a b  ";
    EXPECT_STREQ(str_trim_right(text, text), "  a b");
    EXPECT_STREQ(str_trim_left(text, text), "a b");
    EXPECT_STREQ(str_remove_blanks(text, text), "ab");
    EXPECT_EQ(str_is_blank(""), 1);
    EXPECT_EQ(str_is_blank("   "), 1);
    EXPECT_EQ(str_is_blank(" x "), 0);
    EXPECT_EQ(str_has_no_blank("abc"), 1);
    EXPECT_EQ(str_has_no_blank("a c"), 0);
}

TEST(Strings, PartsDeleteInsertFind) {
    char out[64];
    EXPECT_STREQ(str_copy_part(out, "abc", 5, 2), "");
    EXPECT_STREQ(str_copy_part(out, "abcde", 3, 10), "de");
    EXPECT_STREQ(str_copy_part(out, "abcde", 1, 2), "bc");
    char text[64] = "abcdef";
    // Positions count from 0, and the calls on text build on each other. A count beyond the end
    // removes the rest (4, 10); a position beyond the end removes nothing (9, 1) and on insert
    // means append (99).
    EXPECT_STREQ(str_delete(text, 4, 10), "abcd");
    EXPECT_STREQ(str_delete(text, 1, 0), "abcd");
    EXPECT_STREQ(str_delete(text, 9, 1), "abcd");
    EXPECT_STREQ(str_delete(text, 1, 2), "ad");
    EXPECT_STREQ(str_insert("XY", text, 1), "aXYd");
    EXPECT_STREQ(str_insert("!", text, 99), "aXYd!");
    EXPECT_STREQ(str_insert("", text, 0), "aXYd!");
    EXPECT_EQ(str_find("Yd", text), 2);
    EXPECT_EQ(str_find("zz", text), -1);
    EXPECT_EQ(str_find_char('d', text), 3);
    EXPECT_EQ(str_find_char('q', text), -1);
    char shifted[16] = "  42";
    EXPECT_STREQ(str_shift_in('$', shifted), "  $42");
}

TEST(Strings, CopyFromStopsAtTheEnd) {
    char out[32];
    // A count of 0 means all that remains, unlike str_delete, where 0 removes nothing.
    EXPECT_STREQ(str_copy_from(out, "abcdef", 2, 0), "cdef");
    EXPECT_STREQ(str_copy_from(out, "abcdef", 2, 3), "cde");
    EXPECT_STREQ(str_copy_from(out, "abc", 7, 0), "") << "an offset past the end reads nothing beyond it";
}

TEST(Strings, ConcatListIsBuiltApartFromDst) {
    char dst[300] = "old";
    // The null pointer ends the list, so "ignored" is not added.
    EXPECT_STREQ(str_concat_list(dst, {"a", "bc", nullptr, "ignored"}), "abc");
    EXPECT_STREQ(str_concat_list(dst, {dst, "-", dst}), "abc-abc");
    const std::string long_text(200, 'x');
    EXPECT_EQ(std::strlen(str_concat_list(dst, {long_text.c_str(), long_text.c_str()})), 255u);
}

TEST(Strings, SmallOnes) {
    char out[32];
    EXPECT_STREQ(str_fill(out, 3, '-'), "---");
    EXPECT_STREQ(str_fill(out, 0, '-'), "");
    EXPECT_STREQ(str_of_char(out, 'q'), "q");
    EXPECT_STREQ(str_append_char(out, 'r'), "qr");
    char counted[8] = {3, 'a', 'b', 'c', 'z'};
    EXPECT_STREQ(str_from_counted(counted), "abc");
    EXPECT_STREQ(str_complement(out, "\x01\x7f"), "\xfe\x80");
    EXPECT_EQ(str_greater("b", "a"), 1);
    // 80h is 128 here; compared as a signed char it would be -128 and sort before 'a'.
    EXPECT_EQ(str_less("a", "\x80"), 1) << "byte-wise, unsigned";
    EXPECT_EQ(str_not_less("a", "a"), 1);
    EXPECT_EQ(str_not_greater("a", "b"), 1);
    EXPECT_EQ(str_differs("a", "a"), 0);
    EXPECT_EQ(str_check_yes_no("Yes"), 1);
    EXPECT_EQ(str_check_yes_no("n"), 0);
    EXPECT_EQ(str_accept_any(""), 1);
}

TEST(Strings, InitAddsTheExitKeys) {
    str_init();
    EXPECT_EQ(set_contains(&fld_exit_keys, 10), 1);
    EXPECT_EQ(set_contains(&fld_exit_keys, 9), 1);
    EXPECT_EQ(set_contains(&fld_exit_keys, 143), 1);
    EXPECT_EQ(set_contains(&fld_exit_keys, 13), 0);
}

TEST(CharSets, BuildAndCombine) {
    char_set ab{};
    // The 0 ends the list and is not a member itself, which the count of 2 over all 256 codes
    // confirms.
    set_of_chars(&ab, {'A', 'B', 0});
    int members = 0;
    for (int c = 0; c < 256; ++c) members += set_contains(&ab, c);
    EXPECT_EQ(members, 2);
    EXPECT_EQ(set_contains(&ab, 'A'), 1);
    EXPECT_EQ(set_contains(&ab, 'B'), 1);
    char_set other{};
    set_of_string(&other, "BC\xff");
    char_set u{}, i{};
    set_union(&u, &ab, &other);
    set_intersect(&i, &ab, &other);
    // u holds A, B, C and FFh; i holds only B.
    EXPECT_EQ(set_contains(&u, 'C') + set_contains(&u, 'A') + set_contains(&u, 0xFF), 3);
    EXPECT_EQ(set_contains(&i, 'B'), 1);
    EXPECT_EQ(set_contains(&i, 'A'), 0);
    set_remove_list(&u, {'A', 'C', 0});
    EXPECT_EQ(set_contains(&u, 'A') + set_contains(&u, 'C'), 0);
    set_add(&u, 256 + 'Z'); // the low 8 bits count
    EXPECT_EQ(set_contains(&u, 'Z'), 1);
}

TEST(NameChecks, NamesAndDirectories) {
    EXPECT_EQ(path_check_name("KINREC.DAT"), 1);
    EXPECT_EQ(path_check_name("KIN REC.DAT"), 0);
    // An empty name passes, whereas path_check_dirs below refuses a text of blanks alone.
    EXPECT_EQ(path_check_name(""), 1);
    EXPECT_EQ(path_check_name("A*B"), 0);
    EXPECT_EQ(path_check_name("A\xe9"), 0);
    EXPECT_EQ(path_check_name("AB.*?"), 1) << "the extension is not examined";
    EXPECT_EQ(path_check_dirs("C:\\DATA\\QK\\"), 1);
    // Parts followed by a backslash are examined: a dot in one, or a name of eleven letters, fails
    // the whole text.
    EXPECT_EQ(path_check_dirs("C:\\DA.TA\\"), 0);
    EXPECT_EQ(path_check_dirs("C:\\TOOLONGNAME\\"), 0);
    EXPECT_EQ(path_check_dirs("   "), 0);
    EXPECT_EQ(path_check_dirs("DATA"), 1);
    EXPECT_EQ(path_check_dirs("C:\\DATA\\LAST.X"), 1) << "the last part is not examined";
    EXPECT_EQ(path_check_dirs("C:\\ D A \\"), 1) << "blanks are removed first";
}

} // namespace
