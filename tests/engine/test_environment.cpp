// Every engine test runs headless on a virtual clock: the fatal report and
// the retry question go to screen memory (dumped on request), waits cost
// no real time, and keys come from the tests' own key-read hook.
#include <cstdlib>

#include "tests/support/scratch.h"

namespace {

const bool environment_set = [] {
    // An empty key script of this run's own.
    setenv("QK_KEYS", test_support::program_file("qk-engine-keys").c_str(), 1);
    setenv("QK_NOW", "2026-12-31 10:00:00", 1);
    setenv("QK_ENG_RETRY_MS", "0", 1);
    return true;
}();

}  // namespace
