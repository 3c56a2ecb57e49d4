#include "platform/dos_program.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/proc_args.h"

namespace {

struct program_state {
    bool args_ready = false;
    bool own_ready = false;
    std::vector<std::string> args; // args[0] unused: argument 0 is the own path
    std::string own_path;
};

program_state g_program;

void read_arguments() {
    g_program.args_ready = true;
    g_program.args.assign(1, std::string());
    const std::vector<std::string>& all = proc_args();
    for (size_t k = 1; k < all.size(); ++k) g_program.args.push_back(all[k]);
}

void ensure_own() {
    if (g_program.own_ready) return;
    g_program.own_ready = true;
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return;
    buf[n] = '\0';
    dos_set_own_path_from_linux(buf);
}

} // namespace

int dos_arg_count() {
    if (!g_program.args_ready) read_arguments();
    return static_cast<int>(g_program.args.size());
}

const char* dos_arg(int i) {
    if (!g_program.args_ready) read_arguments();
    if (i < 0 || i >= static_cast<int>(g_program.args.size())) return nullptr;
    if (i == 0) return dos_own_path();
    return g_program.args[static_cast<size_t>(i)].c_str();
}

void dos_set_arguments(int argc, const char* const* argv) {
    g_program.args_ready = true;
    g_program.args.assign(1, std::string());
    for (int i = 1; i < argc; ++i) g_program.args.emplace_back(argv[i]);
}

const char* dos_own_path() {
    ensure_own();
    return g_program.own_path.c_str();
}

void dos_set_own_path_from_linux(const char* linux_path) {
    g_program.own_ready = true;
    char dos[DOS_PATH_MAX];
    g_program.own_path = dos_path_from_linux(linux_path, dos, sizeof dos) ? dos : "";
}

bool dos_path_from_linux(const char* linux_path, char* dst, int dst_size) {
    if (dst_size > 0) dst[0] = '\0';
    std::string path = linux_path;
    if (path.empty() || path[0] != '/') return false;
    int best = -1;
    size_t best_len = 0;
    for (int drive = 1; drive <= 26; ++drive) {
        const char* root = dos_drive_root(drive);
        if (root == nullptr) continue;
        std::string r = root;
        bool under = r == "/" || path == r || path.compare(0, r.size() + 1, r + "/") == 0;
        if (under && (best < 0 || r.size() > best_len)) {
            best = drive;
            best_len = r.size();
        }
    }
    if (best < 0) return false;
    std::string rest = std::string(dos_drive_root(best)) == "/" ? path.substr(1) : path.substr(best_len);
    std::string text;
    text += static_cast<char>('A' + best - 1);
    text += ":\\";
    for (char c : rest) {
        if (c == '/') {
            if (!text.empty() && text.back() != '\\') text += '\\';
            continue;
        }
        text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    if (text.size() > 3 && text.back() == '\\') text.pop_back();
    if (static_cast<int>(text.size()) + 1 > dst_size) return false;
    std::memcpy(dst, text.c_str(), text.size() + 1);
    return true;
}
