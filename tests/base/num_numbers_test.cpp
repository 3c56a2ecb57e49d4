/*
 * Checks the conversions between numbers and texts with tables of inputs and exact results. Longs
 * and reals are formatted to a given width and become stars when they do not fit; reading takes
 * the number at the front of a text and gives 0 or the nearest limit where there is none or it is
 * out of range. num_decimal_char is the state that both directions share.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Sets the decimal character for one test. The destructor empties it, even when the test leaves
// early, and does not bring back an earlier value.
struct decimal_char_guard {
    explicit decimal_char_guard(const char* c) { std::strcpy(num_decimal_char, c); }
    ~decimal_char_guard() { num_decimal_char[0] = '\0'; }
};

TEST(NumberTexts, LongsRightJustifiedOrStarred) {
    char out[300];
    EXPECT_STREQ(str_format_long(out, 42, 5), "   42");
    EXPECT_STREQ(str_format_long(out, -42, 3), "-42");
    EXPECT_STREQ(str_format_long(out, 12345, 3), "***") << "never cut to 123";
    EXPECT_STREQ(str_format_long(out, 42, 1), "*");
    EXPECT_STREQ(str_format_long(out, 42, 0), "");
    // Ten digits and the sign fill the 11 places. The magnitude 2147483648 does not fit in an
    // int32_t, so plain negation would overflow.
    EXPECT_STREQ(str_format_long(out, INT32_MIN, 11), "-2147483648");
}

struct real_case {
    double value;
    int width;
    int decimals;
    const char* text;
};

TEST(NumberTexts, RealsRoundHalfAwayFromZero) {
    // Rounding goes by the decimal value as written: 1.005 is stored slightly below that, yet
    // gives 1.01. A carry can lengthen the text, 9.995 to 10.00, and -0.001 loses its sign once it
    // rounds to zero.
    const real_case k_cases[] = {
        {3.5, 6, 2, "  3.50"},   {2.5, 1, 0, "3"},        {0.125, 4, 2, "0.13"},
        {1.005, 4, 2, "1.01"},   {-1.005, 5, 2, "-1.01"}, {2.675, 4, 2, "2.68"},
        {-0.001, 5, 2, " 0.00"}, {0.0, 4, 2, "0.00"},     {9.995, 5, 2, "10.00"},
        {99.5, 3, 0, "100"},     {1234.5, 6, 1, "1234.5"}, {0.5, 1, 0, "1"},
        {-2.5, 2, 0, "-3"},      {1e20, 21, 0, "100000000000000000000"},
        {123.456, 3, 2, "***"},  {7.0, 2, 0, " 7"},      {0.0001, 9, 6, " 0.000100"},
    };
    char out[300];
    for (const real_case& c : k_cases) {
        EXPECT_STREQ(str_format_real(out, c.value, c.width, c.decimals), c.text)
            << c.value << " " << c.width << " " << c.decimals;
    }
    EXPECT_STREQ(str_format_real(out, NAN, 4, 1), "****");
    EXPECT_STREQ(str_format_real(out, INFINITY, 3, 0), "***");
}

TEST(NumberTexts, CountryDecimalChar) {
    decimal_char_guard comma(",");
    char out[32];
    EXPECT_STREQ(str_format_real(out, 3.5, 6, 2), "  3,50");
    EXPECT_DOUBLE_EQ(str_to_real("  3,50 "), 3.5);
    // The point still counts as a decimal mark, so the comma after 1.234 ends the number.
    EXPECT_DOUBLE_EQ(str_to_real("1.234,5"), 1.234);
}

TEST(NumberTexts, ReadingRealsIsDecimalOnly) {
    struct read_case {
        std::string text;
        double value;
    };
    // Blanks are skipped even inside a number. The exponent is applied together with the digits:
    // 0.0001e400 is 1e396, beyond a double, and gives the largest one; 1000e-400 is 1e-397 and
    // gives 0.
    const read_case k_cases[] = {
        {"12.5", 12.5}, {" - 1 2 . 5", -12.5}, {"+3", 3}, {"3.", 3}, {".5", 0.5},
        {"1e3", 1000}, {"1e", 1}, {"2E-2x", 0.02}, {"abc", 0}, {"", 0}, {"-", 0}, {".", 0},
        {"inf", 0}, {"nan", 0}, {"0x1A", 0}, {"infinity", 0}, {"1e999", 1.7976931348623157e308},
        {"-1e999", -1.7976931348623157e308}, {"1e-999", 0}, {"12abc", 12},
        {std::string(400, '9'), 1.7976931348623157e308}, {"0." + std::string(400, '0') + "1", 0},
        {"0.0001e400", 1.7976931348623157e308}, {"1000e-400", 0},
    };
    for (const read_case& c : k_cases) {
        EXPECT_DOUBLE_EQ(str_to_real(c.text.c_str()), c.value) << c.text;
    }
}

TEST(NumberTexts, ReadingLongsSaturates) {
    struct read_case {
        const char* text;
        int32_t value;
    };
    // Here blanks are skipped only in front: - 5 gives 0, where str_to_real would read -5.
    const read_case k_cases[] = {
        {"42", 42}, {"  -17x", -17}, {"\t+8", 8}, {"x1", 0}, {"", 0}, {"- 5", 0},
        {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"99999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"-9999999999", INT32_MIN}, {"0x10", 0}, {"1.9", 1},
    };
    for (const read_case& c : k_cases) {
        EXPECT_EQ(str_to_long(c.text), c.value) << c.text;
    }
}

TEST(NumberTexts, Hexadecimal) {
    char out[32];
    EXPECT_STREQ(str_hex_text(out, 255), "$FF");
    EXPECT_STREQ(str_hex_text(out, -1), "$-1");
    EXPECT_STREQ(str_hex_text(out, -32768), "$-8000");
    EXPECT_STREQ(str_hex_dollar(out, 4096, 7), "  $1000");
    // A width that is too small is ignored here, where str_format_long would give stars.
    EXPECT_STREQ(str_hex_dollar(out, 4096, 2), "$1000");
    EXPECT_STREQ(str_hex(out, 30), "1E");
    EXPECT_STREQ(str_hex(out, 0), "0");
    EXPECT_STREQ(str_hex(out, -30), "-1E");
    EXPECT_STREQ(str_hex(out, INT32_MIN), "-80000000");
}

TEST(Numbers, MinMaxAndParts) {
    EXPECT_EQ(num_max_long(3, -4), 3);
    EXPECT_EQ(num_min_long(3, -4), -4);
    // Cutting goes towards zero, so -2.7 gives -2 and not -3.
    EXPECT_DOUBLE_EQ(num_int_part(-2.7), -2.0);
    EXPECT_NEAR(num_frac_part(-2.75), -0.75, 1e-12);
    EXPECT_DOUBLE_EQ(num_round(2.5), 3.0);
    EXPECT_DOUBLE_EQ(num_round(2.49), 2.0);
    EXPECT_DOUBLE_EQ(num_round(-2.3), -2.0);
    EXPECT_DOUBLE_EQ(num_round(-2.5), -3.0);
    EXPECT_DOUBLE_EQ(num_round(0.0), 0.0);
}

} // namespace
