// Dates and times in the country's order. Dates are 8-digit texts (day,
// month and year at the country's positions) and are computed on as day
// numbers; 1 January 1995 is day 728309, a Sunday. The day-number rule is
// exact from 1901 to 2100 (index keys depend on it; it must not change).
#pragma once

#include <cstdint>

// Country data, set by dt_init.
extern uint8_t dt_order;     // 0 month-day-year, 1 day-month-year, 2 year-month-day
extern uint8_t dt_day_pos;   // 1-based positions in a date text
extern uint8_t dt_month_pos;
extern uint8_t dt_year_pos;
extern char dt_century[3];   // first two digits of the year at start-up
extern char dt_date_sep[2];
extern char dt_time_sep[2];
extern char dt_decimal_sep[2];   // the country decimal separator
extern char dt_thousands_sep[2]; // the country thousands separator

// Name tables: a name padded to 9 characters and a NUL; entry 0 "Invalid  ".
extern const char dt_month_names[13][10];
extern const char dt_weekday_names[8][10];

void dt_init();
// Runs the start-up again, for tests that change the country.
void dt_reinit();

int dt_is_leap_year(int16_t year);
int dt_validate(const char* date);
int dt_is_complete_date(const char* date);
int32_t dt_day_number(const char* date);
void dt_split_day_number(int32_t n, int16_t* day, int16_t* month, int16_t* year);
// dst: 9 bytes.
char* dt_from_day_number(char* dst, int32_t n);
int16_t dt_day_of(int32_t n);
int16_t dt_month_of(int32_t n);
int16_t dt_year_of(int32_t n);
// 1 (Sunday) .. 7 (Saturday).
int dt_weekday(int32_t n);
// dst: 10 bytes.
char* dt_day_name(char* dst, int32_t n);
char* dt_month_name(char* dst, int32_t n);
// dst: 31 bytes; padded with blanks to 30 characters.
char* dt_long_date(char* dst, const char* date);
// dst: 9 bytes: the day number left-justified in 8 characters.
char* dt_day_number_text(char* dst, const char* date);
// dst: 9 bytes: 99999999 - day number, so that later dates sort first.
char* dt_descending_key(char* dst, const char* date);
void dt_difference(int32_t a, int32_t b, int16_t* days, int16_t* months, int16_t* years);
char* dt_diff_days_text(char* dst, int32_t a, int32_t b);   // width 2
char* dt_diff_months_text(char* dst, int32_t a, int32_t b); // width 2
char* dt_diff_years_text(char* dst, int32_t a, int32_t b);  // width 4
int dt_leap_days_between(int32_t a, int32_t b);
// dst: 11 bytes: the date with "/" separators.
char* dt_format_date(char* dst, const char* date);
// dst: 9 bytes.
char* dt_today(char* dst);
char* dt_time_digits(char* dst);
// dst: 12 bytes.
char* dt_format_time(char* dst, const char* digits);
double dt_seconds_now();
// dst: 12 bytes; form 0 " 9:05:07", 1 " 9:05 am", 2 " 9:05:07 am".
char* dt_time_text(char* dst, int form);
// Flags: 1 hour, 2 minutes, 4 seconds, 8 hundredths, 10h am/pm, 20h a
// 12-hour clock. dst: 16 bytes.
enum : uint8_t {
    DT_HOUR = 0x01, DT_MINUTES = 0x02, DT_SECONDS = 0x04, DT_HUNDREDTHS = 0x08,
    DT_SUFFIX = 0x10, DT_TWELVE_HOUR = 0x20,
};
char* dt_time_format(char* dst, uint8_t flags, const char* digits);
// Writes dt_time_text of the form at column, row (from 1) in the attribute
// again and again until a key waits; the text attribute is restored.
void dt_show_clock(int column, int row, uint8_t attribute, int form);
