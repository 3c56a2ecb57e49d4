/*
 * Supplies small text, sound, waiting and file-search routines, mostly on length-prefixed texts.
 * Padding, centring and real-number formatting meet in place, which caps the width at UT_STR_MAX
 * and never shortens a text. The number readers strip blanks and check the whole text before they
 * accept it, so a malformed text gives 0 and not the value of its leading digits. Waiting for a
 * key goes through kbd_poll_hook and kbd_read_hook, which must be set before kbd_wait_seconds
 * runs.
 */
#include "utilrt/base/helpers.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/console.h"
#include "base/keyboard.h"
#include "base/numbers.h"
#include "base/sound.h"
#include "base/strings.h"
#include "platform/bios_keyboard.h"
#include "platform/dos_file_info.h"
#include "utilrt/base/dates.h"

namespace ut {

namespace {

// Only the space character counts as a blank, and inner ones go too: "1 234" becomes "1234".
std::string without_blanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// src placed in width blanks with `before` blanks in front of it; a text as
// wide as the width or wider is kept as it is.
pstr place(const pstr& text, int width, int before) {
    const int n = text.size();
    if (width > UT_STR_MAX) width = UT_STR_MAX;
    // This return also keeps the count of trailing blanks below from going negative.
    if (n >= width) return text;
    std::string s(static_cast<size_t>(before), ' ');
    s += text.view();
    s.append(static_cast<size_t>(width - n - before), ' ');
    return pstr(s);
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

int str_accept_any(const pstr&) { return 1; }

void str_no_help() {}

// Capitals only: a text starting with 'y' gives 0, as does an empty one.
int str_check_yes_no(const pstr& text) {
    return !text.empty() && (text.at(0) == 'Y' || text.at(0) == 'N') ? 1 : 0;
}

void vid_clear_line(uint8_t row) { ::vid_clear_line(row); }

void snd_tone_for(uint16_t hz, double seconds) {
    // The cast drops the fraction: 0.0259 seconds gives 25 ms. The limits below keep the value
    // within the 16 bits that the delay takes.
    double ms = static_cast<double>(static_cast<int64_t>(seconds * 1000.0));
    if (!(ms > 0)) ms = 0;
    if (ms > 65535) ms = 65535;
    ::snd_tone(hz);
    ::snd_delay(static_cast<uint16_t>(ms));
    ::snd_tone_off();
}

void snd_beep(uint8_t kind) {
    struct sound {
        uint16_t hz;
        double seconds;
    };
    static const sound k_sounds[] = {{897, 0.5}, {897, 0.5}, {200, 0.05}, {3500, 0.025}, {30, 0.025}};
    // The index is unsigned, so this one comparison covers both ends of the table.
    if (kind < sizeof k_sounds / sizeof k_sounds[0]) snd_tone_for(k_sounds[kind].hz, k_sounds[kind].seconds);
}

uint8_t kbd_wait_seconds(double seconds) {
    const double limit = seconds * 10.0;
    double count = 0;
    // The test comes after the wait, so even 0 seconds waits one step. With 0.25 seconds the limit
    // is 2.5 and three steps pass before 0 is returned.
    do {
        bios_wait_input(KBD_WAIT_STEP_MS, false);
        count += 1;
        if (kbd_poll_hook()) return kbd_read_hook();
    } while (count < limit && count < 65535);
    return 0;
}

int32_t num_max_long(int32_t a, int32_t b) { return ::num_max_long(a, b); }
int32_t num_min_long(int32_t a, int32_t b) { return ::num_min_long(a, b); }

pstr str_fill(int count, char c) {
    if (count <= 0) return pstr();
    if (count > UT_STR_MAX) count = UT_STR_MAX;
    return pstr(std::string(static_cast<size_t>(count), c));
}

pstr str_remove_blanks(const pstr& text) { return pstr(without_blanks(text.view())); }

pstr str_trim_right(const pstr& text) {
    std::string_view v = text.view();
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return pstr(v);
}

pstr str_trim_left(const pstr& text) {
    std::string_view v = text.view();
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    return pstr(v);
}

pstr str_pad(const pstr& text, int width, int left_justify) {
    // The width is capped here as in place, so that both work from the same number of blanks.
    const int blanks = width > text.size() ? (width > UT_STR_MAX ? UT_STR_MAX : width) - text.size() : 0;
    return place(text, width, left_justify ? 0 : blanks);
}

pstr str_centre(const pstr& text, int width) {
    const int blanks = width > text.size() ? (width > UT_STR_MAX ? UT_STR_MAX : width) - text.size() : 0;
    // A text of 3 in a width of 8 has 5 blanks: 2 go in front, and place puts the other 3 behind.
    return place(text, width, blanks / 2);
}

// An empty text counts as blank.
int str_is_blank(const pstr& text) {
    for (char c : text.view())
        if (c != ' ') return 0;
    return 1;
}

pstr str_format_long(int32_t value, int width) {
    if (width > UT_STR_MAX) width = UT_STR_MAX;
    // The width is at most UT_STR_MAX by now; the extra room holds the terminator.
    char buf[UT_STR_MAX + 16];
    std::snprintf(buf, sizeof buf, "%*ld", width < 0 ? 0 : width, static_cast<long>(value));
    return pstr(buf);
}

pstr str_format_real(double value, int width, int decimals) {
    // The main library's rounding, in a field wide enough that nothing is
    // cut; then the blanks in front are set again for this width.
    char buf[STR_MAX + 1];
    ::str_format_real(buf, value, STR_MAX, decimals);
    std::string s = buf;
    // Takes off the leading blanks of the wide field; a text of nothing but blanks becomes empty.
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    // The decimal point is found by counting from the end: "12.50" with 2 decimals has 5
    // characters, so index 2 is replaced. A text containing '*' has no such position to rely on
    // and stays as it is.
    if (decimals > 0 && s.size() > static_cast<size_t>(decimals) && s.find('*') == std::string::npos)
        s[s.size() - static_cast<size_t>(decimals) - 1] = num_decimal_char;
    return str_pad(pstr(s), width, 0);
}

double str_to_real(const pstr& text) {
    std::string s = without_blanks(text.view());
    const size_t dc = s.find(num_decimal_char);
    // A '.' already in the text is accepted as well, whatever the country character is.
    if (dc != std::string::npos) s[dc] = '.';
    // [sign] digits [. digits] [e [sign] digits], the whole text.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "."
    // alone gives 0.
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent needs at least one digit: "1e" and "1e+" give 0.
        if (!all_digits(std::string_view(s).substr(i))) return 0.0;
        i = s.size();
    }
    // Anything left over, such as the second point in "1.2.3", makes the whole text invalid.
    if (i != s.size()) return 0.0;
    return ::str_to_real(s.c_str());
}

int16_t str_to_int(const pstr& text) {
    std::string s = without_blanks(text.view());
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::string_view digits = std::string_view(s).substr(i);
    // A sign with nothing after it leaves no digits and gives 0.
    if (!all_digits(digits)) return 0;
    // Leading zeros count for nothing; any value past the 16-bit range
    // gives 0, however many digits it has.
    long v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        // 32768 is let through here because "-32768" is valid; the range test after the sign is
        // applied refuses the positive one. Leaving the loop early also keeps v small enough never
        // to overflow.
        if (v > -static_cast<long>(INT16_MIN)) return 0;
    }
    if (negative) v = -v;
    if (v < INT16_MIN || v > INT16_MAX) return 0;
    return static_cast<int16_t>(v);
}

int path_is_directory(const pstr& path) {
    std::string p(path.view().substr(0, UT_PATH_MAX));
    // "C:\DOS" is searched as "C:\DOS\*.*" and "C:\" as "C:\*.*", so the backslash is not doubled.
    p += (!p.empty() && p.back() == '\\') ? UT_ALL_FILES : UT_ALL_FILES_BELOW;
    dos_find_record record;
    const uint16_t code = dos_find_first(p.c_str(), DOS_ATTR_DIRECTORY, &record);
    return code == 0 || code == DOS_ENOMORE ? 1 : 0;
}

int path_accessible(const pstr& name) {
    const std::string n = without_blanks(name.view());
    if (n.empty()) return 0;
    dos_find_record record;
    return dos_find_first(n.c_str(), 0, &record) == 0 ? 1 : 0;
}

pstr path_find_file(const pstr& name, const pstr& list) {
    auto is_file = [](const std::string& candidate) {
        uint8_t attributes = 0;
        // A NUL inside the name would end the C string early, and a different, shorter name would
        // be tested.
        return !candidate.empty() && candidate.find('\0') == std::string::npos &&
               dos_get_attributes(candidate.c_str(), &attributes) == 0 &&
               (attributes & (DOS_ATTR_DIRECTORY | DOS_ATTR_VOLUME)) == 0;
    };
    const std::string n = name.str();
    if (n.empty()) return pstr();
    // A name with a drive or a directory is the caller's own choice.
    if (n.find_first_of(":\\/") != std::string::npos) return is_file(n) ? pstr(n) : pstr();
    // A bare name only behind the list's entries: never in the current
    // directory (where a file of the same name may have been put) unless an
    // entry names it, and an empty entry is no directory at all.
    const std::string l = list.str();
    size_t i = 0;
    while (i < l.size()) {
        size_t j = l.find(';', i);
        if (j == std::string::npos) j = l.size();
        std::string candidate = l.substr(i, j - i);
        // Set before the empty-entry test, so that its continue still moves on to the next entry.
        i = j + 1;
        if (candidate.empty()) continue;
        // An entry such as "C:" gets no backslash, which keeps it relative to the current
        // directory of that drive.
        if (candidate.back() != ':' && candidate.back() != '\\') candidate.push_back('\\');
        candidate.append(n);
        // A candidate too long for a length-prefixed text is passed over, and the search goes on
        // with the next entry.
        if (candidate.size() <= static_cast<size_t>(UT_STR_MAX) && is_file(candidate)) return pstr(candidate);
    }
    return pstr();
}

} // namespace ut
