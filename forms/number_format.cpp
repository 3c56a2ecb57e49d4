#include "forms/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/numbers.h"
#include "forms/pictures.h"

static bool contains(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// The thousands separator of the country, or 0 when there is none.
static char thousands_char() { return pic_thousands_char(); }
static char decimal_char() { return pic_decimal_char(); }

// "%*.*f" with the country's decimal separator, cut to the width: a result
// that grew a digit keeps its leading digits rather than becoming stars.
static void format_cut(char* out, size_t size, double value, int width, int decimals) {
    char work[400];
    std::snprintf(work, sizeof work, "%*.*f", width, decimals, value);
    if (width >= 0 && size_t(width) < sizeof work) work[width] = 0;
    if (char* dot = std::strchr(work, '.')) *dot = decimal_char();
    std::snprintf(out, size, "%s", work);
}

static bool is_number_picture(const std::string& picture) {
    const pic_characters& pc = pic_chars;
    for (char c : picture) {
        bool number_char = c == pc.digit_blank || c == pc.digit || c == pc.star_fill ||
                           c == pc.zero_fill || c == pc.sign_always || c == pc.sign_minus ||
                           c == pc.currency || (c != 0 && c == decimal_char()) ||
                           (c != 0 && c == thousands_char());
        if (!number_char) return false;
    }
    return true;
}

// Puts c in front of the first non-blank character (at the end when all blank).
static void insert_before_text(std::string& text, char c) {
    size_t at = text.find_first_not_of(' ');
    text.insert(at == std::string::npos ? text.size() : at, 1, c);
}

static std::string merge_number(std::string picture, std::string value) {
    const pic_characters& pc = pic_chars;
    bool zero_fill = contains(picture, pc.zero_fill);
    bool star_fill = contains(picture, pc.star_fill);
    bool currency = false;
    if (size_t at = picture.find(pc.currency); at != std::string::npos) {
        picture.erase(at, 1);
        currency = true;
    }
    char sign = 0;
    auto is_sign = [&](char c) { return c == pc.sign_always || c == pc.sign_minus; };
    if (!picture.empty() && is_sign(picture.back())) {
        sign = picture.back();
        picture.pop_back();
        // A second sign character before it decides between the two.
        if (!picture.empty() && is_sign(picture.back())) {
            sign = picture.back();
            picture.pop_back();
        }
    }
    bool negative = contains(value, '-');
    if (negative && sign) value[value.find('-')] = ' ';
    if (star_fill || zero_fill) {
        char fill = star_fill ? '*' : '0';
        for (size_t i = 0; i < value.size() && value[i] == ' '; ++i) value[i] = fill;
    }

    std::string result;
    size_t next = 0;
    bool leading = true;
    bool room_for_separators = value.size() < picture.size();
    for (char c : picture) {
        if (c == pc.digit || c == pc.star_fill || c == pc.zero_fill ||
            (c != 0 && c == decimal_char())) {
            char taken = next < value.size() ? value[next++] : ' ';
            if (taken != ' ') leading = false;
            result += taken;
        } else if (c != 0 && c == thousands_char()) {
            if (room_for_separators)
                result += (leading && !zero_fill && !star_fill) ? ' ' : c;
        }
        // Every other picture character, "Z" among them, adds nothing.
    }
    if (next < value.size()) result += value.substr(next);

    if (sign == pc.sign_always && !negative) insert_before_text(result, '+');
    else if (sign && negative) insert_before_text(result, '-');
    else if (sign == pc.sign_minus) result.insert(0, 1, ' ');
    if (currency) insert_before_text(result, '$');
    return result;
}

static std::string merge_template(const std::string& picture, const std::string& value) {
    std::string result;
    size_t next = 0;
    for (char c : picture) {
        if (pic_is_template(c))
            result += next < value.size() ? value[next++] : ' ';
        else
            result += c;
    }
    return result;
}

static std::string align(std::string text, int width, char mode) {
    size_t w = width > 0 ? size_t(width) : 0;
    switch (mode) {
    case 'C':
        if (text.size() < w) {
            size_t pad = w - text.size();
            text = std::string(pad - pad / 2, ' ') + text + std::string(pad / 2, ' ');
        }
        break;
    case 'L':
        if (text.size() < w) text.append(w - text.size(), ' ');
        break;
    case 'R':
        if (text.size() < w) text.insert(0, w - text.size(), ' ');
        break;
    case 'F':
        text = text.empty() ? std::string() : std::string(std::min<size_t>(w, PIC_FILL_MAX), text[0]);
        break;
    default:
        break;
    }
    return text;
}

char* pic_format_number(char* out, const char* value_text, const char* picture_text, int width,
                        char mode) {
    const pic_characters& pc = pic_chars;
    std::string value = value_text;
    char expanded[PIC_BUFFER];
    if (*picture_text == 0) {
        std::string xs(size_t(std::clamp(width, 0, int(PIC_MAX))), pc.any);
        pic_expand(expanded, xs.c_str());
    } else {
        pic_expand(expanded, picture_text);
    }
    std::string picture = *expanded ? expanded : std::string(1, pc.any);

    if (picture.front() == pc.strip_left) {
        value.erase(0, value.find_first_not_of(' ') == std::string::npos
                           ? value.size()
                           : value.find_first_not_of(' '));
        picture.erase(0, 1);
    }
    bool trim = false;
    if (!picture.empty() && picture.back() == pc.trim_right) {
        picture.pop_back();
        trim = true;
    }

    std::string result;
    if (is_number_picture(picture))
        result = merge_number(picture, value);
    else
        result = mode == 'F' ? value : merge_template(picture, value);
    if (trim) result.erase(result.find_last_not_of(' ') + 1);

    result = align(result, width, mode);
    if (result.size() > PIC_NUMBER_MAX) result.resize(PIC_NUMBER_MAX);
    std::memcpy(out, result.c_str(), result.size() + 1);
    return out;
}

// Width and decimals of a number text.
static void number_shape(const char* value, int* width, int* decimals, int* before) {
    *width = int(std::strlen(value));
    const char* separator = decimal_char() ? std::strchr(value, decimal_char()) : nullptr;
    *decimals = separator ? int(std::strlen(separator + 1)) : 0;
    *before = separator ? int(separator - value) : *width;
}

void num_apply(char* value, const char* operand, char operator_char) {
    int width, decimals, before;
    number_shape(value, &width, &decimals, &before);
    double a = str_to_real(value);
    double b = str_to_real(operand);
    switch (operator_char) {
    case '+': a += b; break;
    case '-': a -= b; break;
    case '*': a *= b; break;
    case '/':
        // A zero divisor would print "inf" into a stored field.
        if (b != 0.0) a /= b;
        break;
    default: break;
    }
    char formatted[400];
    format_cut(formatted, sizeof formatted, a, width, decimals);
    std::memcpy(value, formatted, std::strlen(formatted) + 1);
}

char* num_descending_complement(char* out, const char* value) {
    int width, decimals, before;
    number_shape(value, &width, &decimals, &before);
    double top = std::pow(10.0, before) - 1.0;
    char formatted[400];
    format_cut(formatted, sizeof formatted, top - str_to_real(value), width, decimals);
    std::memcpy(out, formatted, std::strlen(formatted) + 1);
    return out;
}
