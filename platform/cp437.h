// Code page 437, the character set of screen memory and of every text the
// programs keep, and its mapping to Unicode: all 256 codes have a glyph
// (codes 1-31 and 127 draw as the PC's symbols; code 0 draws as a blank).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Unicode code point drawn for a code page 437 character.
uint32_t cp437_to_unicode(uint8_t c);

// The code page 437 character for a Unicode code point, or -1 when there is
// none.
int cp437_from_unicode(uint32_t code_point);

// Appends the UTF-8 form of the glyph of c to out; returns the bytes added.
size_t cp437_append_utf8(uint8_t c, std::string* out);

// Appends the UTF-8 form of a code point (below 0x110000).
void utf8_append(uint32_t code_point, std::string* out);
