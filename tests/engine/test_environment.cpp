// Every engine test runs headless on a virtual clock: the fatal report and
// the retry question go to screen memory (dumped on request), waits cost
// no real time, and keys come from the tests' own key-read hook.
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

const bool environment_set = [] {
    // An empty key script of this run's own.
    char script[] = "/tmp/qk-engine-keys-XXXXXX";
    int fd = mkstemp(script);
    if (fd >= 0) {
        close(fd);
        setenv("QK_KEYS", script, 1);
        static const std::string keep = script;
        std::atexit([] { unlink(keep.c_str()); });
    }
    setenv("QK_NOW", "2026-12-31 10:00:00", 1);
    setenv("QK_ENG_RETRY_MS", "0", 1);
    return true;
}();

}  // namespace
