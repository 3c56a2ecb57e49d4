/*
 * Answers questions about DOS paths by joining text work with calls to the platform's file layer.
 * The searches split the name and, when it has no directory, try the list through search_entries,
 * which passes a hit to path_full_name; that in turn leaves directories to path_dir_slash. These
 * need the file or directory to exist. path_canonical does not: path_absolute adds the drive and
 * current directory, and the rest is done on the text.
 */
#include "base/paths.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos_file.h"

namespace {

// Copies text to a path buffer; an empty text when it does not fit.
char* put(char* dst, const std::string& text, size_t max = PATH_MAX_TEXT) {
    // max leaves out the terminator, so dst needs max + 1 bytes. A shortened path could name a
    // different file, hence the empty text.
    if (text.size() > max) {
        dst[0] = '\0';
    } else {
        std::memcpy(dst, text.c_str(), text.size() + 1);
    }
    return dst;
}

std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return s;
}

bool has_drive(const char* p) { return p[0] != '\0' && p[1] == ':'; }
bool is_slash(char c) { return c == '\\' || c == '/'; }

bool exists(const std::string& path, uint8_t* attributes) {
    return dos_get_attributes(path.c_str(), attributes) == DOS_OK;
}

// Looks for name in each entry of list; true and the full name on a hit.
bool search_entries(char* dst, const char* name, const char* list) {
    std::string all = list != nullptr ? list : "";
    size_t i = 0;
    // The test is <= so that the empty entry after a last ';' is tried too: "C:\BIN;" looks in
    // C:\BIN and then in the current directory. A null or empty list likewise gives one pass, over
    // the current directory.
    while (i <= all.size()) {
        size_t j = all.find(';', i);
        if (j == std::string::npos) j = all.size();
        std::string entry = all.substr(i, j - i);
        i = j + 1;
        // An empty entry is the current directory.
        std::string candidate = entry.empty() ? "." : entry;
        // A bare "C:" gets no backslash, because "C:NAME" means the current directory of that
        // drive and "C:\NAME" its root.
        if (!is_slash(candidate.back()) && candidate.back() != ':') candidate += '\\';
        candidate += name;
        uint8_t a = 0;
        if (candidate.size() <= static_cast<size_t>(PATH_MAX_TEXT) && exists(candidate, &a)) {
            // A hit counts only when its full name can be formed; otherwise the next entry is
            // tried.
            path_full_name(dst, candidate.c_str());
            if (dst[0] != '\0') return true;
        }
    }
    return false;
}

} // namespace

char* path_getenv(char* dst, const char* name) {
    const char* v = std::getenv(name);
    return put(dst, v != nullptr ? v : "", PATH_ENV_MAX);
}

char* path_search(char* dst, const char* name, const char* list) {
    // dst is cleared before name is read, so the two must not share a buffer.
    dst[0] = '\0';
    if (name == nullptr || name[0] == '\0') return dst;
    char dir[DOS_PATH_MAX], base[DOS_PATH_MAX], ext[DOS_PATH_MAX];
    path_split(name, dir, base, ext);
    if (dir[0] != '\0') return path_full_name(dst, name);
    // The current directory first, as the standard search does.
    if (search_entries(dst, name, "")) return dst;
    if (!search_entries(dst, name, list)) dst[0] = '\0';
    return dst;
}

char* path_search_list_only(char* dst, const char* name, const char* list) {
    dst[0] = '\0';
    if (name == nullptr || name[0] == '\0') return dst;
    char dir[DOS_PATH_MAX], base[DOS_PATH_MAX], ext[DOS_PATH_MAX];
    path_split(name, dir, base, ext);
    if (dir[0] != '\0') return path_full_name(dst, name);
    if (!search_entries(dst, name, list)) dst[0] = '\0';
    return dst;
}

char* path_dir_slash(char* dst, const char* dir) {
    dst[0] = '\0';
    if (dir == nullptr || dir[0] == '\0') return dst;
    char full[DOS_PATH_MAX];
    if (dos_path_full(dir, full, sizeof full) != DOS_OK) return dst;
    uint8_t a = 0;
    // Three characters can only be a drive root such as "C:\", which is checked through its
    // mapping rather than by its attributes.
    bool root = std::strlen(full) == 3;
    if (!root && (!exists(full, &a) || (a & DOS_ATTR_DIRECTORY) == 0)) return dst;
    if (root) {
        // A drive root exists when its drive is mapped and its directory is there.
        std::string linux_path;
        if (dos_path_to_linux(full, &linux_path) != DOS_OK) return dst;
    }
    std::string text = upper(full);
    if (text.back() != '\\') text += '\\';
    return put(dst, text);
}

