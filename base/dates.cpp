/*
 * Converts between date texts in the country's order, day numbers and readable dates and times.
 * Texts go through read_date, which splits them by the positions that dt_init sets, and
 * day_number_of turns the parts into a number; dt_split_day_number is the way back. Differences,
 * weekdays and keys are worked out from day numbers. Functions that depend on the country's
 * settings call dt_init themselves, so callers need no set-up. Results are written to the caller's
 * buffer, which must have room for the text and its terminator.
 */
#include "base/dates.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/charset.h"
#include "base/keyboard.h"
#include "base/numbers.h"
#include "platform/clock.h"
#include "platform/dos_country.h"
#include "platform/video.h"

// Defaults until dt_init replaces them: month first, so "03152024" is 15 March 2024. Positions
// count from 1.
uint8_t dt_order = 0;
uint8_t dt_day_pos = 3;
uint8_t dt_month_pos = 1;
uint8_t dt_year_pos = 5;
char dt_century[3] = "19";
char dt_date_sep[2] = "/";
char dt_time_sep[2] = ":";
char dt_decimal_sep[2] = ".";
char dt_thousands_sep[2] = ",";

const char dt_month_names[13][10] = {
    "Invalid  ", "January  ", "February ", "March    ", "April    ", "May      ", "June     ",
    "July     ", "August   ", "September", "October  ", "November ", "December ",
};
const char dt_weekday_names[8][10] = {
    "Invalid  ", "Sunday   ", "Monday   ", "Tuesday  ", "Wednesday", "Thursday ", "Friday   ", "Saturday ",
};

namespace {

bool g_dt_ready = false;

// Positions of day, month and year in a date text, by country date order.
constexpr uint8_t POSITIONS[3][3] = {{3, 1, 5}, {1, 3, 5}, {7, 5, 1}};

// Month lengths for date differences (February is taken as 28 there).
constexpr int MONTH_LENGTHS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// "%*ld" in width, cut to width characters.
std::string format_long(long value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*ld", width, value);
    std::string s = buf;
    // Padding and cutting together make the text exactly width long, so putting it into a date
    // leaves the date at 8 characters.
    if (s.size() > static_cast<size_t>(width)) s.resize(static_cast<size_t>(width));
    return s;
}

// "%*.*f" in width, cut to width characters.
std::string format_real(double value, int width, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
    std::string s = buf;
    if (s.size() > static_cast<size_t>(width)) s.resize(static_cast<size_t>(width));
    return s;
}

char* put(char* dst, const std::string& s) {
    std::memcpy(dst, s.c_str(), s.size() + 1);
    return dst;
}

// The standard conversion of a number text: blanks skipped, a sign, digits.
long text_to_long(const std::string& s) { return std::strtol(s.c_str(), nullptr, 10); }

std::string part(const std::string& s, int pos, int count) {
    size_t start = static_cast<size_t>(pos - 1);
    // A part beyond the end is empty and later reads as 0, so a short date yields zeros instead of
    // an exception.
    if (start >= s.size()) return std::string();
    return s.substr(start, static_cast<size_t>(count));
}

double trunc_real(double x) { return std::trunc(x); }

struct ymd {
    long day, month, year;
};

// Reads a date text as the date services do.
ymd read_date(const char* date) {
    dt_init();
    std::string s = date;
    // Trailing blanks mark a short date: "031524" and two blanks is cut to 6 characters here.
    if (s.size() > 6 && s[6] == ' ') s.resize(6);
    else if (s.size() > 7 && s[7] == ' ') s.resize(7);
    if (s.size() <= 6) {
        size_t at = static_cast<size_t>(dt_year_pos - 1);
        // insert throws when the place lies beyond the end, so a very short text gets the century
        // at its end.
        if (at > s.size()) at = s.size();
        // With the month first and century "20", "031524" becomes "03152024"; with the year first,
        // "240315" becomes "20240315".
        s.insert(at, dt_century);
    }
    return {text_to_long(part(s, dt_day_pos, 2)), text_to_long(part(s, dt_month_pos, 2)),
            text_to_long(part(s, dt_year_pos, 4))};
}

int32_t day_number_of(long day, long month, long year) {
    // A date without a day counts as the first of its month.
    if (day == 0) day = 1;
    // For 15 March 2024 the terms are 91, 738870 and 15, together 738976; the step below takes one
    // off and leaves 738975.
    double n = trunc_real(static_cast<double>(month) * 30.57) +
               trunc_real(static_cast<double>(year) * 365.25 - 395.25) + static_cast<double>(day);
    // The multiples of 30.57 run 30, 61, 91, 122, as if February had 30 days. From March on, one
    // day comes off in a leap year and two in other years.
    if (month > 2) {
        n -= 1;
        if (!dt_is_leap_year(static_cast<int16_t>(year))) n -= 1;
    }
    return static_cast<int32_t>(n);
}

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string current_time_digits() {
    int h, m, s, hs;
    dos_get_time(&h, &m, &s, &hs);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d", h, m, s, hs);
    return buf;
}

} // namespace

