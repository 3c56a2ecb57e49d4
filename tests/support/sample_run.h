// A scratch place for the sample run of the suite (what `make run` starts:
// apps/menu/data/run-sample.sh): a copy of ZN in bin/, so that its settings
// file with the sample master password and the sample operators go beside
// the copy, never beside the build's own ZN; the data directory data/; and
// the session directory run/ (block files, ZN's work directory).
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/support/scratch.h"

namespace test_support {

// Lays the place out in dir: bin/ with a copy of the ZN program, data/ and
// run/; false when the copy could not be made.
inline bool lay_out_sample_run(const std::string& dir, const std::string& zn_program) {
    for (const char* sub : {"/bin", "/data", "/run"}) ::mkdir((dir + sub).c_str(), 0700);
    return std::system(("cp '" + zn_program + "' '" + dir + "/bin/zn'").c_str()) == 0;
}

struct sample_run_dir {
    std::string dir;  // "" until made

    // Makes the place under $TMPDIR (or /tmp) with a copy of the ZN
    // program; false when it could not.
    bool make(const char* prefix, const std::string& zn_program) {
        std::string name = temp_root() + "/" + std::string(prefix) + ".XXXXXX";
        if (mkdtemp(name.data()) == nullptr) return false;
        dir = name;
        return lay_out_sample_run(dir, zn_program);
    }
    // The command that starts the run script of the source tree on the
    // build tree, for this place (a generous ESC delay: a loaded machine
    // may hand a key's sequence over in pieces).
    std::string command(const std::string& source_dir, const std::string& binary_dir) const {
        return "XDG_RUNTIME_DIR='" + dir + "/run' ZN_PROGRAM='" + dir + "/bin/zn' QK_ESC_DELAY=300 sh '" + source_dir +
               "/apps/menu/data/run-sample.sh' '" + binary_dir + "' '" + dir + "/data'";
    }
    void remove() {
        if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
        dir.clear();
    }
};

}  // namespace test_support
