/*
 * Turns numbers into fixed-width texts and texts back into numbers. Real values are rounded as a
 * string of decimal digits in fixed_text, then str_format_real puts in the decimal character and
 * fit justifies the result. str_to_real does the reverse, turning the decimal character back into
 * a point before it parses. Both ask decimal_char at each call, so a change of num_decimal_char
 * takes effect at once.
 */
#include "base/numbers.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/strings.h"

char num_decimal_char[2] = "";
char_set num_digit_set = [] {
    char_set set{};
    set_of_string(&set, "0123456789- .");
    return set;
}();

namespace {

// Number texts are as wide as a work area at most.
constexpr int k_max_width = STR_MAX;
constexpr int k_max_decimals = 30;
// A double holds 1.005 as slightly less than that; printed to 15 digits it reads 1.00500000000000
// again, so the tie is seen as a tie.
constexpr int k_significant = 15;

char decimal_char() {
    return num_decimal_char[0] != '\0' ? num_decimal_char[0] : '.';
}

// Right-justifies text in width, or fills width with '*' when it is longer.
char* fit(char* dst, const std::string& text, int width) {
    // The field is held to 0..k_max_width, and dst needs room for that many characters and the
    // terminator.
    if (width < 0) width = 0;
    if (width > k_max_width) width = k_max_width;
    const size_t w = static_cast<size_t>(width);
    if (text.size() > w) {
        std::memset(dst, '*', w);
        dst[w] = '\0';
        return dst;
    }
    const size_t blanks = w - text.size();
    std::memset(dst, ' ', blanks);
    std::memcpy(dst + blanks, text.data(), text.size());
    dst[w > text.size() ? w : text.size()] = '\0';
    return dst;
}

// The value with `decimals` decimals, ties away from zero on its
// 15-significant-digit decimal form; "" when it is not finite.
std::string fixed_text(double value, int decimals) {
    if (!std::isfinite(value)) {
        return "";
    }
    const bool negative = std::signbit(value);
    const double a = std::fabs(value);
    std::string digits;    // all the digits, the point after int_len of them
    size_t int_len = 1;
    if (a == 0) {
        digits = "0";
    } else {
        char buf[40];
        // For 1.005 the mantissa becomes "100500000000000" with exponent 0, so one digit stands
        // before the point. With two decimals keep is 3, the digit after "100" is 5, and rounding
        // gives "101", written as 1.01.
        std::snprintf(buf, sizeof buf, "%.*e", k_significant - 1, a);
        // buf: d.dddddddddddddde[+-]XX
        std::string mantissa;
        const char* p = buf;
        for (; *p != 'e'; ++p) {
            if (*p != '.') mantissa.push_back(*p);
        }
        const int exponent = std::atoi(p + 1);
        const int point = exponent + 1; // digits before the point
        if (point <= 0) {
            // 0.05 has exponent -2, so point is -1 and two zeros go in front: "005...", read as
            // 0.05 with one integer digit.
            digits = std::string(static_cast<size_t>(1 - point), '0') + mantissa;
            int_len = 1;
        } else {
            digits = mantissa;
            if (static_cast<size_t>(point) > digits.size()) {
                digits.append(static_cast<size_t>(point) - digits.size(), '0');
            }
            int_len = static_cast<size_t>(point);
        }
    }
    const size_t keep = int_len + static_cast<size_t>(decimals);
    // Rounding looks at the digit just past the kept ones, so there must be one even when many
    // decimals are asked for.
    if (digits.size() < keep + 1) {
        digits.append(keep + 1 - digits.size(), '0');
    }
    const bool round_up = digits[keep] >= '5';
    digits.resize(keep);
    if (round_up) {
        // The carry runs leftward through the nines. 9.99 with one decimal keeps "99", becomes
        // "00", then gets a leading 1 and a second integer digit, giving 10.0.
        size_t i = keep;
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++int_len;
            }
        }
    }
    // Leading zeros of the integer part go, all but one.
    size_t skip = 0;
    while (skip + 1 < int_len && digits[skip] == '0') {
        ++skip;
    }
    std::string out;
    if (negative && digits.find_first_not_of('0') != std::string::npos) {
        out.push_back('-'); // a value that rounds to zero has no sign
    }
    out.append(digits, skip, int_len - skip);
    if (decimals > 0) {
        out.push_back('.');
        out.append(digits, int_len, static_cast<size_t>(decimals));
    }
    return out;
}

} // namespace

int32_t num_max_long(int32_t a, int32_t b) {
    return a > b ? a : b;
}

int32_t num_min_long(int32_t a, int32_t b) {
    return a < b ? a : b;
}

