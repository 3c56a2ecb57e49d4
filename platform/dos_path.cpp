/*
 * Turns DOS paths into Linux ones and keeps the current drive and the directories that relative
 * paths start from. dos_path_parse does the main work: it picks the drive, starts from that
 * drive's directory or its root, applies "." and ".." on the text alone, then matches each new
 * component against the disk. The services that take a path call it and act on its result. The
 * drive table is a global that dos_path_reset fills, and ensure_ready runs that on first use, so a
 * service must pass through ensure_ready before it reads the table. dos_change_dir and
 * dos_select_drive also move the Linux working directory.
 */
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_path_internal.h"

namespace {

// The directory is kept as components, so that ".." is a pop_back and an empty list means the
// root. dos_path_parse takes these components as existing and does not look them up again.
struct drive_state {
    bool mapped = false;
    std::string root;             // Linux directory, no trailing "/" except for "/" itself
    std::vector<std::string> cwd; // components below the root, as stored on disk
};

struct path_state {
    bool ready = false;
    std::array<drive_state, 26> drives;
    int current = 2; // C:
};

path_state g_paths;

// Only a to z are folded; other bytes, accented letters among them, must be equal.
bool ascii_iequal(const std::string& a, const char* b) {
    size_t n = a.size();
    if (std::strlen(b) != n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) {
            return false;
        }
    }
    return true;
}

std::string join_linux(const std::string& root, const std::vector<std::string>& parts) {
    std::string out = root;
    for (const std::string& p : parts) {
        // A root of "/" already ends in a slash and must not get a second one.
        if (out.empty() || out.back() != '/') {
            out += '/';
        }
        out += p;
    }
    return out;
}

// Splits a Linux absolute path into its components.
std::vector<std::string> linux_components(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        size_t j = i;
        while (j < path.size() && path[j] != '/') ++j;
        // Repeated or trailing slashes give no empty components, so "/" yields an empty list.
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j;
    }
    return parts;
}

void load_map(const char* map_text) {
    // Letters missing from the new map become unmapped and lose their current directory.
    for (drive_state& d : g_paths.drives) {
        d = drive_state{};
    }
    std::string text = map_text != nullptr ? map_text : "C=/";
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find(';', i);
        if (j == std::string::npos) j = text.size();
        std::string entry = text.substr(i, j - i);
        i = j + 1;
        // A bad entry is skipped without an error, as is the empty one after a trailing ";". The
        // shortest good entry is "C=/", and a root must be an absolute path.
        if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') {
            continue;
        }
        char letter = entry[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
        if (letter < 'A' || letter > 'Z') {
            continue;
        }
        std::string root = entry.substr(2);
        // Resolve symbolic links once, so that the working directory (which
        // the kernel reports resolved) is found under it.
        if (char* real = realpath(root.c_str(), nullptr)) {
            // When the directory does not exist realpath gives null, and the root stays as
            // written.
            root = real;
            std::free(real);
        }
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        drive_state& d = g_paths.drives[static_cast<size_t>(letter - 'A')];
        // A letter named twice keeps the later root.
        d.mapped = true;
        d.root = root;
    }
}

void start_in_working_directory() {
    g_paths.current = -1;
    std::string cwd;
    if (char* wd = getcwd(nullptr, 0)) {
        cwd = wd;
        std::free(wd);
    }
    size_t best_len = 0;
    std::vector<std::string> here = linux_components(cwd);
    for (int i = 0; i < 26; ++i) {
        drive_state& d = g_paths.drives[static_cast<size_t>(i)];
        if (!d.mapped || cwd.empty()) continue;
        // Comparing by component keeps a root of /srv/acct from claiming /srv/acct2.
        std::vector<std::string> root = linux_components(d.root);
        if (root.size() > here.size()) continue;
        bool under = true;
        for (size_t k = 0; k < root.size(); ++k) {
            if (root[k] != here[k]) {
                under = false;
                break;
            }
        }
        if (!under) continue;
        // The deepest root wins: with "C=/;D=/srv/acct" a start in /srv/acct/data makes D current,
        // with "data" as its directory. At equal depth the strict comparison keeps the earlier
        // letter.
        if (g_paths.current < 0 || root.size() + 1 > best_len) {
            best_len = root.size() + 1;
            g_paths.current = i;
            d.cwd.assign(here.begin() + static_cast<long>(root.size()), here.end());
        }
    }
    if (g_paths.current < 0) {
        for (int i = 0; i < 26; ++i) {
            if (g_paths.drives[static_cast<size_t>(i)].mapped) {
                g_paths.current = i;
                break;
            }
        }
    }
    if (g_paths.current < 0) {
        // With no drive mapped at all C is current in name only, and dos_path_parse answers
        // DOS_EDRIVE.
        g_paths.current = 2;
    }
}

