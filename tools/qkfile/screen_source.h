// Screen files (.QKW, .QKH, .QSW, .QSH) as source text. See README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds the file's bytes from source; false with "LINE: message".
bool qkf_build_screen(const std::string& source, std::vector<uint8_t>* out, std::string* error);

// Prints a screen file back as source; false with a message when the file
// is cut short or damaged.
bool qkf_dump_screen(const std::vector<uint8_t>& bytes, std::string* out, std::string* error);
