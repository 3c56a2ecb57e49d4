// zn-password: sets the master password of the master operator CHIEF in
// ZN's settings file (ZN.CFG beside the program), scrambled as ZN's logon
// reads it.
//
//   zn-password [--stdin] ZN-PROGRAM
//
// The password is asked for twice on the terminal without echo (with
// --stdin: two lines of standard input, for set-up scripts). 1 to 8
// characters; letters count in upper case.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/menu/zn_settings.h"
#include "forms/settings_file.h"
#include "platform/dos_program.h"

namespace {

constexpr char USAGE[] = "usage: zn-password [--stdin] ZN-PROGRAM\n";

void wipe(std::string* s) {
    for (char& c : *s) *const_cast<volatile char*>(&c) = 0;
    s->clear();
}

bool read_line(int fd, std::string* out) {
    out->clear();
    char c = 0;
    for (;;) {
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) return !out->empty();
        if (c == '\n') return true;
        if (c != '\r') out->push_back(c);
    }
}

// A line from the terminal with echo off, the echo put back afterwards.
bool ask(int fd, const char* prompt, std::string* out) {
    termios saved {};
    const bool tty = tcgetattr(fd, &saved) == 0;
    if (tty) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
        if (write(fd, prompt, std::strlen(prompt)) < 0) return false;
    }
    const bool ok = read_line(fd, out);
    if (tty) {
        tcsetattr(fd, TCSAFLUSH, &saved);
        if (write(fd, "\n", 1) < 0) return false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    bool from_stdin = false;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--stdin") == 0) {
        from_stdin = true;
        ++i;
    }
    if (i + 1 != argc) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // The program named from the current directory, or a whole path.
    char whole[PATH_MAX];
    const char* program = realpath(argv[i], whole) != nullptr ? whole : argv[i];
    char dos[80] = {};
    if (!dos_path_from_linux(program, dos, sizeof dos)) {
        std::fprintf(stderr, "zn-password: %s: no drive holds it, or its DOS name is too long\n", argv[i]);
        return 1;
    }
    char settings[EXE_SETTINGS_PATH_MAX] = {};
    exe_settings_path(settings, sizeof settings, dos);

    const int fd = from_stdin ? 0 : open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        std::fputs("zn-password: no terminal to ask on (use --stdin)\n", stderr);
        return 1;
    }
    std::string first, second;
    const bool read_both = ask(fd, "Master password: ", &first) && ask(fd, "Again: ", &second);
    if (fd != 0) close(fd);
    int result = 0;
    if (!read_both || first.empty() || first.size() > 8 || first.find(' ') != std::string::npos) {
        std::fputs("zn-password: the master password must be 1 to 8 characters without blanks\n", stderr);
        result = 1;
    } else if (first != second) {
        std::fputs("zn-password: the two entries differ; nothing stored\n", stderr);
        result = 1;
    } else {
        exe_report_hook = nullptr;  // a failure is said below, on the terminal
        const uint16_t rc = zn_store_master_password(settings, first.c_str());
        if (rc != 0) {
            std::fprintf(stderr, "zn-password: %s not stored (DOS error %u)\n", settings, rc);
            result = 1;
        }
    }
    wipe(&first);
    wipe(&second);
    return result;
}
