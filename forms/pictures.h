// Pictures: how a field is shown and edited.
//
// A picture is a short text of picture characters. Template characters
// (X A # U L S Z B by default) are places that hold one character of the
// stored value each; any other character is a literal, shown in its place
// but never stored: "##/##/##" shows 123199 as 12/31/99. A run of decimal
// digits is a repeat count for the character after it ("8U", "6#.2#").
//
// Texts are NUL-ended; every output buffer given to these routines must hold
// PIC_BUFFER bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/charset.h"

constexpr size_t PIC_MAX = 255;             // longest expanded picture
constexpr size_t PIC_BUFFER = PIC_MAX + 1;  // room for one expanded picture or field text
constexpr unsigned PIC_MAX_COUNT = 255;     // largest repeat count

// The text an invalid picture expands to; it is then used like any picture.
extern const char* const pic_bad_picture;  // "BAD PIC"

// The picture characters, one-byte library settings. Programs keep the
// defaults; the template set is built from them by pic_build_template_set.
struct pic_characters {
    char any;          // X: any character
    char any_code;     // A: any character code 1 to 254
    char digit;        // #: a digit place
    char digit_blank;  // Z: a digit place; in a number picture it blanks a zero value
    char upper;        // U: stored in upper case
    char lower;        // L: stored in lower case
    char word_case;    // S: the case of a letter typed at the start of a word is inverted
    char blind;        // B: any character, shown as a blank
    char zero_fill;    // @: number picture: digit place with zero fill
    char star_fill;    // *: number picture: digit place with asterisk fill
    char currency;     // $: number picture: floating currency mark
    char sign_always;  // +: number picture, last: floating sign for every value
    char sign_minus;   // -: number picture, last: floating sign for negative values
    char strip_left;   // <: first: strip the value's leading blanks
    char trim_right;   // >: last: trim the result's trailing blanks
};
extern pic_characters pic_chars;

// The template set: the eight template characters of pic_chars.
extern char_set pic_template_set;
void pic_build_template_set();
bool pic_is_template(char c);

// The country's separators: the decimal one is "." until the country data
// has been read; the thousands one is the date module's.
char pic_decimal_char();
char pic_thousands_char();
// The number set: "0" to "9", "-", blank and the country's decimal
// separator; what digit places take. Built again by the library start-up
// once the country is known.
extern char_set pic_number_set;
void pic_build_number_set();

// Library flags (set by the library start-up).
extern bool pic_skip_check;     // set: the field/picture length check is not made
extern bool pic_last_mismatch;  // the last check found the lengths differ
extern bool pic_blank_empty;    // set: an all-blank character value shows as blanks

// The expanded picture, or "BAD PIC" for a repeat count outside 1 to 255 or
// an expansion longer than PIC_MAX. out may be the picture itself.
char* pic_expand(char* out, const char* picture);
// Length of the picture as given (callers pass expanded pictures).
size_t pic_length(const char* picture);
// Characters after the country's decimal separator; 0 when there is none.
int pic_decimals(const char* picture);
// Template places of the expanded picture, plus 1 for an "N" picture that
// holds the decimal separator.
uint8_t pic_input_positions(const char* picture, char type);
// 1 when the value's length equals the picture's input positions (and they
// are not 0); else shows the two-line mismatch notice and gives 0.
int pic_check_mismatch(const char* value, const char* picture, char type);
// The two lines of the mismatch notice (each out of PIC_BUFFER bytes).
void pic_mismatch_lines(const char* value, const char* picture, size_t value_length,
                        size_t positions, char* first, char* second);
// Shows the mismatch notice's two lines; the forms start-up sets
// pic_show_mismatch, which writes each on screen line 1 for three seconds
// or until a key, then clears the line.
extern void (*pic_mismatch_notice)(const char* first, const char* second);
void pic_show_mismatch(const char* first, const char* second);
// True when the value is shown as it is: "N" without "Z"; other types when
// every character of the unexpanded picture is a digit or a template character.
bool pic_is_plain(char type, const char* picture);

// The text that shows a stored value through its picture: numbers formatted
// to the picture's width and decimals ("ERR" when the stored text does not
// survive that), other types merged into the template places. first_column
// is 1-based; count 0 gives the whole text. Returns out.
char* fld_format(char* out, const char* value, char type, int first_column, int count,
                 const char* picture);