char* path_full_name(char* dst, const char* path) {
    dst[0] = '\0';
    if (path == nullptr || path[0] == '\0') return dst;
    std::string p = path;
    for (char& c : p) {
        if (c == '/') c = '\\';
    }
    // A drive without a root backslash is relative to that drive's current directory. If
    // path_dir_slash turns "C:" into "C:\WORK\", then "C:A.TXT" becomes "C:\WORK\A.TXT".
    if (p.size() >= 2 && p[1] == ':' && (p.size() == 2 || p[2] != '\\')) {
        char slash[DOS_PATH_MAX];
        path_dir_slash(slash, p.substr(0, 2).c_str());
        if (slash[0] == '\0') return dst;
        p = slash + p.substr(2);
    }
    if (p.back() == '\\') {
        if (p.size() == 3 && p[1] == ':') return put(dst, upper(p));
        return path_dir_slash(dst, p.c_str());
    }
    uint8_t a = 0;
    // The path must exist, so a file still to be created gives an empty text.
    if (p.size() > static_cast<size_t>(PATH_MAX_TEXT) || !exists(p, &a)) return dst;
    if (a & DOS_ATTR_DIRECTORY) return path_dir_slash(dst, p.c_str());
    char dir[DOS_PATH_MAX], name[DOS_PATH_MAX], ext[DOS_PATH_MAX];
    path_split(p.c_str(), dir, name, ext);
    std::string text;
    if (dir[0] != '\0') {
        char slash[DOS_PATH_MAX];
        path_dir_slash(slash, dir);
        if (slash[0] == '\0') return dst;
        text = slash;
    }
    text += name;
    text += ext;
    return put(dst, upper(text));
}

void path_split(const char* path, char* dir, char* name, char* ext) {
    dir[0] = name[0] = ext[0] = '\0';
    std::string p = path != nullptr ? path : "";
    // A path that is too long leaves all three parts empty.
    if (p.size() > static_cast<size_t>(PATH_MAX_TEXT)) return;
    size_t cut = p.find_last_of("\\/:");
    std::string d = cut == std::string::npos ? "" : p.substr(0, cut + 1);
    std::string rest = cut == std::string::npos ? p : p.substr(cut + 1);
    // Without this, ".." would split at its last dot into the name "." and the extension ".". As
    // part of the directory it keeps its meaning.
    if (rest == "." || rest == "..") {
        d += rest;
        rest.clear();
    }
    // The last dot decides: "A.B.C" gives the name "A.B" and the extension ".C".
    size_t dot = rest.find_last_of('.');
    std::string n = dot == std::string::npos ? rest : rest.substr(0, dot);
    std::string e = dot == std::string::npos ? "" : rest.substr(dot);
    put(dir, d);
    put(name, n);
    put(ext, e);
}

