// Numbers and number texts.
//
// Number texts honour the country's decimal character. A number that does
// not fit its width fills the field with '*' rather than losing digits.
// "%.*f" ties round half away from zero, on the value's decimal form to 15
// significant digits (so 2.5 gives 3, 0.125 gives 0.13 and 1.005 gives
// 1.01, as a keyed-in amount reads). Texts are read as decimal numbers only
// (no "inf", "nan" or hexadecimal) and saturate at the type's limits.
#pragma once

#include <cstdint>

#include "base/charset.h"

// The country's decimal character as a one-character text, set by the date
// module's start-up from the country data; empty until then, when "." is
// used.
extern char num_decimal_char[2];

// The characters allowed in number input: "0123456789- " and the country
// decimal character; built by the date module's start-up.
extern char_set num_digit_set;

int32_t num_max_long(int32_t a, int32_t b);
int32_t num_min_long(int32_t a, int32_t b);
double num_int_part(double x);   // toward zero
double num_frac_part(double x);  // x - integer part
// Rounds half away from zero (2.5 gives 3, 2.49 gives 2, -2.5 gives -3).
double num_round(double x);

// The value right-justified in width ("%*ld"); '*' x width when it does
// not fit.
char* str_format_long(char* dst, int32_t value, int width);
// The value with that many decimals right-justified in width, the first "."
// replaced by the decimal character; '*' x width when it does not fit (or
// is not a number).
char* str_format_real(char* dst, double value, int width, int decimals);
// Blanks removed, the first decimal character taken as ".", then the
// longest prefix that is a decimal number ([sign] digits [. digits]
// [e [sign] digits]); 0.0 when there is none.
double str_to_real(const char* text);
// Leading white space skipped, optional sign, decimal digits up to the
// first non-digit; 0 when there are none; saturated to the int32 range.
int32_t str_to_long(const char* text);
// The upper-case hexadecimal digits of the magnitude, "-" in front of a
// negative value: 30 gives "1E", -30 "-1E". dst: 11 bytes.
char* str_hex(char* dst, int32_t value);
// "$" and str_hex, right-justified in width: 30 in width 3 gives "$1E",
// 15 gives " $F".
char* str_hex_dollar(char* dst, int16_t value, int width);
// "$" and str_hex. dst: 8 bytes.
char* str_hex_text(char* dst, int16_t value);