void dt_init() {
    if (g_dt_ready) return;
    // Set before the work is done because dt_today, called below, calls dt_init again; without it
    // the two would call each other endlessly.
    g_dt_ready = true;
    // The country comes straight from the platform here; the keyboard
    // need not be started for it.
    dos_country_info c = dos_country();
    // An unknown date format falls back to the month-first order, which also keeps the index
    // within POSITIONS.
    dt_order = c.date_format <= 2 ? c.date_format : 0;
    dt_day_pos = POSITIONS[dt_order][0];
    dt_month_pos = POSITIONS[dt_order][1];
    dt_year_pos = POSITIONS[dt_order][2];
    char today[9];
    // Needs the positions set just above. In 2024 the first two year digits give the century "20"
    // for six-digit dates.
    dt_today(today);
    dt_century[0] = today[dt_year_pos - 1];
    dt_century[1] = today[dt_year_pos];
    dt_century[2] = '\0';
    dt_decimal_sep[0] = c.decimal;
    dt_thousands_sep[0] = c.thousands;
    dt_date_sep[0] = c.date_separator;
    dt_time_sep[0] = c.time_separator;
    // The number texts honour the country's decimal character from here on.
    num_decimal_char[0] = c.decimal;
    num_decimal_char[1] = '\0';
    // The characters accepted in number texts: digits, minus, blank and the country's decimal
    // character.
    const char digits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '-', ' ', c.decimal, '\0'};
    set_of_string(&num_digit_set, digits);
}

void dt_reinit() {
    // Dropping the flag makes dt_init read the country's settings and the century again.
    g_dt_ready = false;
    dt_init();
}

int dt_is_leap_year(int16_t year) {
    return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

int dt_validate(const char* date) {
    ymd d = read_date(date);
    // A blank date ends here, since its month reads as 0. The year is not checked; it only settles
    // whether February has 29 days.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return 0;
    if ((d.month == 4 || d.month == 6 || d.month == 9 || d.month == 11) && d.day > 30) return 0;
    if (d.month == 2 && d.day > (dt_is_leap_year(static_cast<int16_t>(d.year)) ? 29 : 28)) return 0;
    return 1;
}

int dt_is_complete_date(const char* date) {
    // Stricter than dt_validate, which also accepts a six-digit date and supplies the century.
    return dt_validate(date) && std::strchr(date, ' ') == nullptr && std::strlen(date) == 8 ? 1 : 0;
}

int32_t dt_day_number(const char* date) {
    ymd d = read_date(date);
    return day_number_of(d.day, d.month, d.year);
}

void dt_split_day_number(int32_t n, int16_t* day, int16_t* month, int16_t* year) {
    // A first estimate of the year: 738975 / 365.26 is 2023.1, which gives 2024.
    double y = trunc_real(static_cast<double>(n) / 365.26) + 1;
    double m = 0, dd = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The day within the year on the 30.57 scale: 738975 less 738870 is 105.
        double d = trunc_real(static_cast<double>(n) + trunc_real(395.25 - y * 365.25));
        int e = dt_is_leap_year(static_cast<int16_t>(y)) ? 1 : 2;
        // Puts back the days that day_number_of takes off from March on. In 2024, 105 becomes 106,
        // which is month 3 and, less 91, day 15; 29 February stays at 90 and is left alone.
        if (d > 91 - e) d += e;
        m = trunc_real(d / 30.57);
        dd = trunc_real(d - trunc_real(m * 30.57));
        // 1 January 2024 is 738901: the first pass takes 2023 and arrives at month 13, the second
        // takes 2024 and gives month 1, day 1.
        if (m <= 12) break;
        // Early in January the first estimate gives the year before. The
        // date is worked out again in the right year: taking month 13 as
        // January of the next year is a day off when the year before is
        // not a leap year as the estimate assumed (1-18 January 1901).
        y += 1;
    }
    *day = static_cast<int16_t>(dd);
    *month = static_cast<int16_t>(m);
    *year = static_cast<int16_t>(y);
}

