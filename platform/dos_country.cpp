/*
 * Supplies the country's date order and separators, and splits the wall clock into DOS date and
 * time parts. The first dos_country call fills g_country through ensure_ready, from QK_COUNTRY if
 * it parses and otherwise from the environment's locale; later calls return the stored copy.
 * dos_set_country fills the same state directly, so the environment is not consulted after it.
 */
#include "platform/dos_country.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"

namespace {

constexpr dos_country_info US = {0, '.', ',', '/', ':'};

struct country_state {
    bool ready = false;
    dos_country_info info = US;
};

country_state g_country;

// One character for a separator text of the locale: a plain ASCII
// character as it is, a no-break space (as several locales group digits)
// as a blank, anything else as the fallback.
char single_char(const char* text, char fallback) {
    if (text == nullptr || text[0] == '\0') return fallback;
    auto b = reinterpret_cast<const unsigned char*>(text);
    if (b[0] < 0x80 && b[1] == '\0') return static_cast<char>(b[0]);
    // These are the UTF-8 forms of U+00A0 and U+202F. The tests run from left to right and stop at
    // the first mismatch, so a short text is not read past its terminator.
    if ((b[0] == 0xC2 && b[1] == 0xA0 && b[2] == '\0') ||
        (b[0] == 0xE2 && b[1] == 0x80 && b[2] == 0xAF && b[3] == '\0')) {
        return ' ';
    }
    return fallback;
}

// The date order and separator of a strftime date format ("%d.%m.%Y").
void read_date_format(const char* fmt, dos_country_info* info) {
    if (fmt == nullptr) return;
    if (std::strstr(fmt, "%D") != nullptr) {
        info->date_format = 0;
        info->date_separator = '/';
        return;
    }
    if (std::strstr(fmt, "%F") != nullptr) {
        info->date_format = 2;
        info->date_separator = '-';
        return;
    }
    // Each part gets its rank in the format: "%d.%m.%Y" gives day 0, month 1, year 2, hence
    // day-month-year with '.'. Other conversions, such as a weekday name, take no rank.
    int pos_d = -1, pos_m = -1, pos_y = -1, index = 0;
    char sep = 0;
    for (const char* p = fmt; *p != '\0'; ++p) {
        if (*p == '%' && p[1] != '\0') {
            ++p;
            // Skips flags and modifiers between '%' and the letter, so "%-d" and "%Ey" count as
            // day and year.
            while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#') {
                if (p[1] == '\0') break;
                ++p;
            }
            if (*p == 'd' || *p == 'e') pos_d = index++;
            else if (*p == 'm' || *p == 'b' || *p == 'B') pos_m = index++;
            else if (*p == 'y' || *p == 'Y' || *p == 'C') pos_y = index++;
        } else if (sep == 0 && index > 0 && static_cast<unsigned char>(*p) < 0x80 && *p != ' ') {
            // The first plain ASCII character after a ranked part wins. Blanks are passed over, so
            // "%d. %m. %Y" still gives '.'.
            sep = *p;
        }
    }
    // Without all three parts the order cannot be told, so both the order and the separator keep
    // the values they came with.
    if (pos_d < 0 || pos_m < 0 || pos_y < 0) return;
    if (pos_y < pos_m && pos_m < pos_d) info->date_format = 2;
    else if (pos_d < pos_m) info->date_format = 1;
    else info->date_format = 0;
    if (sep != 0) info->date_separator = sep;
}

void read_time_format(const char* fmt, dos_country_info* info) {
    if (fmt == nullptr) return;
    const char* h = std::strstr(fmt, "%H");
    if (h == nullptr) h = std::strstr(fmt, "%I");
    // The separator is the character right after the hour: "%H.%M.%S" gives '.'. Formats such as
    // "%T" hold neither hour conversion and leave the separator as it was.
    if (h != nullptr && h[2] != '\0' && h[2] != '%' && static_cast<unsigned char>(h[2]) < 0x80) {
        info->time_separator = h[2];
    }
}

void ensure_ready() {
    if (g_country.ready) return;
    g_country.ready = true;
    const char* env = std::getenv("QK_COUNTRY");
    if (env == nullptr || !dos_country_parse(env, &g_country.info)) {
        g_country.info = dos_country_from_locale("");
    }
}

} // namespace

bool dos_country_parse(const char* text, dos_country_info* out) {
    // Exactly seven characters: three for the order and one for each separator. "DMY,./:" gives
    // order 1, decimal ',', thousands '.', date '/' and time ':'. The separators themselves are
    // not checked.
    if (text == nullptr || std::strlen(text) != 7) return false;
    dos_country_info info{};
    if (std::strncmp(text, "MDY", 3) == 0) info.date_format = 0;
    else if (std::strncmp(text, "DMY", 3) == 0) info.date_format = 1;
    else if (std::strncmp(text, "YMD", 3) == 0) info.date_format = 2;
    else return false;
    info.decimal = text[3];
    info.thousands = text[4];
    info.date_separator = text[5];
    info.time_separator = text[6];
    *out = info;
    return true;
}

dos_country_info dos_country_from_locale(const char* locale_name) {
    dos_country_info info = US;
    locale_t loc = newlocale(LC_ALL_MASK, locale_name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) {
        // The environment may name a locale that is not installed: take the
        // parts that are.
        loc = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "C", static_cast<locale_t>(0));
        if (loc == static_cast<locale_t>(0)) return info;
    }
    info.decimal = single_char(nl_langinfo_l(RADIXCHAR, loc), '.');
    // The fallback depends on the decimal read just before, so that the two signs do not coincide:
    // a decimal ',' gives '.' for thousands.
    info.thousands = single_char(nl_langinfo_l(THOUSEP, loc), info.decimal == ',' ? '.' : ',');
    read_date_format(nl_langinfo_l(D_FMT, loc), &info);
    read_time_format(nl_langinfo_l(T_FMT, loc), &info);
    freelocale(loc);
    return info;
}

dos_country_info dos_country() {
    ensure_ready();
    return g_country.info;
}

void dos_set_country(const dos_country_info& info) {
    g_country.ready = true;
    g_country.info = info;
}

void dos_get_date(int* year, int* month, int* day, int* weekday) {
    clock_wall_time t{};
    // One clock reading fills all four parts, so they belong to the same day even when the call
    // falls at midnight.
    clock_wall(&t);
    *year = t.year;
    *month = t.month;
    *day = t.day;
    *weekday = t.weekday;
}

void dos_get_time(int* hour, int* minute, int* second, int* hundredths) {
    clock_wall_time t{};
    clock_wall(&t);
    *hour = t.hour;
    *minute = t.minute;
    *second = t.second;
    *hundredths = t.hundredths;
}
