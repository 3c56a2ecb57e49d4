// The utility runtime's text type: a length byte followed by at most 255
// characters. A text may hold any byte, 0 included, so coded texts and cell
// contents survive as they are. Operations that would pass 255 characters
// keep the first 255.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "utilrt/base/profile.h"

namespace ut {

struct pstr {
    uint8_t bytes[UT_STR_MAX + 1] = {0};

    pstr() = default;
    pstr(std::string_view text) { assign(text); }
    pstr(const char* text) : pstr(std::string_view(text)) {}

    void assign(std::string_view text) {
        size_t n = text.size() > static_cast<size_t>(UT_STR_MAX) ? static_cast<size_t>(UT_STR_MAX) : text.size();
        bytes[0] = static_cast<uint8_t>(n);
        for (size_t i = 0; i < n; ++i) bytes[i + 1] = static_cast<uint8_t>(text[i]);
    }
    int size() const { return bytes[0]; }
    bool empty() const { return bytes[0] == 0; }
    const char* data() const { return reinterpret_cast<const char*>(bytes + 1); }
    std::string_view view() const { return std::string_view(data(), bytes[0]); }
    std::string str() const { return std::string(view()); }
    // The character at position i (from 0).
    uint8_t at(int i) const { return bytes[i + 1]; }

    bool operator==(const pstr& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }
};

// The text as a NUL-ended string, cut at its first 0 byte if it holds one.
std::string pstr_c(const pstr& text);

} // namespace ut
