// The utility runtime's dates and times: the main library's rules (see
// base/dates.h) on length-prefixed texts, with the differences named here.
#pragma once

#include <cstdint>

#include "base/charset.h"
#include "base/dates.h"
#include "base/numbers.h"
#include "utilrt/base/counted_string.h"

namespace ut {

// Country data: the main library's (base/dates.h), set by dt_init, which
// every module of the process reads; the separators as single characters
// rather than texts.
using ::dt_century;
using ::dt_day_pos;
using ::dt_month_pos;
using ::dt_order;
using ::dt_year_pos;
using ::num_digit_set;
extern const char& num_decimal_char;
extern const char& num_thousands_char;
extern const char& dt_date_sep;
extern const char& dt_time_sep;

// The names, 10-byte entries of a length byte and 9 characters: the twelve
// months, then the seven weekdays, so that the month table's last entry
// stands where a weekday 0 would be.
constexpr int UT_NAME_ENTRIES = 19;
extern const uint8_t dt_name_table[UT_NAME_ENTRIES][10];

void dt_init();

int dt_is_leap_year(int16_t year);
// The date with the country's date separator.
pstr dt_format_date(const pstr& date);
pstr dt_format_time(const pstr& digits);
// The text (at most 10 characters) loses trailing blanks while it is longer
// than 6; 6 characters or fewer get the century put in at the year's place;
// every blank then counts as "0"; the parts are read with str_to_int; a day
// of 0 counts as 1.
int32_t dt_day_number(const pstr& date);
void dt_split_day_number(int32_t n, int16_t* day, int16_t* month, int16_t* year);
int dt_weekday(int32_t n);
// The table entry of the weekday or month, with no range check inside the
// table; an index outside the whole table gives "Invalid  ".
pstr dt_day_name(int32_t n);
pstr dt_month_name(int32_t n);
int16_t dt_day_of(int32_t n);
int16_t dt_year_of(int32_t n);
// The long date, padded with blanks to 30 characters.
pstr dt_long_date(const pstr& date);
pstr dt_today();
pstr dt_time_digits();
double dt_seconds_now();
pstr dt_time_text(int form);

} // namespace ut
