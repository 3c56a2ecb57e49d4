/*
 * Checks the utility runtime's date routines against fixed day numbers and texts and, in places,
 * against the main library's own results. The country setting belongs to the whole process, so the
 * fixture saves it, the tests install the one they need and the teardown puts it back. Both
 * libraries' date units are started again after each change of country, so that neither goes on
 * with the settings of the country before.
 */
#include "utilrt/base/dates.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/dates.h"
#include "platform/dos_country.h"
#include "tests/base/terminal_test_env.h"

namespace {

using ut::pstr;

// Runs with a country of its own for the length of one test.
class UtilityDates : public ::testing::Test {
protected:
    void SetUp() override { saved = dos_country(); }
    // A text that does not parse ends only this helper, not the calling test, which then goes on
    // with the country it had.
    void country(const char* value) {
        dos_country_info c{};
        ASSERT_TRUE(dos_country_parse(value, &c));
        dos_set_country(c);
        dt_reinit();
        ut::dt_init();
    }
    void TearDown() override {
        dos_set_country(saved);
        dt_reinit();
        ut::dt_init();
    }
    dos_country_info saved{};
};

TEST_F(UtilityDates, FormatUsesTheCountrySeparator) {
    country("MDY.,-:");
    EXPECT_EQ(ut::dt_format_date("03151995").str(), "03-15-1995");
    country("YMD.,/:");
    EXPECT_EQ(ut::dt_format_date("19950315").str(), "1995/03/15");
}

TEST_F(UtilityDates, DayNumbersFromLooseTexts) {
    country("MDY.,/:");
    ASSERT_STREQ(ut::dt_century, "20") << "the clock of the tests is in 2026";
    struct row {
        const char* text;
        int32_t day;
    };
    // 1995 is no leap year, so March 1 is 728309 + 31 + 28 = 728368. In "0101 5" the blank is read
    // as 0, which makes the year 05 and, with the century, 2005.
    const row rows[] = {
        {"01011995", 728309},
        {"03011995", 728368},
        {"03011995  ", 728368},  // trailing blanks go while longer than 6
        {" 1011995", 728309},    // a blank counts as 0
        {"01001995", 728309},    // day 0 counts as 1
        {"010195", ::dt_day_number("01012095")}, // the century is put in
        {"0101 5", ::dt_day_number("01012005")},
        {"01011995XYZ", 728309}, // at most 10 characters are read
    };
    for (const row& r : rows) EXPECT_EQ(ut::dt_day_number(r.text), r.day) << '"' << r.text << '"';
    country("DMY.,/:");
    EXPECT_EQ(ut::dt_day_number("010395"), ::dt_day_number("01032095"));
}

TEST_F(UtilityDates, NamesWithoutRangeCheck) {
    // 728309 leaves 1 when divided by 7, and weekday 1 is Sunday.
    EXPECT_EQ(ut::dt_weekday(728309), 1);
    EXPECT_EQ(ut::dt_day_name(728309).str(), "Sunday   ");
    EXPECT_EQ(ut::dt_month_name(728368).str(), "March    ");
    EXPECT_EQ(ut::dt_day_name(728309).size(), 9);
    // Weekday 0 (day number 0) reads the entry before the weekdays: the
    // month table's last one.
    EXPECT_EQ(ut::dt_day_name(0).str(), "December ");
}

TEST_F(UtilityDates, LongDateIsThirtyCharacters) {
    country("MDY.,/:");
    const pstr d = ut::dt_long_date("01011995");
    EXPECT_EQ(d.str(), "Sunday, January  1, 1995.     ");
    EXPECT_EQ(d.size(), 30);
    // Room for thirty characters and the closing NUL.
    char main_form[31];
    EXPECT_EQ(d.str(), ::dt_long_date(main_form, "01011995")) << "the same result as the main library";
}

TEST_F(UtilityDates, TodayAndTimeComeFromTheClock) {
    country("DMY.,/:");
    EXPECT_EQ(ut::dt_today().str(), "04032026");
    EXPECT_EQ(ut::dt_time_digits().size(), 8);
    EXPECT_EQ(ut::dt_format_time("09150000").str(), "09:15:00.00");
    EXPECT_EQ(ut::dt_year_of(728309), 1995);
    EXPECT_EQ(ut::dt_day_of(728368), 1);
}

} // namespace
