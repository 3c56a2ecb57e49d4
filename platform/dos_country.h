// Country information (INT 21h function 38h) and the date and time
// services (2Ah, 2Ch).
//
// The country comes from QK_COUNTRY when it is set, else from the locale
// (LC_TIME for the date order and separators, LC_NUMERIC for the decimal
// and thousands separators). QK_COUNTRY is the date order ("MDY", "DMY" or
// "YMD") followed by four characters: decimal separator, thousands
// separator, date separator, time separator; e.g. "DMY,./:" or "MDY.,/:".
// The date and time follow the machine's clock, the virtual one of
// headless mode included (QK_NOW).
#pragma once

#include <cstdint>

struct dos_country_info {
    uint8_t date_format; // 0 month-day-year, 1 day-month-year, 2 year-month-day
    char decimal;
    char thousands;
    char date_separator;
    char time_separator;
};

// The country in force (read once, at the first call).
dos_country_info dos_country();
// Parses the QK_COUNTRY form; false (out untouched) when malformed.
bool dos_country_parse(const char* text, dos_country_info* out);
// The country a locale name gives ("" for the environment's), the C
// locale's (US) values for what it does not say.
dos_country_info dos_country_from_locale(const char* locale_name);
// Replaces the country for the rest of the run (tests).
void dos_set_country(const dos_country_info& info);

// 2Ah: today's date; weekday 0 = Sunday.
void dos_get_date(int* year, int* month, int* day, int* weekday);
// 2Ch: the time of day.
void dos_get_time(int* hour, int* minute, int* second, int* hundredths);
