/*
 * Searches directories and reports attributes the DOS way over Linux calls. dos_find_first
 * resolves the directory through the drive map, reads it whole, keeps the names that fit DOS and
 * the pattern, and stores them in the caller's record. dos_find_next then takes one name at a time
 * and looks at the file only at that moment. The state of a search lives in its record, so
 * searches with separate records do not disturb each other. Wildcards are compared in the fixed
 * 11-character form that fcb_form builds for both sides.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/dos_file_info.h"
#include "platform/dos_path.h"
#include "platform/dos_path_internal.h"

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// c is unsigned so that bytes from 128 up pass instead of counting as below 32. The dot is among
// the refused characters, which is how dos_is_83_name turns down a second dot, as in "A.B.C".
bool valid_83_char(unsigned char c) {
    if (c <= 32 || c == 127) return false;
    return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

// The 11-character FCB form of a name or pattern: name part padded to 8,
// extension to 3; "*" fills the rest of its part with "?".
void fcb_form(const char* text, char out[11]) {
    std::memset(out, ' ', 11);
    const char* dot = std::strrchr(text, '.');
    if (dot == text) dot = nullptr; // ".X" (hidden file) has the whole text as name
    size_t name_len = dot != nullptr ? static_cast<size_t>(dot - text) : std::strlen(text);
    auto fill = [](const char* from, size_t len, char* to, size_t width) {
        for (size_t i = 0, k = 0; i < len && k < width; ++i) {
            if (from[i] == '*') {
                while (k < width) to[k++] = '?';
                return;
            }
            to[k++] = upper(from[i]);
        }
    };
    fill(text, name_len, out, 8);
    if (dot != nullptr) fill(dot + 1, std::strlen(dot + 1), out + 8, 3);
}

uint16_t dos_date_of(time_t t, uint16_t* time_out) {
    tm local {};
    localtime_r(&t, &local);
    int year = local.tm_year + 1900;
    // The year field counts from 1980, so an older time is given as 1 January 1980, 0:00, which
    // packs to 33.
    if (year < 1980) {
        *time_out = 0;
        return static_cast<uint16_t>((0 << 9) | (1 << 5) | 1);
    }
    // Seven bits hold 0 to 127, so 2107 is the last year that fits.
    if (year > 2107) year = 2107;
    *time_out = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

bool attributes_of(const std::string& path, const char* name, uint8_t* attributes, struct stat* st) {
    // stat follows symbolic links, so a link is described by its target, and one that leads
    // nowhere fails. errno is left for dos_get_attributes to translate.
    if (stat(path.c_str(), st) != 0) {
        return false;
    }
    uint8_t a = 0;
    if (S_ISDIR(st->st_mode)) {
        a |= DOS_ATTR_DIRECTORY;
    } else {
        a |= DOS_ATTR_ARCHIVE;
    }
    if (access(path.c_str(), W_OK) != 0) a |= DOS_ATTR_READ_ONLY;
    if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) a |= DOS_ATTR_HIDDEN;
    *attributes = a;
    return true;
}

bool fill_entry(dos_find_record* r, const std::string& name) {
    std::string path = r->directory + (r->directory == "/" ? "" : "/") + name;
    struct stat st {};
    uint8_t a = 0;
    if (!attributes_of(path, name.c_str(), &a, &st)) return false;
    r->attribute = a;
    r->date = dos_date_of(st.st_mtime, &r->time);
    r->size = st.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
    std::memset(r->name, 0, sizeof r->name);
    // Stopping at 12 keeps the NUL in the cleared 13-byte field.
    for (size_t i = 0; i < name.size() && i < 12; ++i) r->name[i] = upper(name[i]);
    return true;
}

} // namespace

bool dos_is_83_name(const char* name) {
    const char* dot = std::strchr(name, '.');
    size_t base = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
    if (base < 1 || base > 8) return false;
    for (size_t i = 0; i < base; ++i) {
        if (!valid_83_char(static_cast<unsigned char>(name[i]))) return false;
    }
    if (dot == nullptr) return true;
    size_t ext = std::strlen(dot + 1);
    if (ext < 1 || ext > 3) return false;
    for (size_t i = 0; i < ext; ++i) {
        if (!valid_83_char(static_cast<unsigned char>(dot[1 + i]))) return false;
    }
    return true;
}

bool dos_wildcard_match(const char* pattern, const char* name) {
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        // DOS matches the two dot entries by the pattern's name part only.
        char p[11];
        fcb_form(pattern, p);
        for (size_t i = 0; i < 8; ++i) {
            // "." asks for one dot and seven blanks, ".." for two dots and six, so "*.*" finds
            // both and "A*" neither.
            char want = i < std::strlen(name) ? '.' : ' ';
            if (p[i] != '?' && p[i] != want) return false;
        }
        return true;
    }
    char p[11];
    char n[11];
    fcb_form(pattern, p);
    fcb_form(name, n);
    for (int i = 0; i < 11; ++i) {
        // A "?" accepts a padding blank too. "*" alone leaves the extension blank and so finds
        // only names without one.
        if (p[i] != '?' && p[i] != n[i]) return false;
    }
    return true;
}

uint16_t dos_get_attributes(const char* path, uint8_t* attributes) {
    dos_parsed_path parsed;
    uint16_t rc = dos_path_parse(path, &parsed);
    if (rc != DOS_OK) return rc;
    if (!parsed.last_exists) return DOS_ENOFILE;
    struct stat st {};
    // A drive's root has no last component; the empty name keeps it from being marked hidden.
    const char* name = parsed.parts.empty() ? "" : parsed.parts.back().c_str();
    if (!attributes_of(parsed.linux_path, name, attributes, &st)) return dos_error_from_errno(errno);
    return DOS_OK;
}

uint16_t dos_find_first(const char* pattern, uint8_t attributes, dos_find_record* record) {
    // Emptied before the first check, so that after a failed search dos_find_next gives
    // DOS_ENOMORE and not names left from an earlier one.
    record->pending.clear();
    record->directory.clear();
    std::string text = pattern;
    size_t cut = text.find_last_of("\\/:");
    std::string dir_part = cut == std::string::npos ? "" : text.substr(0, cut + 1);
    std::string name_part = cut == std::string::npos ? text : text.substr(cut + 1);
    if (name_part.empty() || name_part.size() > 12) {
        return DOS_ENOFILE;
    }
    dos_parsed_path parsed;
    // The added "." completes the directory part: "C:" turns into "C:.", that drive's current
    // directory, and "C:\" into "C:\.", its root.
    uint16_t rc = dos_path_parse(dir_part.empty() ? "." : (dir_part + ".").c_str(), &parsed);
    if (rc != DOS_OK) return rc;
    struct stat st {};
    // dos_path_parse accepts a last component that does not exist, so the directory itself is
    // tested here.
    if (stat(parsed.linux_path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOS_ENOPATH;
    DIR* d = opendir(parsed.linux_path.c_str());
    if (d == nullptr) return dos_error_from_errno(errno);
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        names.emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    record->directory = parsed.linux_path;
    bool at_root = parsed.parts.empty();
    for (const std::string& name : names) {
        bool dot_entry = name == "." || name == "..";
        if (dot_entry && at_root) continue;
        bool hidden = !dot_entry && name[0] == '.';
        // A hidden name is matched without its leading dot, ".ABC" as "ABC", but goes into pending
        // whole, since fill_entry builds the Linux path from it.
        const char* listed = hidden ? name.c_str() + 1 : name.c_str();
        if (!dot_entry && (!dos_is_83_name(listed) || name.size() > 12)) continue;
        if (!dos_wildcard_match(name_part.c_str(), dot_entry ? name.c_str() : listed)) continue;
        record->pending.push_back(name);
    }
    // Attributes are checked as the entries are handed out, so that the
    // search sees the files as they are then.
    record->search_attribute = attributes;
    // dos_find_next takes names from the back, so the reversed list comes out in sorted order.
    std::reverse(record->pending.begin(), record->pending.end());
    return dos_find_next(record);
}

uint16_t dos_find_next(dos_find_record* record) {
    while (!record->pending.empty()) {
        std::string name = std::move(record->pending.back());
        record->pending.pop_back();
        dos_find_record probe;
        probe.directory = record->directory;
        // A file deleted since the directory was read is passed over.
        if (!fill_entry(&probe, name)) continue;
        uint8_t special = probe.attribute & (DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY);
        // With a search attribute of 10h a directory (10h) passes, while a hidden directory (12h)
        // leaves 02h and is skipped. Read-only and archive lie outside the mask and never exclude
        // an entry.
        if ((special & ~record->search_attribute) != 0) continue;
        record->attribute = probe.attribute;
        record->time = probe.time;
        record->date = probe.date;
        record->size = probe.size;
        std::memcpy(record->name, probe.name, sizeof record->name);
        return DOS_OK;
    }
    return DOS_ENOMORE;
}