void ensure_ready() {
    if (!g_paths.ready) {
        dos_path_reset(nullptr);
    }
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The name in directory dir that matches want: itself when it exists,
// else the first entry (in byte order) equal to it without regard to case.
bool find_component(const std::string& dir, const std::string& want, std::string* found) {
    std::string probe = join_linux(dir, {want});
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // name.
    if (lstat(probe.c_str(), &st) == 0) {
        *found = want;
        return true;
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        return false;
    }
    bool hit = false;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        // readdir promises no order, so the lowest name is kept to make the choice repeatable. For
        // "KINREC1.DAT", "KinRec1.dat" wins over "kinrec1.dat", because "K" sorts before "k".
        if (ascii_iequal(want, e->d_name) && (!hit || std::strcmp(e->d_name, found->c_str()) < 0)) {
            *found = e->d_name;
            hit = true;
        }
    }
    closedir(d);
    return hit;
}

// Copies text into a DOS buffer of dst_size bytes; DOS_ENOPATH when it does not fit.
uint16_t copy_out(const std::string& text, char* dst, int dst_size) {
    // The NUL counts too: 79 characters fill a buffer of DOS_PATH_MAX, and 80 are refused with
    // nothing copied.
    if (static_cast<int>(text.size()) + 1 > dst_size) {
        return DOS_ENOPATH;
    }
    std::memcpy(dst, text.c_str(), text.size() + 1);
    return DOS_OK;
}

