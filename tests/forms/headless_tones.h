// The forms tests run headless on a virtual clock, with keys from an empty
// script; their beeps go to one tone log for the whole test program.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace forms_headless {

inline std::string tone_log_path() {
    // One log for the whole test program: another file's tests may have
    // named it first.
    static const std::string path = [] {
        if (const char* set = std::getenv("QK_TONES")) return std::string(set);
        char tmpl[] = "/tmp/qk-forms-tones-XXXXXX";
        const int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        setenv("QK_TONES", tmpl, 1);
        return std::string(tmpl);
    }();
    return path;
}

inline const bool headless_console = [] {
    static char keys_path[] = "/tmp/qk-forms-keys-XXXXXX";
    const int fd = mkstemp(keys_path);
    if (fd >= 0) close(fd);
    setenv("QK_KEYS", keys_path, 0);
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
