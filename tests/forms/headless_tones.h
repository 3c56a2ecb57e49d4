// The forms tests run headless on a virtual clock, with keys from a script
// that never runs out (the tests' keys come from hooks of their own);
// their beeps go to one tone log for the whole test program.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/scratch.h"

namespace forms_headless {

inline std::string tone_log_path() {
    // One log for the whole test program: another file's tests may have
    // named it first.
    static const std::string path = [] {
        if (const char* set = std::getenv("QK_TONES")) return std::string(set);
        const std::string made = test_support::program_file("qk-forms-tones");
        setenv("QK_TONES", made.c_str(), 1);
        return made;
    }();
    return path;
}

inline const bool headless_console = [] {
    if (std::getenv("QK_KEYS") == nullptr) {
        setenv("QK_KEYS", test_support::program_file("qk-forms-keys", test_support::LASTING_KEY_SCRIPT).c_str(), 1);
    }
    setenv("QK_NOW", "2026-12-31 00:00:00", 0);
    setenv("QK_TONES", tone_log_path().c_str(), 0);
    return true;
}();

// The tones logged so far of the given frequency.
inline int tones_of(unsigned hz) {
    std::ifstream in(tone_log_path());
    int count = 0;
    unsigned f = 0, ms = 0;
    while (in >> f >> ms) count += f == hz;
    return count;
}

}  // namespace forms_headless
