/*
 * Turns the menu program's argument into two results: the data directory, stored in
 * run.data_directory, and the full path of the menu file, which is returned. The argument is
 * resolved to a candidate that is either an existing file or a directory ending in a backslash,
 * and path_split then cuts it into those two parts. An argument that leads nowhere falls back to
 * its parent directory or to the current one.
 */
#include "apps/menu/path_argument.h"

#include "apps/menu/program_state.h"
#include "base/command_line.h"
#include "base/paths.h"
#include "utilrt/base/helpers.h"

namespace {

std::string current_directory() {
    char dir[PATH_MAX_TEXT + 1] = {};
    path_current_dir(dir, 0);
    return dir;
}

// The test for an empty text comes first, so a missing parent counts as no directory.
bool is_directory(const std::string& path) { return !path.empty() && ut::path_is_directory(ut::pstr(path)) != 0; }

} // namespace

size_t path_extension_position(const std::string& path) {
    // The index is lowered inside the test, so an unsigned i does not wrap within the body.
    // "C:\ZN\MAIN.MEN" gives 11; "C:\ZN.OLD\MAIN" gives 0, because the backslash is met before the
    // dot.
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == '.') return i + 1;
        if (path[i] == '\\') return 0;
    }
    return 0;
}

std::string cfg_check_path_text(const std::string& argument, const std::string& extension) {
    const std::string ext = extension.substr(0, 4);
    std::string candidate;
    bool is_file = false;
    if (argument.empty() || argument[0] == '-' || argument[0] == '/' || argument.find("QKGV") != std::string::npos) {
        candidate = current_directory();
    } else {
        char full[PATH_MAX_TEXT + 1] = {};
        std::string path = path_canonical(full, argument.c_str());
        if (path.empty()) {
            // A path too long for DOS names nothing: it is never cut into
            // another one.
            candidate = current_directory();
        } else {
            const size_t dot = path_extension_position(path);
            // The dot's position counts from 1, so dot - 1 is its index: "C:\ZN\MAIN.TXT" gives 11
            // and is cut to "C:\ZN\MAIN". A directory with a dot in its name keeps it.
            if (dot != 0 && !is_directory(path)) path.erase(dot - 1);
            const std::string with_ext = path + ext;
            if (with_ext.size() <= RUN_PATH_MAX && ut::path_accessible(ut::pstr(with_ext)) != 0) {
                candidate = with_ext;
                is_file = true;
            } else if (is_directory(path)) {
                candidate = path;
            } else {
                const size_t slash = path.rfind('\\');
                std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
                // For "C:\NOFILE" the parent comes out as "C:", which in DOS means the current
                // directory of that drive; the added backslash makes it the root.
                if (parent.size() == 2 && parent[1] == ':') parent += '\\';
                candidate = is_directory(parent) ? parent : current_directory();
            }
        }
    }
    // Without the closing backslash the split would take a directory's last name for a file name.
    if (!is_file && (candidate.empty() || candidate.back() != '\\')) candidate += '\\';
    char dir[DOS_PATH_MAX] = {}, name[DOS_PATH_MAX] = {}, extn[DOS_PATH_MAX] = {};
    path_split(candidate.c_str(), dir, name, extn);
    std::string data = dir;
    // "C:\ZN\" loses its last backslash, while the root "C:\", 3 characters long, keeps it.
    if (data.size() > 3 && data.back() == '\\') data.pop_back();
    run.data_directory = data;
    const std::string file = std::string(name) + extn;
    if (file.empty()) return std::string();
    std::string menu = data + "\\" + file;
    // With the data directory in a root the join gives "C:\\MAIN.MEN"; one of the two backslashes
    // is taken out.
    const size_t doubled = menu.find("\\\\");
    if (doubled != std::string::npos) menu.erase(doubled, 1);
    return menu;
}

std::string cfg_check_path_argument(const std::string& extension) {
    return cfg_check_path_text(arg_count() > 1 ? arg_value(1) : "-", extension);
}
