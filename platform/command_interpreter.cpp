/*
 * Turns a program and its command tail into an argument vector and runs that vector as a child
 * process. cmd_arguments compares the program with the COMSPEC value to choose between the
 * interpreter's two forms and a plain split at blanks; cmd_run takes the finished vector, waits
 * for the child and reports how it ended.
 */
#include "platform/command_interpreter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos_error.h"

extern char** environ;

namespace {

const char DEFAULT_INTERPRETER[] = "/bin/sh";

std::vector<std::string> split_blanks(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The text after the interpreter's "/C" switch, or false when the tail has none.
bool after_switch(const std::string& tail, std::string* rest) {
    if (tail.size() < 2 || tail[0] != '/' || (tail[1] != 'C' && tail[1] != 'c')) return false;
    // The switch must stand alone: "/CDIR" is refused, while "/C  DIR /W" leaves "DIR /W".
    if (tail.size() > 2 && tail[2] != ' ') return false;
    size_t start = tail.find_first_not_of(' ', 2);
    *rest = start == std::string::npos ? std::string() : tail.substr(start);
    return true;
}

}  // namespace

std::string cmd_interpreter() {
    const char* value = std::getenv("COMSPEC");
    if (value == nullptr || value[0] == 0) return DEFAULT_INTERPRETER;
    return value;
}

bool cmd_arguments(const std::string& program, const std::string& tail, bool dos_command,
                   std::vector<std::string>* argv) {
    argv->clear();
    if (program.empty()) return false;
    std::string rest;
    if (program == cmd_interpreter() && after_switch(tail, &rest)) {
        if (rest.find_first_not_of(' ') == std::string::npos) return false;
        argv->push_back(program);
        if (dos_command) {
            argv->push_back("-c");
            argv->push_back(rest);
        } else {
            for (std::string& w : split_blanks(rest)) argv->push_back(std::move(w));
        }
        return true;
    }
    argv->push_back(program);
    for (std::string& w : split_blanks(tail)) argv->push_back(std::move(w));
    return true;
}

uint16_t cmd_run(const std::vector<std::string>& argv, int* exit_code) {
    *exit_code = 0;
    if (argv.empty()) return DOS_ENOFILE;
    std::vector<char*> args;
    // The pointers borrow the strings of argv, so those must stay unchanged until the spawn
    // returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns its error number instead of setting errno, so rc is what gets
    // translated.
    if (rc != 0) return dos_error_from_errno(rc);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal that interrupts the wait has not ended the child, so the wait is repeated;
        // leaving here would lose the exit code.
        if (errno != EINTR) return dos_error_from_errno(errno);
    }
    if (WIFEXITED(status)) {
        *exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        *exit_code = 128 + WTERMSIG(status);
    }
    return DOS_OK;
}
