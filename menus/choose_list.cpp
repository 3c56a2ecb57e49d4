// The even lists of the Choose box.
#include <cstring>
#include <string>
#include <vector>

#include "base/keyboard.h"
#include "menus/choose_box.h"

namespace {

// The buffer has one byte more than the text for the closing NUL, and the result is read back as a
// C string.
std::string upper(const std::string& s) {
    std::vector<char> out(s.size() + 1);
    kbd_upcase_text(out.data(), s.c_str());
    return out.data();
}

}  // namespace

void chs_split_list(char* out, const char* list) {
    const char* p = list[0] == '|' ? list + 1 : list;
    std::string trimmed;
    if (chs_active_rules->drop_trailing_bar) {
        trimmed = p;
        if (!trimmed.empty() && trimmed.back() == '|') trimmed.pop_back();
        p = trimmed.c_str();
    }
    // The first pass cuts the entries and finds the widest, the second pads them to it: "|Yes|No"
    // gives width 3 and "Yes|No ". An empty list still yields one empty entry.
    std::vector<std::string> entries;
    size_t width = 0;
    for (;;) {
        const char* bar = std::strchr(p, '|');
        size_t n = bar ? static_cast<size_t>(bar - p) : std::strlen(p);
        if (static_cast<int>(entries.size()) < chs_active_rules->max_entries) {
            std::string entry(p, n < static_cast<size_t>(CHS_ENTRY_MAX) ? n : CHS_ENTRY_MAX);
            width = entry.size() > width ? entry.size() : width;
            entries.push_back(entry);
        }
        if (bar == nullptr) break;
        p = bar + 1;
    }
    // As many entries as the even list holds.
    size_t fit = (CHS_LIST_MAX + 1) / (width + 1);
    // k entries take k * (width + 1) - 1 characters, so at width 79 only 256 / 80 = 3 entries
    // stay, 239 characters. The width is not measured again after entries are dropped.
    if (entries.size() > fit) entries.resize(fit);
    std::string even;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) even += '|';
        even += entries[i];
        even.append(width - entries[i].size(), ' ');
    }
    std::memcpy(out, even.c_str(), even.size() + 1);
}

void chs_column_text(char* out, const char* even_list, int width, int n) {
    out[0] = '\0';
    if (width < 0 || n < 1) return;
    size_t start = static_cast<size_t>(n - 1) * static_cast<size_t>(width + 1);
    size_t length = std::strlen(even_list);
    if (start >= length) return;
    // The last cell may be shorter than width when the list was not padded.
    size_t count = length - start < static_cast<size_t>(width) ? length - start : width;
    std::memcpy(out, even_list + start, count);
    out[count] = '\0';
}

char chs_first_char(const char* cell) {
    while (*cell == ' ') ++cell;
    return *cell;
}

int chs_in_list(const char* list, const char* value) {
    char even[CHS_LIST_MAX + 1];
    chs_split_list(even, list);
    // Bars around both texts make whole cells match: in "Yes|No " the value "No " is found, while
    // "No" or "o " is not.
    std::string haystack = upper("|" + std::string(even) + "|");
    std::string needle = upper("|" + std::string(value) + "|");
    return haystack.find(needle) != std::string::npos ? 1 : 0;
}