bool is_directory(const std::string& linux_path) {
    struct stat st {};
    return stat(linux_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void dos_path_reset(const char* map_text) {
    g_paths.ready = true;
    if (map_text == nullptr) {
        const char* env = std::getenv("QK_DRIVES");
        // A QK_DRIVES that is set but empty counts as unset, so load_map falls back to its
        // default.
        map_text = (env != nullptr && *env != '\0') ? env : nullptr;
    }
    load_map(map_text);
    start_in_working_directory();
}

const char* dos_drive_root(int drive) {
    ensure_ready();
    if (drive < 1 || drive > 26 || !g_paths.drives[static_cast<size_t>(drive - 1)].mapped) {
        return nullptr;
    }
    return g_paths.drives[static_cast<size_t>(drive - 1)].root.c_str();
}

int dos_current_drive() {
    ensure_ready();
    return g_paths.current;
}

uint16_t dos_select_drive(int drive) {
    ensure_ready();
    if (drive < 0 || drive > 25 || !g_paths.drives[static_cast<size_t>(drive)].mapped) {
        return DOS_EDRIVE;
    }
    g_paths.current = drive;
    const drive_state& d = g_paths.drives[static_cast<size_t>(drive)];
    if (chdir(join_linux(d.root, d.cwd).c_str()) != 0) {
        // A directory that went away leaves the process where it was; the
        // drive is current all the same, as on DOS.
    }
    return DOS_OK;
}

uint16_t dos_current_dir(int drive, char* dst, int dst_size) {
    ensure_ready();
    // Here 0 means the current drive and 1 is A, while dos_select_drive and g_paths.current count
    // A as 0.
    int index = drive == 0 ? g_paths.current : drive - 1;
    if (dst_size > 0) dst[0] = '\0';
    if (index < 0 || index > 25 || !g_paths.drives[static_cast<size_t>(index)].mapped) {
        return DOS_EDRIVE;
    }
    std::string text;
    for (const std::string& p : g_paths.drives[static_cast<size_t>(index)].cwd) {
        if (!text.empty()) text += '\\';
        text += p;
    }
    return copy_out(text, dst, dst_size);
}

uint16_t dos_path_parse(const char* path, dos_parsed_path* out) {
    ensure_ready();
    out->drive = g_paths.current;
    out->parts.clear();
    // Filled again only at the very end, so it stays empty after an error; parts may then hold the
    // components matched so far.
    out->linux_path.clear();
    out->last_exists = false;
    size_t len = std::strlen(path);
    if (len > static_cast<size_t>(DOS_PATH_MAX - 1)) {
        return DOS_ENOPATH;
    }
    const char* p = path;
    if (len >= 2 && p[1] == ':') {
        char letter = p[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
        if (letter < 'A' || letter > 'Z') {
            return DOS_EDRIVE;
        }
        out->drive = letter - 'A';
        p += 2;
    }
    if (out->drive < 0 || out->drive > 25 || !g_paths.drives[static_cast<size_t>(out->drive)].mapped) {
        return DOS_EDRIVE;
    }
    const drive_state& d = g_paths.drives[static_cast<size_t>(out->drive)];
    // "C:X.DAT" starts from the current directory of C, "C:\X.DAT" from its root.
    if (!is_separator(*p)) {
        out->parts = d.cwd;
    }
    // Lexical part: split, drop empty and "." components, apply "..".
    std::vector<std::string> wanted = out->parts;
    size_t fixed = wanted.size(); // components taken from the current directory exist already
    while (*p != '\0') {
        while (is_separator(*p)) ++p;
        const char* start = p;
        while (*p != '\0' && !is_separator(*p)) ++p;
        std::string part(start, static_cast<size_t>(p - start));
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!wanted.empty()) wanted.pop_back();
            // With ACCT\DATA current, "..\X.DAT" drops DATA, lowers fixed from 2 to 1 and then
            // adds X.DAT, so the matching starts at X.DAT. If fixed stayed at 2, X.DAT would be
            // taken as existing without a lookup.
            if (fixed > wanted.size()) fixed = wanted.size();
            continue;
        }
        wanted.push_back(part);
    }
    // Matching part: each new component against the directory it is in.
    out->parts.assign(wanted.begin(), wanted.begin() + static_cast<long>(fixed));
    std::string dir = join_linux(d.root, out->parts);
    // Stays true when no new component is left, as for "\" or "."; only a missing last component
    // clears it.
    out->last_exists = true;
    for (size_t i = fixed; i < wanted.size(); ++i) {
        bool last = i + 1 == wanted.size();
        std::string found;
        if (!find_component(dir, wanted[i], &found)) {
            if (!last) {
                return DOS_ENOPATH;
            }
            found = wanted[i];
            out->last_exists = false;
        }
        // The spelling found on disk replaces the typed one, so the next lookup uses the real
        // directory and dos_path_full shows the stored name.
        out->parts.push_back(found);
        dir = join_linux(dir, {found});
        // A link to a directory may stand on the way, since is_directory follows links; a plain
        // file may not.
        if (!last && !is_directory(dir)) {
            return DOS_ENOPATH;
        }
    }
    out->linux_path = dir;
    return DOS_OK;
}

uint16_t dos_path_to_linux(const char* path, std::string* linux_path) {
    dos_parsed_path parsed;
    uint16_t rc = dos_path_parse(path, &parsed);
    if (rc == DOS_OK) {
        *linux_path = parsed.linux_path;
    }
    return rc;
}

uint16_t dos_path_full(const char* path, char* dst, int dst_size) {
    if (dst_size > 0) dst[0] = '\0';
    dos_parsed_path parsed;
    uint16_t rc = dos_path_parse(path, &parsed);
    if (rc != DOS_OK) {
        return rc;
    }
    std::string text;
    text += static_cast<char>('A' + parsed.drive);
    text += ":\\";
    for (size_t i = 0; i < parsed.parts.size(); ++i) {
        if (i > 0) text += '\\';
        text += parsed.parts[i];
    }
    return copy_out(text, dst, dst_size);
}

uint16_t dos_change_dir(const char* path) {
    dos_parsed_path parsed;
    uint16_t rc = dos_path_parse(path, &parsed);
    if (rc != DOS_OK) {
        return rc;
    }
    // The parse lets a missing last component through, so existence is tested here.
    if (!parsed.last_exists || !is_directory(parsed.linux_path)) {
        return DOS_ENOPATH;
    }
    drive_state& d = g_paths.drives[static_cast<size_t>(parsed.drive)];
    // chdir comes before the table is changed, so a failure leaves the drive's directory as it
    // was. For another drive only the table changes; dos_select_drive does the chdir once that
    // drive becomes current.
    if (parsed.drive == g_paths.current && chdir(parsed.linux_path.c_str()) != 0) {
        return dos_error_from_errno(errno) == DOS_ENOFILE ? uint16_t{DOS_ENOPATH} : dos_error_from_errno(errno);
    }
    d.cwd = parsed.parts;
    return DOS_OK;
}

uint16_t dos_path_parse_entry(const char* path, dos_parsed_path* out) {
    uint16_t rc = dos_path_parse(path, out);
    // The parts are also empty for "..", when it climbs to the root, so the test is on the result
    // and not on the text.
    if (rc == DOS_OK && out->parts.empty()) {
        return DOS_EACCESS; // the root of a drive is no entry of a directory
    }
    return rc;
}

uint16_t dos_make_dir(const char* path) {
    dos_parsed_path parsed;
    uint16_t rc = dos_path_parse_entry(path, &parsed);
    if (rc != DOS_OK) {
        return rc;
    }
    // The umask narrows 0777. A missing parent directory has already given DOS_ENOPATH in the
    // parse.
    if (mkdir(parsed.linux_path.c_str(), 0777) != 0) {
        return errno == EEXIST ? uint16_t{DOS_EACCESS} : dos_error_from_errno(errno);
    }
    return DOS_OK;
}

uint16_t dos_remove_dir(const char* path) {
    dos_parsed_path parsed;
    uint16_t rc = dos_path_parse_entry(path, &parsed);
    if (rc != DOS_OK) {
        return rc;
    }
    // Linux lets a process remove its own working directory, so the refusal has to be made here.
    // Each mapped drive is checked, not just the current one, because each keeps a directory that
    // later relative paths take as existing.
    for (const drive_state& d : g_paths.drives) {
        if (d.mapped && join_linux(d.root, d.cwd) == parsed.linux_path) {
            return DOS_ECURDIR;
        }
    }
    if (rmdir(parsed.linux_path.c_str()) != 0) {
        return errno == ENOENT ? uint16_t{DOS_ENOPATH} : dos_error_from_errno(errno);
    }
    return DOS_OK;
}
