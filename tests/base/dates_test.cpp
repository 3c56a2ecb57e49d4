/*
 * Checks the date and time functions against worked values, an unbroken run of days over two
 * centuries, three country orders and fixed-width texts. Dates go in as digit texts in the
 * country's order, become day numbers, and are compared as numbers or turned back into texts. The
 * country settings are process-wide: the fixture installs month-day-year before each test, and a
 * test changes them through use_country. Expected texts hold for the country in force at that
 * line, so moving a use_country call changes what they mean.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/dates.h"
#include "base/numbers.h"
#include "platform/dos_country.h"

namespace {

// The settings text starts with the order of day, month and year; its fourth place is the decimal
// character and its last the time separator. dt_reinit takes no argument, so it has to come after
// dos_set_country to find the new country in place. A failed ASSERT leaves only this helper, not
// the calling test.
void use_country(const char* settings) {
    dos_country_info c{};
    ASSERT_TRUE(dos_country_parse(settings, &c));
    dos_set_country(c);
    dt_reinit();
}

class Dates : public ::testing::Test {
protected:
    void SetUp() override { use_country("MDY.,/:"); }
};

TEST_F(Dates, WorkedExamples) {
    EXPECT_EQ(dt_day_number("01011995"), 728309);
    // 59 more than 1 January: the 31 days of January and 28 of February.
    EXPECT_EQ(dt_day_number("03011995"), 728368);
    int16_t d, m, y;
    dt_split_day_number(728309, &d, &m, &y); // through the month-13 wrap
    EXPECT_EQ(d, 1);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(y, 1995);
    dt_split_day_number(728368, &d, &m, &y);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(y, 1995);
    EXPECT_EQ(dt_weekday(728309), 1);
    char name[10];
    EXPECT_STREQ(dt_day_name(name, 728309), "Sunday   ");
    EXPECT_STREQ(dt_month_name(name, 728309), "January  ");
    char key[9];
    // The key is 99999999 less the day number, 99999999 - 728309 = 99271690, so later dates get
    // smaller keys.
    EXPECT_STREQ(dt_descending_key(key, "01011995"), "99271690");
    char text[9];
    EXPECT_STREQ(dt_day_number_text(text, "01011995"), "728309  ");
    // The longest text, such as Wednesday, September 30, 1995. with its full stop, takes 30
    // characters and the NUL; shorter ones are filled with blanks.
    char longdate[31];
    EXPECT_STREQ(dt_long_date(longdate, "01011995"), "Sunday, January  1, 1995.     ");
}

TEST_F(Dates, DayNumbersRoundTripOverTheExactRange) {
    // Every day from 1 January 1901 to 31 December 2100: consecutive
    // numbers, the split gives the date back, weekdays cycle.
    int32_t previous = 0;
    int weekday = 0;
    for (int year = 1901; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            // February's length comes from dt_is_leap_year, so a year on which it and the day
            // numbering disagree breaks the chain of numbers around 1 March.
            int last = lengths[month - 1] + (month == 2 && dt_is_leap_year(static_cast<int16_t>(year)));
            for (int day = 1; day <= last; ++day) {
                char date[32];
                std::snprintf(date, sizeof date, "%02d%02d%04d", month, day, year);
                int32_t n = dt_day_number(date);
                if (previous != 0) {
                    ASSERT_EQ(n, previous + 1) << date;
                    ASSERT_EQ(dt_weekday(n), weekday % 7 + 1) << date;
                }
                previous = n;
                weekday = dt_weekday(n);
                char back[9];
                ASSERT_STREQ(dt_from_day_number(back, n), date);
            }
        }
    }
}

TEST_F(Dates, Validation) {
    // 29 February is taken in 1996 and 2000 but not in 1900, a century year that 400 does not
    // divide. A date can be valid without being complete.
    struct { const char* date; int valid; int complete; } cases[] = {
        {"02291996", 1, 1}, {"02291995", 0, 0}, {"02291900", 0, 0}, {"02292000", 1, 1},
        {"04311995", 0, 0}, {"12311995", 1, 1}, {"13011995", 0, 0}, {"01001995", 0, 0},
        {"010195", 1, 0},   // two-digit year: the century is put in front
        {"0101 995", 1, 0}, // a blank in the 7th place cuts the text there
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dt_validate(c.date), c.valid) << c.date;
        EXPECT_EQ(dt_is_complete_date(c.date), c.complete) << c.date;
    }
    // A day of 00 counts as day 1 for the day number.
    EXPECT_EQ(dt_day_number("01001995"), 728309);
}

TEST_F(Dates, CountryOrders) {
    struct { const char* country; const char* date; const char* formatted; } cases[] = {
        {"MDY.,/:", "03151995", "03/15/1995"},
        {"DMY,./:", "15031995", "15/03/1995"},
        {"YMD. -:", "19950315", "1995/03/15"},
    };
    for (const auto& c : cases) {
        use_country(c.country);
        // 728382 is 728368, the number of 1 March, plus 14, whichever order the digits come in.
        // The formatted text keeps its slashes even for the third country, whose settings have a
        // hyphen.
        EXPECT_EQ(dt_day_number(c.date), 728382) << c.country;
        char back[9];
        EXPECT_STREQ(dt_from_day_number(back, 728382), c.date) << c.country;
        char f[11];
        EXPECT_STREQ(dt_format_date(f, c.date), c.formatted) << c.country;
    }
    // Day-month-year reads 150395 as 15 March of the century's year 95.
    use_country("DMY,./:");
    EXPECT_STREQ(num_decimal_char, ",") << "number texts follow the country";
    EXPECT_TRUE(set_contains(&num_digit_set, ','));
    EXPECT_FALSE(set_contains(&num_digit_set, '.'));
    for (int c : {'0', '9', '-', ' '}) EXPECT_TRUE(set_contains(&num_digit_set, c));
    EXPECT_FALSE(set_contains(&num_digit_set, '+'));
    // Taken from the library and not written as a number, so the expected year holds for whichever
    // century is in force.
    std::string century = dt_century;
    int16_t d, m, y;
    dt_split_day_number(dt_day_number("150395"), &d, &m, &y);
    EXPECT_EQ(d, 15);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(y, std::stoi(century) * 100 + 95);
    use_country("YMD. -:");
    dt_split_day_number(dt_day_number("950315"), &d, &m, &y);
    EXPECT_EQ(y, std::stoi(century) * 100 + 95);
}

TEST_F(Dates, DifferencesAndLeapDays) {
    int32_t a = dt_day_number("11201995");
    int32_t b = dt_day_number("02101996");
    for (int swap = 0; swap < 2; ++swap) {
        int16_t d, m, y;
        if (swap) dt_difference(b, a, &d, &m, &y);
        else dt_difference(a, b, &d, &m, &y);
        EXPECT_EQ(y, 0);
        // Two whole months from 20 November reach 20 January; 11 days to the end of January and 10
        // in February make 21. The swapped call must give the same parts, not negative ones.
        EXPECT_EQ(m, 2);
        EXPECT_EQ(d, 21);
    }
    char t[8];
    EXPECT_STREQ(dt_diff_days_text(t, a, b), "21");
    EXPECT_STREQ(dt_diff_months_text(t, a, b), " 2");
    EXPECT_STREQ(dt_diff_years_text(t, a, b), "   0");
    int16_t d, m, y;
    dt_difference(dt_day_number("03151990"), dt_day_number("03201995"), &d, &m, &y);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(d, 5);
    struct { const char* from; const char* to; int leap_days; } cases[] = {
        {"01011995", "12311995", 0},
        {"01011996", "12311996", 1},
        {"03011996", "12311996", 0}, // after the 29th of the first year
        {"01011996", "02291996", 0}, // up to the 29th of the last year
        {"01011995", "03011996", 1},
        {"01011901", "12312000", 25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dt_leap_days_between(dt_day_number(c.from), dt_day_number(c.to)), c.leap_days)
            << c.from << " " << c.to;
    }
}

TEST_F(Dates, TimeTexts) {
    char t[16];
    // The digits are hours, minutes, seconds and hundredths, two each; 23 becomes 23 - 12 = 11 pm.
    EXPECT_STREQ(dt_time_format(t, DT_HOUR | DT_MINUTES | DT_SUFFIX | DT_TWELVE_HOUR, "23450000"), "11:45 pm");
    EXPECT_STREQ(dt_time_format(t, DT_HOUR, "07000000"), " 7");
    EXPECT_STREQ(dt_time_format(t, 0, "07000000"), "");
    EXPECT_STREQ(dt_time_format(t, DT_HOUR | DT_TWELVE_HOUR | DT_SUFFIX, "13000000"), " 1 pm");
    EXPECT_STREQ(dt_time_format(t, 0x0F, "09050712"), " 9:05:07.12");
    EXPECT_STREQ(dt_format_time(t, "090507"), "09:05:07");
    EXPECT_STREQ(dt_format_time(t, "09050712"), "09:05:07.12");
    use_country("DMY,...");
    EXPECT_STREQ(dt_format_time(t, "09050712"), "09.05.07,12");
    // Back to month-day-year, since the date expected below is built in that order.
    use_country("MDY.,/:");
    char today[9];
    dt_today(today);
    int yy, mm, dd, wd;
    dos_get_date(&yy, &mm, &dd, &wd);
    char expect[32];
    std::snprintf(expect, sizeof expect, "%02d%02d%04d", mm, dd, yy);
    EXPECT_STREQ(today, expect);
    // dos_get_date counts weekdays from 0 and dt_weekday from 1, both starting on Sunday.
    EXPECT_EQ(dt_weekday(dt_day_number(today)), wd + 1);
    char digits[9];
    EXPECT_EQ(std::strlen(dt_time_digits(digits)), 8u);
    EXPECT_EQ(std::strlen(dt_time_text(t, 0)), 8u);
    EXPECT_EQ(std::strlen(dt_time_text(t, 1)), 8u);
    EXPECT_EQ(std::strlen(dt_time_text(t, 2)), 11u);
    double s = dt_seconds_now();
    EXPECT_TRUE(s >= 0 && s < 86400);
}

} // namespace
