// Every engine test runs headless on a virtual clock: the fatal report and
// the retry question go to screen memory (dumped on request), waits cost
// no real time, and keys come from the tests' own key-read hook.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const bool environment_set = [] {
    std::string script = "/tmp/qk-engine-tests-keys.txt";
    if (std::FILE* f = std::fopen(script.c_str(), "w")) std::fclose(f);
    setenv("QK_KEYS", script.c_str(), 1);
    setenv("QK_NOW", "2026-12-31 10:00:00", 1);
    setenv("QK_ENG_RETRY_MS", "0", 1);
    return true;
}();

}  // namespace
