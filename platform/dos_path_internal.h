// What the DOS services of this folder share about a resolved path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct dos_parsed_path {
    int drive = 0;                  // 0 = A
    std::vector<std::string> parts; // components below the drive root, as stored where they exist
    std::string linux_path;         // the Linux file or directory they name
    bool last_exists = false;       // the last component was found on disk
};

// Resolves a DOS path (see dos_path.h); the last component need not exist.
uint16_t dos_path_parse(const char* path, dos_parsed_path* out);
// As dos_path_parse, but a drive root gives DOS_EACCESS: for the services
// that name an entry of a directory (files, directories to make or remove).
uint16_t dos_path_parse_entry(const char* path, dos_parsed_path* out);
