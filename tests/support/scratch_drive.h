// Drive D: over a scratch directory of a test's own, made current. The
// current directory of the current drive is the process's working
// directory, so leaving puts the working directory back where it was, and
// resets the drive map, before the directory is removed: no test runs in
// a directory it has deleted.
#pragma once

#include <unistd.h>

#include <string>

#include "platform/dos_path.h"
#include "tests/support/scratch.h"

namespace test_support {

// The working directory as it was when made; back() returns there (or to
// "/" when it has gone meanwhile), and so does the end.
class working_directory {
public:
    working_directory() {
        char* cwd = getcwd(nullptr, 0);
        saved_ = cwd != nullptr ? cwd : "/";
        free(cwd);
    }
    ~working_directory() { back(); }
    working_directory(const working_directory&) = delete;
    working_directory& operator=(const working_directory&) = delete;
    void back() const {
        if (chdir(saved_.c_str()) != 0) {
            [[maybe_unused]] const int rc = chdir("/");
        }
    }

private:
    std::string saved_;
};

class scratch_drive {
public:
    explicit scratch_drive(const char* prefix) : dir_(prefix) {}
    ~scratch_drive() { leave(); }
    scratch_drive(const scratch_drive&) = delete;
    scratch_drive& operator=(const scratch_drive&) = delete;

    // Maps C: onto "/" and D: onto the directory (then any further
    // mappings, "E=/some/where"), and makes D:\ current; whether all went.
    bool enter(const std::string& more = "") {
        if (dir_.path.empty()) return false;
        entered_ = true;
        const std::string map = "C=/;D=" + dir_.path + (more.empty() ? "" : ";" + more);
        dos_path_reset(map.c_str());
        return dos_select_drive(3) == 0 && dos_change_dir("D:\\") == 0;
    }
    // Back where the test began; the directory itself goes at the end.
    void leave() {
        if (!entered_) return;
        entered_ = false;
        cwd_.back();
        dos_path_reset(nullptr);
    }
    const std::string& path() const { return dir_.path; }

private:
    scratch_dir dir_;
    working_directory cwd_;
    bool entered_ = false;
};

}  // namespace test_support
