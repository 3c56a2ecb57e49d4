#include "forms/pictures.h"

#include "base/dates.h"
#include "base/numbers.h"
#include "base/keyboard.h"
#include "base/sound.h"
#include "base/video.h"
#include "base/windows.h"

#include <cstring>
#include <string>

const char* const pic_bad_picture = "BAD PIC";

pic_characters pic_chars = {'X', 'A', '#', 'Z', 'U', 'L', 'S', 'B',
                            '@', '*', '$', '+', '-', '<', '>'};

char_set pic_template_set = [] {
    char_set set{};
    set_of_string(&set, "XA#ULSZB");
    return set;
}();

char_set pic_number_set = [] {
    char_set set{};
    set_of_string(&set, "0123456789- .");
    return set;
}();

char pic_decimal_char() { return num_decimal_char[0] != 0 ? num_decimal_char[0] : '.'; }
char pic_thousands_char() { return dt_thousands_sep[0]; }

void pic_build_number_set() {
    set_of_string(&pic_number_set, "0123456789- ");
    set_add(&pic_number_set, uint8_t(pic_decimal_char()));
}

bool pic_skip_check = true;
bool pic_last_mismatch = false;
bool pic_blank_empty = true;

void (*pic_mismatch_notice)(const char* first, const char* second) = nullptr;

void pic_build_template_set() {
    set_of_chars(&pic_template_set, {});
    for (char c : {pic_chars.any, pic_chars.any_code, pic_chars.digit, pic_chars.upper,
                   pic_chars.lower, pic_chars.word_case, pic_chars.digit_blank, pic_chars.blind})
        set_add(&pic_template_set, uint8_t(c));
}

bool pic_is_template(char c) { return set_contains(&pic_template_set, uint8_t(c)) != 0; }

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

char* pic_expand(char* out, const char* picture) {
    // Built apart from out, which may be the picture itself.
    std::string result;
    bool bad = false;
    for (const char* p = picture; *p && !bad;) {
        if (!is_digit(*p)) {
            result += *p++;
        } else {
            unsigned count = 0;
            while (is_digit(*p)) {
                if (count <= PIC_MAX_COUNT) count = count * 10 + unsigned(*p - '0');
                ++p;
            }
            if (count < 1 || count > PIC_MAX_COUNT) {
                bad = true;
            } else if (*p) {
                result.append(count, *p++);
            }
        }
        // A field wider than any text of the library is a bad picture too:
        // cutting it would silently give another field.
        if (result.size() > PIC_MAX) bad = true;
    }
    if (bad) result = pic_bad_picture;
    while (!result.empty() && result.back() == ' ') result.pop_back();
    std::memcpy(out, result.c_str(), result.size() + 1);
    return out;
}

size_t pic_length(const char* picture) { return std::strlen(picture); }

int pic_decimals(const char* picture) {
    const char* separator = std::strchr(picture, pic_decimal_char());
    if (separator == nullptr) return 0;
    return int(std::strlen(separator + 1));
}

uint8_t pic_input_positions(const char* picture, char type) {
    char expanded[PIC_BUFFER];
    pic_expand(expanded, picture);
    unsigned places = 0;
    bool has_separator = false;
    for (const char* p = expanded; *p; ++p) {
        if (pic_is_template(*p)) ++places;
        if (*p == pic_decimal_char()) has_separator = true;
    }
    if (type == 'N' && has_separator) ++places;
    return uint8_t(places);
}

void pic_mismatch_lines(const char* value, const char* picture, size_t value_length,
                        size_t positions, char* first, char* second) {
    std::snprintf(first, PIC_BUFFER, "Field / Picture MISMATCH.  Field Len =%zuPicture Indicates Len =%zu",
                  value_length, positions);
    if (positions < 38)
        std::snprintf(second, PIC_BUFFER, "\"%.38s\",\"%.38s\"", value, picture);
    else
        std::snprintf(second, PIC_BUFFER, "%.80s", value);
}

void pic_show_mismatch(const char* first, const char* second) {
    constexpr uint8_t NOTICE_COLOUR = 140;
    constexpr double NOTICE_SECONDS = 3;
    const char blank_line[] = {char(VID_CODE), char(VID_CODE_REPEAT), char(VID_MAX_COLUMNS), ' ', 0};
    for (const char* text : {first, second}) {
        win_write(blank_line, NOTICE_COLOUR, 1, 1, nullptr);
        win_write(text, NOTICE_COLOUR, 1, 1, nullptr);
        kbd_wait_seconds(NOTICE_SECONDS);
    }
    win_write(blank_line, NOTICE_COLOUR, 1, 1, nullptr);
}

int pic_check_mismatch(const char* value, const char* picture, char type) {
    size_t n = std::strlen(value);
    size_t m = pic_input_positions(picture, type);
    bool equal = m != 0 && m == n;
    if (!equal && pic_mismatch_notice) {
        char first[PIC_BUFFER], second[PIC_BUFFER];
        pic_mismatch_lines(value, picture, n, m, first, second);
        pic_mismatch_notice(first, second);
    }
    pic_last_mismatch = m != n;
    return equal ? 1 : 0;
}

bool pic_is_plain(char type, const char* picture) {
    if (type == 'N') return std::strchr(picture, pic_chars.digit_blank) == nullptr;
    for (const char* p = picture; *p; ++p)
        if (!is_digit(*p) && !pic_is_template(*p)) return false;
    return true;
}

static bool is_all_blank(const char* text) {
    for (; *text; ++text)
        if (*text != ' ') return false;
    return true;
}

char* fld_format(char* out, const char* value, char type, int first_column, int count,
                 const char* picture) {
    char expanded[PIC_BUFFER];
    pic_expand(expanded, picture);
    std::string result;
    if (pic_skip_check || pic_check_mismatch(value, expanded, type)) {
        if (type == 'N') {
            int decimals = pic_decimals(expanded);
            int width = int(pic_length(expanded));
            char formatted[PIC_BUFFER];
            double number = str_to_real(value);
            str_format_real(formatted, number, width, decimals);
            if (std::strcmp(formatted, value) != 0) {
                snd_beep(0);
                result = "ERR";
            } else if (std::strchr(expanded, pic_chars.digit_blank) && number == 0.0) {
                result.assign(size_t(width), ' ');
            } else {
                result = formatted;
            }
        } else if (pic_blank_empty && is_all_blank(value)) {
            result.assign(std::strlen(expanded), ' ');
        } else {
            const char* v = value;
            for (const char* p = expanded; *p; ++p) {
                if (!pic_is_template(*p)) {
                    result += *p;
                } else if (*v) {
                    result += *v++;
                } else {
                    result += ' ';
                }
            }
        }
    }
    if (count != 0) {
        size_t start = first_column > 1 ? size_t(first_column - 1) : 0;
        result = start < result.size() ? result.substr(start, size_t(count)) : std::string();
    }
    std::memcpy(out, result.c_str(), result.size() + 1);
    return out;
}
