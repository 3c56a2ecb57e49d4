// File attributes, file length and directory search (INT 21h functions
// 43h, 4Eh and 4Fh, and the length that 42h gives from the end).
//
// Attributes come from Linux: read-only when the file may not be written,
// hidden for names that begin with a dot, directory, archive for every
// plain file. A search lists only names that DOS could hold (a valid 8.3
// name), upper-cased, in byte order; "." and ".." appear in directories
// below the root, as DOS shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_error.h"

enum : uint8_t {
    DOS_ATTR_READ_ONLY = 0x01,
    DOS_ATTR_HIDDEN = 0x02,
    DOS_ATTR_SYSTEM = 0x04,
    DOS_ATTR_VOLUME = 0x08,
    DOS_ATTR_DIRECTORY = 0x10,
    DOS_ATTR_ARCHIVE = 0x20,
};

// The length of the open file (the position is not moved).
uint16_t dos_file_length(int16_t handle, int64_t* length);
// True when the handle names an open file or device.
bool dos_handle_is_open(int16_t handle);

// 43h, read: the attributes of a file or directory.
uint16_t dos_get_attributes(const char* path, uint8_t* attributes);

// The search record of find first/next: the found entry as DOS puts it in
// the disk transfer area, and the rest of the search.
struct dos_find_record {
    uint8_t attribute = 0;
    uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
    uint16_t date = 0;  // (year - 1980) << 9 | month << 5 | day
    uint32_t size = 0;  // bytes (files above 4 GB show as 4 GB - 1)
    char name[13] = {}; // "NAME.EXT" and a NUL
    uint8_t search_attribute = 0;     // what the search asked for
    std::vector<std::string> pending; // names still to give (matched; last one next)
    std::string directory;            // Linux directory searched
};

// 4Eh: the first entry matching the pattern ("C:\ACCT\*.DAT") whose
// attributes the search attribute allows (hidden, system and directory
// entries only when asked for). DOS_ENOPATH when the directory does not
// exist, DOS_ENOMORE when nothing matches.
uint16_t dos_find_first(const char* pattern, uint8_t attributes, dos_find_record* record);
// 4Fh: the next entry; DOS_ENOMORE at the end.
uint16_t dos_find_next(dos_find_record* record);

// True when name is a valid DOS 8.3 file name (1-8 characters, an optional
// "." and 1-3 more, none of them blank, control or reserved).
bool dos_is_83_name(const char* name);
// True when name (any case) matches the DOS wildcard pattern: "?" stands
// for one character or none at the end of a part, "*" for the rest of its
// part, and a name without "." has an empty extension ("*.*" matches it).
bool dos_wildcard_match(const char* pattern, const char* name);
