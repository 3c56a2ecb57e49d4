/*
 * Reads a terminal's compiled terminfo entry and takes two yes-or-no facts from it. One function
 * turns the environment into an ordered list of directories, another tries the files for a name in
 * such a list, and the parser decodes the bytes of each file that opens. The list is an argument,
 * so the search itself does not look at the environment.
 */
#include "platform/terminal_description.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr int k_magic_legacy = 0432;  // 16-bit numbers
constexpr int k_magic_wide = 01036;   // 32-bit numbers
constexpr int k_enter_ca_mode = 28;   // indexes in the string section
constexpr int k_key_mouse = 355;
constexpr size_t k_max_entry = 65536; // an entry is at most 32 KB

// Little-endian and signed whatever the host: bytes FF FF give 65535 - 65536 = -1, the form in
// which terminfo marks an absent value. The caller makes sure that at + 1 is inside the buffer.
int le16(const std::string& b, size_t at) {
    const int v = static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
    return v >= 0x8000 ? v - 0x10000 : v;
}

const char* const k_system_directories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                            "/usr/lib/terminfo"};

} // namespace

bool terminal_description_parse(const std::string& bytes, terminal_description* out) {
    *out = terminal_description{};
    if (bytes.size() < 12) {
        return false;
    }
    const int magic = le16(bytes, 0);
    const int names = le16(bytes, 2);
    const int bools = le16(bytes, 4);
    const int numbers = le16(bytes, 6);
    const int strings = le16(bytes, 8);
    const int table = le16(bytes, 10);
    if ((magic != k_magic_legacy && magic != k_magic_wide) || names < 0 || bools < 0 || numbers < 0 ||
        strings < 0 || table < 0) {
        return false;
    }
    // With 10 bytes of names and 3 of booleans this is 25, padded to 26; four numbers then put the
    // string offsets at 34 in the legacy format, at 42 in the wide one.
    size_t at = 12 + static_cast<size_t>(names) + static_cast<size_t>(bools);
    at += at % 2; // numbers start on an even byte
    at += static_cast<size_t>(numbers) * (magic == k_magic_wide ? 4 : 2);
    const size_t offsets = at;
    if (offsets + static_cast<size_t>(strings) * 2 + static_cast<size_t>(table) > bytes.size()) {
        return false;
    }
    // Entries may stop before the later capabilities, so an index past the count means absent, as
    // does a negative offset.
    auto present = [&](int index) {
        if (index >= strings) return false;
        const int offset = le16(bytes, offsets + static_cast<size_t>(index) * 2);
        return offset >= 0 && offset < table;
    };
    out->found = true;
    out->mouse = present(k_key_mouse);
    out->alternate_screen = present(k_enter_ca_mode);
    return true;
}

terminal_description terminal_description_find(const std::string& name,
                                               const std::vector<std::string>& directories) {
    terminal_description d;
    if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos) {
        return d;
    }
    char hex[3];
    // The cast keeps a byte above 7Fh from being sign-extended, which would print more than the
    // two digits hex has room for.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<uint8_t>(name[0]));
    for (const std::string& dir : directories) {
        if (dir.empty()) continue;
        for (const std::string& sub : {std::string(1, name[0]), std::string(hex)}) {
            std::ifstream f(dir + "/" + sub + "/" + name, std::ios::binary);
            if (!f) continue;
            std::string bytes;
            bytes.resize(k_max_entry);
            // A file shorter than the buffer ends the read early, so gcount gives the real length.
            f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<size_t>(f.gcount()));
            // A file that does not decode leaves d reset, and the search goes on to the next
            // candidate.
            if (terminal_description_parse(bytes, &d)) {
                return d;
            }
        }
    }
    return terminal_description{};
}

std::vector<std::string> terminal_description_directories() {
    std::vector<std::string> dirs;
    if (const char* t = std::getenv("TERMINFO"); t != nullptr && *t != '\0') {
        dirs.emplace_back(t);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        dirs.emplace_back(std::string(home) + "/.terminfo");
    }
    if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr && *list != '\0') {
        std::string text = list;
        size_t start = 0;
        // "/a::/b" gives /a, the four system directories, then /b. A trailing colon also yields an
        // empty last entry, since substr accepts a start equal to the length.
        for (;;) {
            const size_t end = text.find(':', start);
            const std::string entry = text.substr(start, end == std::string::npos ? end : end - start);
            if (entry.empty()) {
                dirs.insert(dirs.end(), std::begin(k_system_directories), std::end(k_system_directories));
            } else {
                dirs.push_back(entry);
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    dirs.insert(dirs.end(), std::begin(k_system_directories), std::end(k_system_directories));
    return dirs;
}