char* dt_from_day_number(char* dst, int32_t n) {
    dt_init();
    int16_t d, m, y;
    dt_split_day_number(n, &d, &m, &y);
    std::string s(8, ' ');
    s.replace(static_cast<size_t>(dt_day_pos - 1), 2, format_long(d, 2));
    s.replace(static_cast<size_t>(dt_month_pos - 1), 2, format_long(m, 2));
    s.replace(static_cast<size_t>(dt_year_pos - 1), 4, format_long(y, 4));
    s.resize(8);
    // The numbers are padded with blanks, so 15 March 2024 is " 3152024" until this makes it
    // "03152024".
    for (char& c : s) {
        if (c == ' ') c = '0';
    }
    return put(dst, s);
}

int16_t dt_day_of(int32_t n) {
    int16_t d, m, y;
    dt_split_day_number(n, &d, &m, &y);
    return d;
}

int16_t dt_month_of(int32_t n) {
    int16_t d, m, y;
    dt_split_day_number(n, &d, &m, &y);
    return m;
}

int16_t dt_year_of(int32_t n) {
    int16_t d, m, y;
    dt_split_day_number(n, &d, &m, &y);
    return y;
}

int dt_weekday(int32_t n) {
    double k = static_cast<double>(n) - 1;
    // 738975 less 1 leaves 5 when divided by 7, so the result is 6, Friday in dt_weekday_names.
    // Day numbers from 1 up give 1 to 7.
    return static_cast<int>((k - trunc_real(k / 7.0) * 7) + 1);
}

char* dt_day_name(char* dst, int32_t n) {
    int w = dt_weekday(n);
    // The names are padded to 9 characters, so dst needs 10 bytes. Day number 0 gives weekday 0
    // and the text "Invalid".
    return put(dst, dt_weekday_names[(w >= 1 && w <= 7) ? w : 0]);
}

char* dt_month_name(char* dst, int32_t n) {
    int m = dt_month_of(n);
    return put(dst, dt_month_names[(m >= 0 && m <= 12) ? m : 0]);
}

char* dt_long_date(char* dst, const char* date) {
    ymd d = read_date(date);
    int32_t n = day_number_of(d.day, d.month, d.year);
    char weekday[10], month[10];
    dt_day_name(weekday, n);
    dt_month_name(month, n);
    // 15 March 2024 gives "Friday, March 15, 2024."; a one-digit day keeps a blank in front.
    std::string s = trim_right(weekday) + ", " + trim_right(month) + " " + format_long(d.day, 2) + ", " +
                    format_long(d.year, 4) + ".";
    // 30 is the length with the longest weekday and month names, so dst needs 31 bytes.
    if (s.size() < 30) s.append(30 - s.size(), ' ');
    return put(dst, s);
}

char* dt_day_number_text(char* dst, const char* date) {
    std::string s = format_real(static_cast<double>(dt_day_number(date)), 6, 0);
    std::string out;
    for (char c : s) {
        if (c != ' ') out += c;
    }
    // 738975 becomes "738975" and two blanks, a fixed 8 characters.
    if (out.size() < 8) out.append(8 - out.size(), ' ');
    return put(dst, out);
}

char* dt_descending_key(char* dst, const char* date) {
    // Subtracting turns the order round, so a later date has the smaller key: 738975 gives
    // "99261024".
    return put(dst, format_real(99999999.0 - static_cast<double>(dt_day_number(date)), 8, 0));
}