char* path_absolute(char* dst, const char* path) {
    std::string p = path != nullptr ? path : "";
    std::string text;
    int drive = dos_current_drive();
    if (has_drive(p.c_str())) {
        char letter = p[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
        drive = letter - 'A';
        text = p.substr(0, 2);
        p = p.substr(2);
    } else {
        text += static_cast<char>('A' + drive);
        text += ':';
    }
    if (p.empty() || !is_slash(p[0])) {
        char cwd[DOS_PATH_MAX];
        // Drives count from 0 in this function but from 1 in this call, where 0 would not mean A.
        // If the directory cannot be had, the path is taken from the root.
        if (dos_current_dir(drive + 1, cwd, sizeof cwd) != DOS_OK) {
            cwd[0] = '\0';
        }
        text += '\\';
        if (cwd[0] != '\0') {
            text += cwd;
            text += '\\';
        }
    }
    text += p;
    return put(dst, text);
}

char* path_canonical(char* dst, const char* path) {
    if (path == nullptr || path[0] == '\0') {
        char cur[DOS_PATH_MAX];
        path_current_dir(cur, 0);
        return put(dst, upper(cur));
    }
    char abs[DOS_PATH_MAX];
    path_absolute(abs, path);
    std::string in = abs;
    std::string out;
    size_t i = 0;
    // The drive and colon are copied as they stand.
    if (in.size() >= 2 && in[1] == ':') {
        out = in.substr(0, 2);
        i = 2;
    }
    const size_t root_len = out.size() + 1; // up to and with the root backslash
    while (i < in.size()) {
        char c = in[i];
        if (is_slash(c)) {
            // A run of slashes becomes a single backslash.
            if (out.empty() || out.back() != '\\') out += '\\';
            ++i;
            if (i < in.size() && in[i] == '.') {
                size_t k = 0;
                while (i + k < in.size() && in[i + k] == '.') ++k;
                size_t end = i;
                while (end < in.size() && !is_slash(in[end])) ++end;
                i = end;
                // k dots climb k - 1 levels: one stays, two go up one, three go up two. In
                // "C:\A\B\..\C" the two dots cut "C:\A\B\" back to "C:\A\", and the result is
                // "C:\A\C".
                for (size_t up = 1; up < k; ++up) {
                    // Remove the last directory name and its backslash, never the root.
                    if (out.size() <= root_len) break;
                    out.pop_back(); // the backslash after the name
                    while (out.size() > root_len && out.back() != '\\') out.pop_back();
                }
                if (i < in.size()) ++i; // the backslash after the dots
            }
            continue;
        }
        out += c;
        ++i;
    }
    return put(dst, upper(out));
}

int path_current_dir(char* dst, uint8_t drive) {
    int index = drive == 0 ? dos_current_drive() : drive - 1;
    std::string text;
    text += static_cast<char>('A' + (index >= 0 && index < 26 ? index : 0));
    text += ":\\";
    char cwd[DOS_PATH_MAX];
    // On failure, or when the text would pass 79 characters, dst still gets the drive's root, so
    // the return value must be checked to tell the two apart.
    if (dos_current_dir(index + 1, cwd, sizeof cwd) != DOS_OK || text.size() + std::strlen(cwd) > 79) {
        put(dst, text);
        return 0;
    }
    text += cwd;
    put(dst, upper(text));
    return 1;
}

int path_select_drive(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (letter < 'A' || letter > 'Z') return 0;
    dos_select_drive(letter - 'A');
    // Success is judged by asking which drive is current now.
    return dos_current_drive() == letter - 'A' ? 1 : 0;
}

int path_change_dir(const char* path) {
    if (path == nullptr || path[0] == '\0') return 0;
    std::string p = path;
    bool root = p.size() == 3 && p[1] == ':' && is_slash(p[2]);
    // "C:\DATA\" loses its closing slash, while "C:\" and "\" keep theirs, since without it they
    // would no longer mean the root.
    if (!root && p.size() > 1 && is_slash(p.back())) p.pop_back();
    if (has_drive(p.c_str())) {
        // The drive is selected before the directory, so it stays selected even if the directory
        // change then fails.
        if (!path_select_drive(p[0])) return 0;
        if (p.size() == 2) return 1;
    }
    return dos_change_dir(p.c_str()) == DOS_OK ? 1 : 0;
}

int path_find_first(const char* pattern, dos_find_record* record, uint8_t attributes) {
    return dos_find_first(pattern, attributes, record) == DOS_OK ? 1 : 0;
}

int path_find_next(dos_find_record* record) { return dos_find_next(record) == DOS_OK ? 1 : 0; }

int path_is_directory(const char* path) {
    std::string p = path != nullptr ? path : "";
    // An empty path searches the current directory, and "C:\" becomes "C:\*.*" without a second
    // backslash.
    if (p.empty() || is_slash(p.back())) {
        p += "*.*";
    } else {
        p += "\\*.*";
    }
    dos_find_record r;
    return path_find_first(p.c_str(), &r, DOS_ATTR_DIRECTORY);
}

int path_accessible(const char* path) {
    uint8_t a = 0;
    // The attributes are looked at only after exists has succeeded. A missing path and a read-only
    // one both give 0.
    return exists(path, &a) && (a & DOS_ATTR_READ_ONLY) == 0 ? 1 : 0;
}

int path_stream_at_end(int16_t handle) {
    int64_t pos = 0, length = 0;
    // Seeking by 0 from the current place only asks for the position. An error counts as the end,
    // so a loop that reads until the end stops.
    if (dos_seek(handle, 0, DOS_SEEK_CUR, &pos) != DOS_OK || dos_file_length(handle, &length) != DOS_OK) {
        return 1;
    }
    return static_cast<int32_t>(pos) >= static_cast<int32_t>(length) ? 1 : 0;
}
