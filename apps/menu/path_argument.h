// ZN's first argument: a menu file (with or without extension), a
// directory, or a switch; it gives the data directory and the menu file.
#pragma once

#include <string>

// The position (from 1) of the dot of the last name's extension: scanning
// from the end back to the first "." or "\", the dot's position when a dot
// comes first, else 0.
size_t path_extension_position(const std::string& path);

// From parameter 1 ("-" when there is none): sets run.data_directory and
// gives the menu file's full path with the extension (up to 4 characters,
// ".MEN"), or an empty text when the argument names no menu file.
std::string cfg_check_path_argument(const std::string& extension);

// The same on a given argument (tests).
std::string cfg_check_path_text(const std::string& argument, const std::string& extension);
