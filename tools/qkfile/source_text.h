// The source text of every kind of file qkfile builds: lines of tokens.
//
//   - "#" starts a comment that runs to the end of the line (outside a
//     string); blank lines are ignored.
//   - A token is a word (letters, digits, "-", "_", ".", "+") or a string in
//     double quotes.
//   - Strings are UTF-8 in the source and code page 437 in the file: every
//     character the PC can show is written as its glyph ("─", "é"); the
//     escapes \" and \\ stand for themselves and \xHH for the byte HH (the
//     way to write the control characters 01h to 1Fh and 7Fh).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct src_token {
    bool quoted;       // a string in double quotes
    std::string text;  // a word as written; a string as code page 437 bytes
};

struct src_line {
    int number;  // from 1
    std::vector<src_token> tokens;
};

// Splits a source into lines of tokens; false with "LINE: message" in
// *error on an unclosed string, a bad escape or a character code page 437
// lacks.
bool src_split(const std::string& text, std::vector<src_line>* lines, std::string* error);

// Parses a word as a decimal integer in [low, high]; false when it is not one.
bool src_decimal(const src_token& token, long low, long high, long* value);
// Parses a word of two hexadecimal digits (a byte: an attribute, a character).
bool src_hex_byte(const src_token& token, uint8_t* value);

// The source form of code page 437 bytes: quoted, glyphs as UTF-8, control
// characters and the quote and backslash escaped.
std::string src_quote(const std::string& bytes);
// Two upper-case hexadecimal digits.
std::string src_hex(uint8_t value);
