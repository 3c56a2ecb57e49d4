#include <gtest/gtest.h>

#include <string>

#include "base/dates.h"
#include "base/numbers.h"
#include "forms/number_format.h"
#include "forms/pictures.h"

namespace {

std::string expand(const char* picture) {
    char out[PIC_BUFFER];
    return pic_expand(out, picture);
}

TEST(PictureExpand, RepeatCountsAndLimits) {
    struct Case { std::string picture, expanded; } cases[] = {
        {"3#", "###"},
        {"8U", "UUUUUUUU"},
        {"6#.2#", "######.##"},
        {"##/##/##", "##/##/##"},
        {"0X", "BAD PIC"},
        {"256X", "BAD PIC"},
        {"99999999999X", "BAD PIC"},
        {"10X  ", "XXXXXXXXXX"},
        {"255X", std::string(255, 'X')},
        // Past the longest picture the library keeps: refused, never overrun.
        {"255X1X", "BAD PIC"},
        {"200X200#", "BAD PIC"},
        {std::string(256, 'X'), "BAD PIC"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(expand(c.picture.c_str()), c.expanded) << c.picture;
}

TEST(PictureExpand, InPlace) {
    char buffer[PIC_BUFFER] = "2A-3#";
    pic_expand(buffer, buffer);
    EXPECT_STREQ(buffer, "AA-###");
}

TEST(PictureMeasures, PositionsAndDecimals) {
    EXPECT_EQ(pic_input_positions("##/##/##", 'C'), 6);
    EXPECT_EQ(pic_input_positions("6#.2#", 'N'), 9);
    EXPECT_EQ(pic_input_positions("6#.2#", 'C'), 8);
    EXPECT_EQ(pic_input_positions("BAD PIC", 'C'), 2);  // B and A are places
    EXPECT_EQ(pic_decimals("######.##"), 2);
    EXPECT_EQ(pic_decimals("######"), 0);
    EXPECT_TRUE(pic_is_plain('N', "6#.2#"));
    EXPECT_FALSE(pic_is_plain('N', "Z###.##"));
    EXPECT_TRUE(pic_is_plain('C', "20S"));
    EXPECT_FALSE(pic_is_plain('C', "##/##/##"));
}

class FieldFormat : public ::testing::Test {
protected:
    void SetUp() override {
        pic_skip_check = true;
        pic_blank_empty = true;
    }
    std::string format(const char* value, char type, const char* picture, int first = 0, int count = 0) {
        char out[PIC_BUFFER];
        return fld_format(out, value, type, first, count, picture);
    }
};

TEST_F(FieldFormat, Table) {
    struct Case { const char* value; char type; const char* picture; std::string shown; } cases[] = {
        {"123199", 'C', "##/##/##", "12/31/99"},
        {"        ", 'C', "8U", "        "},
        {"12", 'C', "##/##/##", "12/  /  "},
        {"  12.5", 'N', "####.##", "ERR"},
        {"  12.50", 'N', "####.##", "  12.50"},
        {"   0.00", 'N', "Z###.##", "       "},
        {"  12.50", 'N', "Z###.##", "  12.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(c.value, c.type, c.picture), c.shown) << c.value << " " << c.picture;
}

TEST_F(FieldFormat, BlankEmptyOffMergesLiterals) {
    pic_blank_empty = false;
    EXPECT_EQ(format("      ", 'C', "##/##/##"), "  /  /  ");
}

TEST_F(FieldFormat, PartOfTheText) {
    EXPECT_EQ(format("123199", 'C', "##/##/##", 4, 2), "31");
    EXPECT_EQ(format("123199", 'C', "##/##/##", 0, 3), "12/");
    EXPECT_EQ(format("123199", 'C', "##/##/##", 20, 3), "");
}

TEST_F(FieldFormat, MismatchShowsNoticeAndEmptyText) {
    static std::string first, second;
    pic_mismatch_notice = [](const char* a, const char* b) { first = a; second = b; };
    pic_skip_check = false;
    EXPECT_EQ(format("1231", 'C', "##/##/##"), "");
    EXPECT_TRUE(pic_last_mismatch);
    EXPECT_EQ(first, "Field / Picture MISMATCH.  Field Len =4Picture Indicates Len =6");
    EXPECT_EQ(second, "\"1231\",\"##/##/##\"");
    EXPECT_EQ(format("123199", 'C', "##/##/##"), "12/31/99");
    EXPECT_FALSE(pic_last_mismatch);
    pic_mismatch_notice = nullptr;
}

std::string number(const char* value, const char* picture, int width, char mode) {
    char out[PIC_NUMBER_MAX + 1];
    return pic_format_number(out, value, picture, width, mode);
}

TEST(NumberPicture, Table) {
    struct Case { const char* value; const char* picture; int width; char mode; std::string out; } cases[] = {
        {"   -12.50", "######.##-", 12, 'R', "      -12.50"},
        {"    12.50", "######.##+", 12, 'R', "      +12.50"},
        {"    12.50", "######.##-", 12, 'R', "       12.50"},  // a blank in front, then aligned
        {"    12.50", "######.##-", 0, 'N', "     12.50"},
        {"   -12.50", "######.##+", 0, 'N', "    -12.50"},
        {"1234.56", "#,###.##", 8, 'R', "1,234.56"},
        {"  12.50", "#,###.##", 8, 'R', "   12.50"},
        {"12345.67", "#,###.##", 8, 'R', "12345.67"},  // as long as the picture: no separators
        {"   123", "@@@@@@", 6, 'R', "000123"},
        {"   123", "******", 6, 'R', "***123"},
        // With a fill the separator is written: the fill ends the leading part.
        {"  12.50", "*,***.##", 8, 'R', "*,*12.50"},
        {"  12.50", "@,@@@.##", 8, 'R', "0,012.50"},
        {" 1234.56", "**,***.##", 9, 'R', "*1,234.56"},
        {"  12.50", "$####.##", 0, 'N', "  $12.50"},
        {"  123", "Z####", 0, 'N', "  123"},
        {"   abc", "<XXXXXXXXXX>", 12, 'N', "abc"},
        {"ab", "XX-XX", 0, 'N', "ab-  "},
        {"ab", "", 4, 'L', "ab  "},
        {"ab", "", 5, 'C', "ab   "},  // merged into five X first
        {"ab", "2X", 5, 'C', "  ab "},
        {"abcdef", "", 3, 'R', "abc"},  // the empty picture is the width in X
        {"abcdef", "XXXX", 3, 'F', "aaa"},
        {"abcdef", "4X", 2, 'C', "abcd"},  // longer than the width: as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(number(c.value, c.picture, c.width, c.mode), c.out)
            << "'" << c.value << "' " << c.picture << " " << c.mode;
}

TEST(NumberPicture, FillModeIsCapped) {
    EXPECT_EQ(number("x", "X", 300, 'F'), std::string(254, 'x'));
}

TEST(NumberPicture, CommaCountry) {
    num_decimal_char[0] = ',';
    dt_thousands_sep[0] = '.';
    EXPECT_EQ(number("1234,56", "#.###,##", 8, 'R'), "1.234,56");
    EXPECT_EQ(pic_decimals("###,##"), 2);
    num_decimal_char[0] = '.';
    dt_thousands_sep[0] = ',';
}

TEST(NumberText, ApplyAndComplement) {
    struct Case { const char* value; const char* operand; char op; std::string out; } cases[] = {
        {"  10.50", "2", '+', "  12.50"},
        {"  10.50", "0.5", '-', "  10.00"},
        {"  10.50", "2", '*', "  21.00"},
        {"  10.50", "2", '/', "   5.25"},
        {"  10.50", "0", '/', "  10.50"},  // no "inf" in a stored number
        {"  10.5", "0", '?', "  10.5"},
        {"  99", "5", '+', " 104"},
        {"999", "5", '+', "100"},  // cut to the width
    };
    for (const auto& c : cases) {
        char value[64];
        std::snprintf(value, sizeof value, "%s", c.value);
        num_apply(value, c.operand, c.op);
        EXPECT_EQ(std::string(value), c.out) << c.value << c.op << c.operand;
    }
    char out[64];
    EXPECT_STREQ(num_descending_complement(out, "  123.45"), "99875.55");
    EXPECT_STREQ(num_descending_complement(out, "  12"), "9987");
}

}  // namespace
