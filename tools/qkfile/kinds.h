// The kinds of file qkfile knows, chosen by the file's extension. A later
// kind (menu files, manuals) adds its extensions and its two functions here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct qkf_kind {
    const char* name;                 // the first line of its sources
    std::vector<std::string> extensions;  // upper case, with the "."
    bool (*build)(const std::string& source, std::vector<uint8_t>* out, std::string* error);
    bool (*dump)(const std::vector<uint8_t>& bytes, std::string* out, std::string* error);
};

// The kind for a path's extension (any letter case), or null.
const qkf_kind* qkf_kind_for(const std::string& path);
// The extensions known, for messages.
std::string qkf_kind_list();