void dt_difference(int32_t a, int32_t b, int16_t* days, int16_t* months, int16_t* years) {
    // Puts the earlier date first, so the result does not depend on the order of the arguments.
    if (a > b) std::swap(a, b);
    int16_t d1, m1, y1, d2, m2, y2;
    dt_split_day_number(a, &d1, &m1, &y1);
    dt_split_day_number(b, &d2, &m2, &y2);
    // The month before the later date's, with December before January; its length is what a
    // borrowed month adds to the days.
    int p = m2 == 1 ? 12 : m2 - 1;
    int month_length = MONTH_LENGTHS[(p >= 1 && p <= 12) ? p - 1 : 0] - (p == 2 ? 1 : 0);
    int M = m2;
    int yy = y2 - y1;
    int mm2 = m2, dd2 = d2;
    // The later date has not reached its anniversary, so a year is given up. From 20 November 2023
    // to 5 February 2024 the month becomes 13 and the day 36, which gives 0 years, 2 months and 16
    // days.
    if (mm2 < m1 || (mm2 == m1 && dd2 < d1)) {
        yy -= 1;
        if (mm2 < m1) mm2 += dd2 < d1 ? 11 : 12;
        if (dd2 < d1) {
            // Same month but an earlier day: 20 May 2023 to 5 May 2024 is 11 months and 15 days.
            if (M == m1) mm2 += 11;
            dd2 += month_length;
        }
    }
    int mm = mm2 - m1;
    // Cannot follow the borrow above, which needs M to be no later than m1. From 20 March 2023 to
    // 5 May 2024 the result is 1 year, 1 month and 15 days.
    if (M > m1 && dd2 < d1) {
        mm -= 1;
        dd2 += month_length;
    }
    *days = static_cast<int16_t>(dd2 - d1);
    *months = static_cast<int16_t>(mm);
    *years = static_cast<int16_t>(yy);
}

char* dt_diff_days_text(char* dst, int32_t a, int32_t b) {
    int16_t d, m, y;
    dt_difference(a, b, &d, &m, &y);
    return put(dst, format_long(d, 2));
}

char* dt_diff_months_text(char* dst, int32_t a, int32_t b) {
    int16_t d, m, y;
    dt_difference(a, b, &d, &m, &y);
    return put(dst, format_long(m, 2));
}

char* dt_diff_years_text(char* dst, int32_t a, int32_t b) {
    int16_t d, m, y;
    dt_difference(a, b, &d, &m, &y);
    return put(dst, format_long(y, 4));
}

int dt_leap_days_between(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    int16_t d1, m1, y1, d2, m2, y2;
    dt_split_day_number(a, &d1, &m1, &y1);
    dt_split_day_number(b, &d2, &m2, &y2);
    int count = 0;
    // Counts every leap year touched, then takes off the first if its 29 February is already past
    // and the last if that day is not yet past. From 15 March 2020 to 1 March 2024 that is 2 less
    // 1, so 1.
    for (int y = y1; y <= y2; ++y) count += dt_is_leap_year(static_cast<int16_t>(y));
    if (dt_is_leap_year(y1) && m1 > 2) count -= 1;
    if (dt_is_leap_year(y2) && (m2 == 1 || (m2 == 2 && d2 <= 29))) count -= 1;
    return count;
}

char* dt_format_date(char* dst, const char* date) {
    dt_init();
    std::string s = date;
    // Padding to 8 characters keeps the substr calls below within the text, as substr throws
    // beyond the end.
    s.resize(8, ' ');
    // Position 5 means the year stands last, as in "03/15/2024"; otherwise it leads, as in
    // "2024/03/15".
    if (dt_year_pos == 5) return put(dst, s.substr(0, 2) + "/" + s.substr(2, 2) + "/" + s.substr(4, 4));
    return put(dst, s.substr(0, 4) + "/" + s.substr(4, 2) + "/" + s.substr(6, 2));
}

