/*
 * Finds the build and dump functions for a path by looking up its extension in one fixed table,
 * which also supplies the list of extensions for messages.
 */
#include "tools/qkfile/kinds.h"

#include <cctype>

#include "tools/qkfile/manual_source.h"
#include "tools/qkfile/menu_source.h"
#include "tools/qkfile/printer_source.h"
#include "tools/qkfile/screen_source.h"

namespace {

// Extensions must be in upper case here, because the path's extension is raised before an exact
// comparison. Callers get pointers into this table, which lasts for the whole run.
const qkf_kind KINDS[] = {
    {"screen", {".QKW", ".QKH", ".QSW", ".QSH"}, qkf_build_screen, qkf_dump_screen},
    {"menu-file", {".MEN", ".QMU"}, qkf_build_menu, qkf_dump_menu},
    {"manual", {".MAN"}, qkfile_compile_manual, qkfile_dump_manual},
    {"printer-codes", {".DEF"}, qkf_build_printer, qkf_dump_printer},
};

}  // namespace

const qkf_kind* qkf_kind_for(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a directory: "out.d/notes" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    std::string extension = path.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const qkf_kind& kind : KINDS)
        for (const std::string& e : kind.extensions)
            if (e == extension) return &kind;
    return nullptr;
}

std::string qkf_kind_list() {
    std::string list;
    for (const qkf_kind& kind : KINDS)
        for (const std::string& e : kind.extensions) list += (list.empty() ? "" : " ") + e;
    return list;
}
