/*
 * Wraps the main library's date functions for length-prefixed texts. A date text goes through
 * read_date, which splits it into day, month and year by the country's positions, and
 * day_number_of, which lays the parts out again as eight digits for the main library to count.
 * Names come from the joined table here instead of the library. The country data is shared with
 * the main library, so dt_init must have run before positions or separators are used.
 */
#include "utilrt/base/dates.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/dates.h"
#include "base/numbers.h"
#include "utilrt/base/helpers.h"

namespace ut {

// These refer to the first characters of the main library's own texts, so there is no second copy
// to keep in step.
const char& num_decimal_char = ::dt_decimal_sep[0];
const char& num_thousands_char = ::dt_thousands_sep[0];
const char& dt_date_sep = ::dt_date_sep[0];
const char& dt_time_sep = ::dt_time_sep[0];

// Each name must be padded to exactly nine characters, because the macro picks nine by position
// and writes 9 as the length.
#define UT_NAME(text) {9, text[0], text[1], text[2], text[3], text[4], text[5], text[6], text[7], text[8]}
const uint8_t dt_name_table[UT_NAME_ENTRIES][10] = {
    UT_NAME("January  "), UT_NAME("February "), UT_NAME("March    "), UT_NAME("April    "),
    UT_NAME("May      "), UT_NAME("June     "), UT_NAME("July     "), UT_NAME("August   "),
    UT_NAME("September"), UT_NAME("October  "), UT_NAME("November "), UT_NAME("December "),
    UT_NAME("Sunday   "), UT_NAME("Monday   "), UT_NAME("Tuesday  "), UT_NAME("Wednesday"),
    UT_NAME("Thursday "), UT_NAME("Friday   "), UT_NAME("Saturday "),
};
#undef UT_NAME

namespace {

constexpr int FIRST_WEEKDAY = 12; // entry of weekday 1

pstr name_entry(int index) {
    // Inside the joined table no range is checked; an index outside it
    // would read other memory and gives the main library's invalid name.
    if (index < 0 || index >= UT_NAME_ENTRIES) return pstr("Invalid  ");
    const uint8_t* e = dt_name_table[index];
    return pstr(std::string_view(reinterpret_cast<const char*>(e + 1), e[0]));
}

struct ymd {
    int day, month, year;
};

// With the year at position 5 and a century of "19", "010295" becomes "01021995" and gives the
// year 1995.
ymd read_date(const pstr& date) {
    dt_init();
    std::string s(date.view().substr(0, UT_DATE_TEXT_MAX));
    while (s.size() > 6 && s.back() == ' ') s.pop_back();
    if (s.size() <= 6) {
        size_t at = static_cast<size_t>(dt_year_pos - 1);
        // A text shorter than the year's place gets the century at its end; inserting beyond the
        // end would throw.
        if (at > s.size()) at = s.size();
        s.insert(at, dt_century);
    }
    // Done after the trimming, which could no longer tell trailing blanks from digits.
    for (char& c : s)
        if (c == ' ') c = '0';
    // Positions count from 1. A part that starts past the end is read as an empty text, where
    // substr could throw.
    auto part = [&](int pos, int count) {
        size_t start = static_cast<size_t>(pos - 1);
        return start >= s.size() ? pstr() : pstr(std::string_view(s).substr(start, static_cast<size_t>(count)));
    };
    return {str_to_int(part(dt_day_pos, 2)), str_to_int(part(dt_month_pos, 2)), str_to_int(part(dt_year_pos, 4))};
}

// The day number of a date through the main library's rule.
int32_t day_number_of(const ymd& d) {
    // Only the counting takes day 0 as 1; the ymd keeps its 0, and dt_long_date prints the day
    // from there.
    char parts[3][16];
    std::snprintf(parts[0], sizeof parts[0], "%02d", d.day == 0 ? 1 : d.day);
    std::snprintf(parts[1], sizeof parts[1], "%02d", d.month);
    std::snprintf(parts[2], sizeof parts[2], "%04d", d.year);
    // Each part fits its width (2, 2, 4): the values come from texts of
    // those widths.
    std::string text(8, '0');
    text.replace(static_cast<size_t>(::dt_day_pos - 1), 2, parts[0], 2);
    text.replace(static_cast<size_t>(::dt_month_pos - 1), 2, parts[1], 2);
    text.replace(static_cast<size_t>(::dt_year_pos - 1), 4, parts[2], 4);
    return ::dt_day_number(text.c_str());
}

pstr trimmed(const pstr& text) { return str_trim_right(text); }

} // namespace

void dt_init() { ::dt_init(); }

int dt_is_leap_year(int16_t year) { return ::dt_is_leap_year(year); }

// Short texts are filled with blanks to eight so that the cuts stay in range. With "/" as
// separator, year-last "01022020" gives "01/02/2020" and year-first "20200102" gives "2020/01/02".
pstr dt_format_date(const pstr& date) {
    dt_init();
    std::string s(date.view().substr(0, 8));
    s.resize(8, ' ');
    const std::string sep(1, dt_date_sep);
    if (dt_year_pos == 5) return pstr(s.substr(0, 2) + sep + s.substr(2, 2) + sep + s.substr(4, 4));
    return pstr(s.substr(0, 4) + sep + s.substr(4, 2) + sep + s.substr(6, 2));
}

pstr dt_format_time(const pstr& digits) {
    char buf[32];
    return pstr(::dt_format_time(buf, pstr_c(digits).c_str()));
}

int32_t dt_day_number(const pstr& date) { return day_number_of(read_date(date)); }

void dt_split_day_number(int32_t n, int16_t* day, int16_t* month, int16_t* year) {
    ::dt_split_day_number(n, day, month, year);
}

int dt_weekday(int32_t n) { return ::dt_weekday(n); }

pstr dt_day_name(int32_t n) { return name_entry(FIRST_WEEKDAY + dt_weekday(n) - 1); }

// Months count from 1 and entries from 0; a month of 0 would give -1 and so the invalid name.
pstr dt_month_name(int32_t n) { return name_entry(::dt_month_of(n) - 1); }

int16_t dt_day_of(int32_t n) { return ::dt_day_of(n); }

int16_t dt_year_of(int32_t n) { return ::dt_year_of(n); }

pstr dt_long_date(const pstr& date) {
    const ymd d = read_date(date);
    const int32_t n = day_number_of(d);
    // The table's names carry padding, which must go before the punctuation follows.
    std::string s = trimmed(dt_day_name(n)).str() + ", " + trimmed(dt_month_name(n)).str() + " " +
                    str_format_long(d.day, 2).str() + ", " + str_format_long(d.year, 4).str() + ".";
    // "Wednesday, September 30, 2020." fills the 30 characters exactly; anything longer is cut and
    // shorter dates are padded.
    if (s.size() > static_cast<size_t>(UT_LONG_DATE_WIDTH)) s.resize(UT_LONG_DATE_WIDTH);
    return str_pad(pstr(s), UT_LONG_DATE_WIDTH, 1);
}

pstr dt_today() {
    char buf[16];
    return pstr(::dt_today(buf));
}

pstr dt_time_digits() {
    char buf[16];
    return pstr(::dt_time_digits(buf));
}

double dt_seconds_now() { return ::dt_seconds_now(); }

pstr dt_time_text(int form) {
    char buf[16];
    return pstr(::dt_time_text(buf, form));
}

} // namespace ut
