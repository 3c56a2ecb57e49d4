// Number pictures of the report programs, and arithmetic on number texts.
//
// pic_format_number places a value (a number text already formatted to the
// picture's digit places, or any text for a template picture) through a
// picture with fills ("@" zeros, "*" asterisks), a floating currency mark
// ("$"), a floating sign ("+" or "-" last), "<" and ">" trims, and aligns
// the result in a width.
#pragma once

#include <cstddef>

// The longest text pic_format_number gives; out must hold one more byte.
constexpr size_t PIC_NUMBER_MAX = 255;
// Mode "F" repeats the first character at most this often.
constexpr int PIC_FILL_MAX = 254;

// Modes: 'C' centre, 'L' left, 'R' right, 'F' fill with the first
// character, anything else no alignment. Returns out.
char* pic_format_number(char* out, const char* value, const char* picture, int width, char mode);

// value = value <operator> operand ('+', '-', '*', '/'), formatted with the
// value's own width and decimals and cut to that width. Another operator,
// or a division by zero, leaves the number as it was (reformatted).
void num_apply(char* value, const char* operand, char operator_char);

// For a number text of width w with k characters before the decimal
// separator and d after it: (10^k - 1) - value in width w with d decimals,
// so that keys built from it sort in descending order of the value.
char* num_descending_complement(char* out, const char* value);
