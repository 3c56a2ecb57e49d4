// What a test makes for itself outside the source and build trees, and
// takes away again: a scratch directory, a file that lasts while the test
// program runs, and a DOS drive over a scratch directory made current.
// Everything lies under $TMPDIR (or /tmp).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

inline std::string temp_root() {
    const char* set = std::getenv("TMPDIR");
    return set != nullptr && set[0] == '/' ? set : "/tmp";
}

// A fresh directory, removed with everything in it at the end ("" when it
// could not be made).
struct scratch_dir {
    std::string path;
    explicit scratch_dir(const char* prefix) {
        std::string tmpl = temp_root() + "/" + prefix + "-XXXXXX";
        if (mkdtemp(tmpl.data()) != nullptr) path = tmpl;
    }
    ~scratch_dir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
};

// A file of the test program's own, holding content, that lasts until the
// program ends; then it is removed (by the process that made it, not by a
// child made by fork that ends through exit). Its path, or "" when it
// could not be made.
inline std::string program_file(const char* prefix, const std::string& content = "") {
    struct made_files {
        pid_t owner = getpid();
        std::vector<std::string> paths;
        ~made_files() {
            if (getpid() != owner) return;
            for (const std::string& p : paths) unlink(p.c_str());
        }
    };
    static made_files made;
    std::string tmpl = temp_root() + "/" + prefix + "-XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) return "";
    const bool written = content.empty() || write(fd, content.data(), content.size()) == ssize_t(content.size());
    close(fd);
    if (!written) return "";
    made.paths.push_back(tmpl);
    return tmpl;
}

// A directory of the test program's own that lasts until the program ends;
// then it is removed with all in it (by the process that made it). Its
// path, or "" when it could not be made.
inline std::string program_dir(const char* prefix) {
    struct made_dirs {
        pid_t owner = getpid();
        std::vector<std::string> paths;
        ~made_dirs() {
            if (getpid() != owner) return;
            std::error_code ec;
            for (const std::string& p : paths) std::filesystem::remove_all(p, ec);
        }
    };
    static made_dirs made;
    std::string tmpl = temp_root() + "/" + prefix + "-XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) return "";
    made.paths.push_back(tmpl);
    return tmpl;
}

// A headless key script (QK_KEYS) for test programs whose keys come from
// hooks of their own: its one key comes after 23 days of the clock, so it
// is never used up and the headless keyboard never ends the program, however
// long the clock of all its tests together runs.
constexpr char LASTING_KEY_SCRIPT[] = "<Wait 2000000000>x";

}  // namespace test_support
