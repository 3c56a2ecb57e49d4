/*
 * Builds hexadecimal text from the remainders of 16, lowest digit first, each put in front of the
 * last.
 */
#include "apps/attributes/hex_text.h"

std::string str_hex(int32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    // The magnitude in 64 bits, so that the most negative value has one.
    int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    std::string text;
    // Tested at the end so that 0 still yields a digit; 30 gives E, then 1 before it.
    do {
        text.insert(text.begin(), digits[magnitude % 16]);
        magnitude /= 16;
    } while (magnitude != 0);
    if (value < 0) text.insert(text.begin(), '-');
    return text;
}

std::string str_hex_dollar(int32_t value, int width) {
    std::string text = "$" + str_hex(value);
    // A longer text is kept whole: 256 in width 3 stays "$100".
    if (int(text.size()) < width) text.append(size_t(width) - text.size(), ' ');
    return text;
}
