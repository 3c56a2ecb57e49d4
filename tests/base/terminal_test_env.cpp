/*
 * Prepares one temporary directory and the environment variables for the whole test run during
 * static initialisation, and gives the tests access to the tone log and to the outcome of a
 * program's end. A body that ends the process runs in a forked child with its own dump directory,
 * from which the final rows are read.
 */
#include "tests/base/terminal_test_env.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock.h"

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

int test_env_in_child(const std::function<void()>& body, std::vector<std::string>* final_rows) {
    const std::string dir = test_env_dir() + "/child";
    std::filesystem::create_directories(dir);
    // An earlier child's dump would otherwise be read as this one's when this one writes none.
    std::filesystem::remove(dir + "/final.txt");
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QK_SCREEN", dir.c_str(), 1);
        clock_restart_virtual();  // as a program just started, whatever the tests before moved
        body();
        _exit(99);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream dump(dir + "/final.txt");
    for (std::string line; std::getline(dump, line);) final_rows->push_back(line);
    // 99 means that body returned; a child killed by signal 6 gives 134.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
