// Stand-ins for services of the lower library that have not landed on this
// branch yet (character sets, number texts, country separators, tones).
// Each one is replaced by the real header as soon as it is merged; nothing
// else in forms/ defines these.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct char_set {
    uint8_t bits[32];
};
inline void set_clear(char_set* set) { std::memset(set->bits, 0, sizeof set->bits); }
inline void set_add(char_set* set, unsigned c) { set->bits[(c & 0xFF) / 8] |= uint8_t(1u << (c % 8)); }
inline int set_contains(const char_set* set, unsigned c) { return (set->bits[(c & 0xFF) / 8] >> (c % 8)) & 1; }

inline char num_decimal_char[2] = ".";
inline char num_thousands_char[2] = ",";
inline char_set num_digit_set = [] {
    char_set s{};
    for (const char* p = "0123456789- ."; *p; ++p) set_add(&s, uint8_t(*p));
    return s;
}();

inline char* str_format_real(char* dst, double value, int width, int decimals) {
    char work[400];
    std::snprintf(work, sizeof work, "%*.*f", width, decimals, value);
    if (width >= 0 && width < int(sizeof work)) work[width] = 0;
    if (num_decimal_char[0] != '.')
        if (char* dot = std::strchr(work, '.')) *dot = num_decimal_char[0];
    std::strcpy(dst, work);
    return dst;
}
inline double str_to_real(const char* text) {
    char work[400];
    size_t n = 0;
    for (; *text && n + 1 < sizeof work; ++text)
        if (*text != ' ') work[n++] = *text;
    work[n] = 0;
    if (num_decimal_char[0] != '.')
        if (char* d = std::strchr(work, num_decimal_char[0])) *d = '.';
    return std::strtod(work, nullptr);
}
inline long str_to_long(const char* text) { return std::strtol(text, nullptr, 10); }
inline void snd_beep(unsigned) {}
inline void snd_tone_for(unsigned, double) {}
