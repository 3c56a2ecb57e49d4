// Hexadecimal texts of numbers, as the colour chooser shows an attribute.
#pragma once

#include <cstdint>
#include <string>

// The value's hexadecimal digits in upper case, "-" in front of a negative
// value: 30 gives "1E", -30 "-1E", 0 "0".
std::string str_hex(int32_t value);
// "$" and str_hex, padded with blanks on the right to the width: 30 in
// width 3 gives "$1E".
std::string str_hex_dollar(int32_t value, int width);