double num_int_part(double x) {
    return std::trunc(x);
}

double num_frac_part(double x) {
    return x - std::trunc(x);
}

double num_round(double x) {
    const double whole = std::trunc(x);
    // The fraction is compared rather than 0.5 added first, because adding 0.5 to the double just
    // below 0.5 would itself round up to 1. Unlike fixed_text, this works on the binary value. An
    // infinity has a NaN fraction, fails the comparison and comes back unchanged.
    const double frac = x - whole;
    if (x >= 0) {
        return frac >= 0.5 ? whole + 1 : whole;
    }
    return frac <= -0.5 ? whole - 1 : whole;
}

char* str_format_long(char* dst, int32_t value, int width) {
    return fit(dst, std::to_string(value), width);
}

char* str_format_real(char* dst, double value, int width, int decimals) {
    // fixed_text converts the count to an unsigned size, so a negative one must not get through.
    if (decimals < 0) decimals = 0;
    if (decimals > k_max_decimals) decimals = k_max_decimals;
    std::string text = fixed_text(value, decimals);
    if (text.empty()) {
        // One star more than the widest field, so fit takes its overflow branch and fills whatever
        // width was asked for.
        return fit(dst, std::string(static_cast<size_t>(k_max_width) + 1, '*'), width);
    }
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        text[point] = decimal_char();
    }
    return fit(dst, text, width);
}

double str_to_real(const char* text) {
    std::string s;
    const char dc = decimal_char();
    bool exchanged = false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ' ') continue;
        // Only the first decimal character is exchanged: with ',' set, "1,5" reads as 1.5 and
        // "1,2,3" as 1.2, since the second comma ends the number. A typed '.' still works.
        if (*p == dc && dc != '.' && !exchanged) {
            s.push_back('.');
            exchanged = true;
            continue;
        }
        s.push_back(*p);
    }
    // The longest prefix that is a decimal number.
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        // The sign is kept aside because from_chars does not accept a leading '+'.
        negative = s[i] == '-';
        ++i;
    }
    const size_t start = i;
    size_t mantissa_digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; ++mantissa_digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; ++mantissa_digits; }
    }
    // A sign or point alone counts as no number, while ".5" and "5." both pass.
    if (mantissa_digits == 0) {
        return 0.0;
    }
    size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const size_t digits_from = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        // An exponent counts only when digits follow it: "12e+" reads as 12.
        if (j > digits_from) end = j;
    }
    double value = 0.0;
    const auto r = std::from_chars(s.data() + start, s.data() + end, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large saturates; too small is 0. Which one it is follows from
        // the place of the first significant digit and the exponent.
        long magnitude = 0; // decimal exponent of the first significant digit
        // from_chars reports too large and too small with the same error, so the size is worked
        // out here. "1e400" gives 0 + 400, above 0, and becomes DBL_MAX; "0.001e-400" gives -3 -
        // 400 and becomes 0.
        size_t k = start;
        while (k < end && s[k] == '0') ++k;
        if (k < end && std::isdigit(static_cast<unsigned char>(s[k]))) {
            while (k < end && std::isdigit(static_cast<unsigned char>(s[k]))) { ++k; ++magnitude; }
            --magnitude;
        } else if (k < end && s[k] == '.') {
            ++k;
            magnitude = -1;
            while (k < end && s[k] == '0') { ++k; --magnitude; }
        }
        const size_t e = s.find_first_of("eE", start);
        if (e != std::string::npos && e < end) {
            magnitude += std::strtol(s.c_str() + e + 1, nullptr, 10);
        }
        value = magnitude > 0 ? DBL_MAX : 0.0;
    }
    return negative ? -value : value;
}

int32_t str_to_long(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // The cap is one above INT32_MAX so that "-2147483648" comes out exactly; a positive text
        // that reaches it is cut back below. Capping at each digit also keeps the 64-bit value
        // from overflowing on long texts.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) {
            value = static_cast<int64_t>(INT32_MAX) + 1; // saturated, keep reading digits
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

char* str_hex(char* dst, int32_t value) {
    // The magnitude in 64 bits, so that the most negative value has one.
    const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    std::snprintf(dst, 11, value < 0 ? "-%llX" : "%llX", static_cast<unsigned long long>(magnitude));
    return dst;
}

char* str_hex_text(char* dst, int16_t value) {
    dst[0] = '$';
    str_hex(dst + 1, value);
    return dst;
}

char* str_hex_dollar(char* dst, int16_t value, int width) {
    // The longest text is "$-8000", six characters and the terminator.
    char text[8];
    str_hex_text(text, value);
    return str_pad(dst, text, width, 0);
}
