// Helpers shared by the tests that run whole programs: reading and writing
// files, starting a program with its own environment and waiting for its
// exit code, and driving a tmux server.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch.h"

namespace test_support {

inline std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

// The DOS form of a Linux path under the default drive map (C: is "/"),
// upper-cased as the path services give it.
inline std::string dos_form(const std::string& linux_path) {
    std::string s = "C:" + linux_path;
    for (char& c : s) {
        if (c == '/') c = '\\';
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return s;
}

// How a program is started: its words (the program first), its whole
// environment, where its output goes ("" leaves it) and its directory.
struct spawn_request {
    std::vector<std::string> words;
    std::vector<std::string> env;
    std::string stdout_path;
    std::string stderr_path;
    std::string directory;
    mode_t mode = 0644;
};

// Starts the program; its pid (0, with a failed expectation, if it could
// not be started).
inline pid_t spawn_program(spawn_request r) {
    std::vector<char*> envp;
    for (std::string& e : r.env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& w : r.words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!r.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, r.directory.c_str());
    if (!r.stdout_path.empty())
        posix_spawn_file_actions_addopen(&actions, 1, r.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, r.mode);
    if (!r.stderr_path.empty())
        posix_spawn_file_actions_addopen(&actions, 2, r.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, r.mode);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the program; its exit code, or 128 + the signal that ended it.
inline int wait_exit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int run_program(spawn_request r) { return wait_exit(spawn_program(std::move(r))); }

// Waits up to the seconds for the program; its exit code as wait_exit.
// One still running then is killed and the test fails (-1).
inline int wait_exit_within(pid_t pid, int seconds) {
    int status = 0;
    for (int i = 0; i < seconds * 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "a station did not end within " << seconds << " seconds";
    return -1;
}

// The environment of a headless run in dir: keys from dir/keys, screens and
// tones into dir, a fixed virtual clock.
inline std::vector<std::string> headless_env(const std::string& dir) {
    return {"QK_KEYS=" + dir + "/keys", "QK_SCREEN=" + dir, "QK_NOW=2026-12-31 10:00:00",
            "QK_TONES=" + dir + "/tones", "PATH=/usr/bin:/bin"};
}

// Polls until done() holds, up to tries times every step; whether it did.
template <class Done>
bool wait_until(Done done, int tries = 100, std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
    for (int i = 0; i < tries; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(step);
    }
    return false;
}

inline bool tmux_installed() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// A tmux command on the server of the session's own name. The servers'
// sockets lie in a directory of the test program's own, not in /tmp.
inline int tmux_command(const std::string& session, const std::string& args) {
    static const std::string sockets = program_dir("qk-tmux");
    return std::system(("TMUX_TMPDIR='" + sockets + "' tmux -L " + session + " " + args).c_str());
}

// The session's pane as text, by way of the file.
inline std::string tmux_capture(const std::string& session, const std::string& file) {
    tmux_command(session, "capture-pane -p -t " + session + " > '" + file + "'");
    return read_file(file);
}

}  // namespace test_support
