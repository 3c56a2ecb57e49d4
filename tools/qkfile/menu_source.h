// Menu definition files (.MEN, .QMU) as source text. See README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds the file's bytes from source, always with the version header;
// false with "LINE: message" for anything the loader would misread.
bool qkf_build_menu(const std::string& source, std::vector<uint8_t>* out, std::string* error);

// Prints a menu definition file back as source; false with a message when
// the file is cut short or damaged.
bool qkf_dump_menu(const std::vector<uint8_t>& bytes, std::string* out, std::string* error);
