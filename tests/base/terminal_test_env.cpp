#include "tests/base/terminal_test_env.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string make_env() {
    char dir[] = "/tmp/qk_base_test.XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        std::abort();
    }
    const std::string d = dir;
    std::ofstream(d + "/keys").close();
    setenv("QK_KEYS", (d + "/keys").c_str(), 1);
    setenv("QK_SCREEN", d.c_str(), 1);
    setenv("QK_TONES", (d + "/tones").c_str(), 1);
    setenv("QK_NOW", "2026-03-04 09:15:00", 1);
    return d;
}

const std::string g_dir = make_env();

// The directory goes at the end of the run (not at the end of a child the
// tests fork).
struct remove_at_exit {
    pid_t owner = getpid();
    ~remove_at_exit() {
        std::error_code ec;
        if (getpid() == owner) std::filesystem::remove_all(g_dir, ec);
    }
} g_remove;

} // namespace

const std::string& test_env_dir() {
    return g_dir;
}

std::string test_env_tones() {
    std::ifstream f(g_dir + "/tones");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
