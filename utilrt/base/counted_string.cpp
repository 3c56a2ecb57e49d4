/*
 * Copies the text, then cuts it: A, B, 0, C gives "AB".
 */
#include "utilrt/base/counted_string.h"

namespace ut {

std::string pstr_c(const pstr& text) {
    std::string s = text.str();
    size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

} // namespace ut
