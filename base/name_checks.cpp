/*
 * Checks DOS names by their characters alone, without asking the disk, and answers 1 for valid and
 * 0 for invalid.
 */
#include "base/name_checks.h"

#include <cstring>
#include <string>

int path_check_name(const char* text) {
    static const char k_reserved[] = "\"*+,./:;<=>?[\\]^|";
    for (const char* p = text; *p != '\0' && *p != '.'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // The range test already refuses blanks (32) and codes above 126, so the reserved list
        // holds only printable characters.
        if (c < 33 || c > 126 || std::strchr(k_reserved, c) != nullptr) {
            return 0;
        }
    }
    return 1;
}

int path_check_dirs(const char* text) {
    static const char k_reserved[] = "=/+*.:;<>?,|\"";
    std::string s;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != ' ') s.push_back(*p);
    }
    if (s.empty()) {
        return 0;
    }
    size_t at = s.find('\\');
    if (at == std::string::npos) {
        return 1;
    }
    // In "C:\DATA\X" the "C:" is passed over, "DATA" is checked and "X" ends the loop as valid.
    ++at;
    for (;;) {
        const size_t end = s.find('\\', at);
        if (end == std::string::npos) {
            return 1; // the last part has no closing backslash
        }
        const std::string part = s.substr(at, end - at);
        if (part.size() > 8 || part.find_first_of(k_reserved) != std::string::npos) {
            return 0;
        }
        at = end + 1;
    }
}