char* dt_today(char* dst) {
    dt_init();
    int y, m, d, wd;
    dos_get_date(&y, &m, &d, &wd);
    char buf[16];
    // Each part overwrites exactly its own width, so the order of the three steps does not matter.
    std::string s(8, '0');
    std::snprintf(buf, sizeof buf, "%02d", d);
    s.replace(static_cast<size_t>(dt_day_pos - 1), 2, buf);
    std::snprintf(buf, sizeof buf, "%02d", m);
    s.replace(static_cast<size_t>(dt_month_pos - 1), 2, buf);
    std::snprintf(buf, sizeof buf, "%04d", y);
    s.replace(static_cast<size_t>(dt_year_pos - 1), 4, buf);
    return put(dst, s);
}

char* dt_time_digits(char* dst) { return put(dst, current_time_digits()); }

char* dt_format_time(char* dst, const char* digits) {
    dt_init();
    std::string d = digits;
    std::string s = part(d, 1, 2) + dt_time_sep + part(d, 3, 2) + dt_time_sep + part(d, 5, 2);
    // "14300512" becomes "14:30:05.12", while six digits stop at the seconds.
    if (d.size() > 6) s += dt_decimal_sep + part(d, 7, 2);
    return put(dst, s);
}

double dt_seconds_now() {
    int h, m, s, hs;
    dos_get_time(&h, &m, &s, &hs);
    // Seconds since midnight, so the value falls back to 0 when the day changes.
    return h * 3600.0 + m * 60.0 + s + hs / 100.0;
}

char* dt_time_text(char* dst, int form) {
    char formatted[16];
    std::string digits = current_time_digits();
    dt_format_time(formatted, digits.substr(0, 6).c_str());
    int hour = static_cast<int>(text_to_long(digits.substr(0, 2)));
    std::string s = formatted;
    s.replace(0, 2, format_long(hour, 2));
    // At 14:30:05, form 1 gives " 2:30 pm", form 2 " 2:30:05 pm" and other forms "14:30:05".
    if (form == 1) s.resize(5);
    if (form == 1 || form == 2) {
        s += hour < 12 ? " am" : " pm";
        if (hour > 12) s.replace(0, 2, format_long(hour - 12, 2));
    }
    if (form != 2 && s.size() > 8) s.resize(8);
    return put(dst, s);
}

char* dt_time_format(char* dst, uint8_t flags, const char* digits) {
    dt_init();
    std::string d = digits;
    long hour = text_to_long(part(d, 1, 2));
    // Chosen before the hour is reduced below, while morning and afternoon can still be told
    // apart.
    const char* suffix = hour < 12 ? " am" : " pm";
    // 13 becomes 1, 14 becomes 2 and 23 becomes 11; 12 stays as it is.
    if ((flags & DT_TWELVE_HOUR) && hour > 12) hour = hour % 13 + 1;
    std::string s;
    if (flags & DT_HOUR) s += format_long(hour, 2);
    // Each later part brings its own separator, so without DT_HOUR the text begins with one.
    if (flags & DT_MINUTES) s += dt_time_sep + part(d, 3, 2);
    if (flags & DT_SECONDS) s += dt_time_sep + part(d, 5, 2);
    if (flags & DT_HUNDREDTHS) s += dt_decimal_sep + part(d, 7, 2);
    if (flags & DT_SUFFIX) s += suffix;
    return put(dst, s);
}

void dt_show_clock(int column, int row, uint8_t attribute, int form) {
    uint8_t saved = bios_text_attribute();
    bios_set_text_attribute(attribute);
    // Redraws the time until the keyboard hook reports something, so the call does not return
    // before then.
    while (!kbd_poll_hook()) {
        char text[16];
        dt_time_text(text, form);
        for (int i = 0; text[i] != '\0'; ++i) {
            int c = column + i;
            // Characters that fall outside the screen are skipped one by one, so a clock at the
            // edge is cut and no memory beyond the screen is written.
            if (row < 1 || row > bios_screen_rows() || c < 1 || c > BIOS_COLUMNS) continue;
            uint8_t* cell = bios_screen_memory() + ((row - 1) * BIOS_COLUMNS + (c - 1)) * 2;
            cell[0] = static_cast<uint8_t>(text[i]);
            cell[1] = attribute;
        }
        // Waits between redraws instead of writing the time without pause.
        kbd_wait_input(KBD_WAIT_STEP_MS);
    }
    bios_set_text_attribute(saved);
}
