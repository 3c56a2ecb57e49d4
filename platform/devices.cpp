/*
 * Recognises DOS device names and sends written bytes to a printer port, to the console writer or
 * nowhere. dos_device_from_path picks the id, dos_device_open allocates the dos_device,
 * dos_device_write feeds it and dos_device_close frees it, after which the pointer is dead. Only
 * printer ports hold a descriptor, plus a child process when their setting starts with '|'. The
 * same timeout setting bounds a stalled write and the wait for that child at close.
 */
#include "platform/devices.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "platform/dos_error.h"
#include "platform/printer.h"
#include "platform/video.h"

extern char** environ;

void (*dos_device_console_writer)(const char* text, size_t length) = bios_console_write;

namespace {

// The settings and their defaults.
constexpr const char* DEFAULT_PRINTER = "|lp";
constexpr int DEFAULT_TIMEOUT_SECONDS = 30;

struct device_name {
    const char* name;
    dos_device_id id;
};
constexpr device_name DEVICE_NAMES[] = {
    {"PRN", DOS_DEVICE_LPT1},  {"LPT1", DOS_DEVICE_LPT1}, {"LPT2", DOS_DEVICE_LPT2},
    {"LPT3", DOS_DEVICE_LPT3}, {"NUL", DOS_DEVICE_NUL},   {"CON", DOS_DEVICE_CON},
};

bool is_printer(dos_device_id id) { return id >= DOS_DEVICE_LPT1 && id <= DOS_DEVICE_LPT3; }

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string port_setting(int port, const char* suffix) {
    return "QK_LPT" + std::to_string(port) + suffix;
}

int timeout_ms() {
    std::string text = setting("QK_DEVICE_TIMEOUT", "");
    char* end = nullptr;
    double seconds = std::strtod(text.c_str(), &end);
    // Text that is not wholly a number, NaN, zero, a negative value or more than a day falls back
    // to the default. "2.5" gives 2500 ms, and the upper limit of 86400 s gives 86,400,000 ms,
    // which still fits an int.
    if (text.empty() || *end != 0 || !(seconds > 0) || seconds > 86400) seconds = DEFAULT_TIMEOUT_SECONDS;
    return int(seconds * 1000);
}

int64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// DOS reports a printer that is not ready as a failed write.
uint16_t printer_fault(dos_device_id id) {
    // Device ids count the ports from 1 but the status call counts from 0, so LPT2 asks for port
    // 1.
    uint8_t status = bios_printer_status(id - DOS_DEVICE_LPT1);
    // Paper out is tested first, so a port that is both out of paper and not selected reports a
    // write fault.
    if (status & PRN_STATUS_PAPER_OUT) return DOS_EWRITE_FAULT;
    if (!(status & PRN_STATUS_SELECTED)) return DOS_ENOT_READY;
    return DOS_OK;
}

std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Starts the printer command with a pipe on its standard input and
// /dev/null for its output (lp's "request id" must not reach the screen).
uint16_t start_command(const std::string& command, int* fd, pid_t* pid) {
    std::vector<std::string> words = split_words(command);
    if (words.empty()) return DOS_ENOFILE;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int ends[2];
    // O_CLOEXEC keeps the child from inheriting the pipe ends beyond the copy that dup2 puts on
    // descriptor 0. If it held the write end too, it would never see end of file on its input.
    if (pipe2(ends, O_CLOEXEC) != 0) return dos_error_from_errno(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must not keep the read end: while it is open the pipe still has a reader, and
    // writes after the command's end would not fail.
    close(ends[0]);
    if (rc != 0) {
        close(ends[1]);
        return dos_error_from_errno(rc);
    }
    // Only the parent's end becomes non-blocking, so a full pipe gives EAGAIN and dos_device_write
    // can apply its timeout. The command still reads its input in the ordinary blocking way.
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    *fd = ends[1];
    return DOS_OK;
}

}  // namespace

struct dos_device {
    dos_device_id id = DOS_DEVICE_NONE;
    int fd = -1;
    pid_t child = -1;
};

dos_device_id dos_device_from_path(const char* path) {
    if (path == nullptr) return DOS_DEVICE_NONE;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    // "LPT1:" ends in its colon: the name is the part before it.
    std::string text = name;
    // Reached when the path ends in a separator. "C:\ACCT\LPT1:" loses its last colon and is cut
    // after the backslash, giving "LPT1"; "C:\ACCT\" does not end in a colon, so the text stays
    // empty and matches no device.
    if (text.empty()) {
        size_t length = std::strlen(path);
        if (length > 1 && path[length - 1] == ':') {
            std::string before(path, length - 1);
            size_t cut = before.find_last_of("\\/:");
            text = cut == std::string::npos ? before : before.substr(cut + 1);
        }
    }
    text = text.substr(0, text.find('.'));
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const device_name& d : DEVICE_NAMES)
        if (text == d.name) return d.id;
    return DOS_DEVICE_NONE;
}

uint16_t dos_device_open(dos_device_id id, dos_device** device) {
    *device = nullptr;
    if (id == DOS_DEVICE_NONE || id > DOS_DEVICE_CON) return DOS_ENOFILE;
    auto* d = new dos_device;
    d->id = id;
    if (is_printer(id)) {
        // A printer command that has ended must give an error, not a signal.
        std::signal(SIGPIPE, SIG_IGN);
        std::string target = setting(port_setting(id, "").c_str(), DEFAULT_PRINTER);
        uint16_t rc;
        // The default is not empty and an empty setting counts as unset, so there is a first
        // character to test.
        if (target[0] == '|') {
            rc = start_command(target.substr(1), &d->fd, &d->child);
        } else {
            // O_NONBLOCK: a FIFO with no reader fails at once instead of hanging.
            d->fd = open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0600);
            rc = d->fd < 0 ? dos_error_from_errno(errno) : uint16_t{DOS_OK};
        }
        if (rc != DOS_OK) {
            // Nothing but the structure needs releasing: start_command closes its pipe ends when
            // it fails, and a failed open leaves no descriptor.
            delete d;
            return rc;
        }
    }
    *device = d;
    return DOS_OK;
}

uint16_t dos_device_write(dos_device* device, const void* buffer, uint32_t count, uint32_t* done) {
    *done = 0;
    if (device == nullptr) return DOS_EHANDLE;
    const char* bytes = static_cast<const char*>(buffer);
    switch (device->id) {
    case DOS_DEVICE_NUL:
        *done = count;
        return DOS_OK;
    case DOS_DEVICE_CON:
        if (dos_device_console_writer) dos_device_console_writer(bytes, count);
        *done = count;
        return DOS_OK;
    default:
        break;
    }
    if (uint16_t fault = printer_fault(device->id); fault != DOS_OK) return fault;
    const int patience = timeout_ms();
    // The timeout runs from the last byte taken, not from the start of the call. With 30 seconds,
    // a slow printer that takes something every 20 seconds may go on for minutes.
    int64_t last_progress = monotonic_ms();
    while (*done < count) {
        ssize_t n = write(device->fd, bytes + *done, count - *done);
        if (n > 0) {
            *done += uint32_t(n);
            last_progress = monotonic_ms();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return dos_error_from_errno(errno);
        int64_t left = last_progress + patience - monotonic_ms();
        if (left <= 0) return DOS_EWRITE_FAULT;  // the printer takes nothing: give up
        pollfd p{device->fd, POLLOUT, 0};
        // The wait covers only what is left of the timeout. Whether it ends by room, a signal or
        // time running out, the loop tries the write again before judging the time.
        int rc = poll(&p, 1, int(left));
        if (rc < 0 && errno != EINTR) return dos_error_from_errno(errno);
        if (rc > 0 && (p.revents & (POLLERR | POLLHUP)) && !(p.revents & POLLOUT)) return DOS_EWRITE_FAULT;
    }
    return DOS_OK;
}

uint16_t dos_device_close(dos_device* device) {
    if (device == nullptr) return DOS_EHANDLE;
    uint16_t rc = DOS_OK;
    // Closing comes before the wait because the command sees its end of file only when the write
    // end is gone; the other order would use up the whole timeout.
    if (device->fd >= 0 && close(device->fd) != 0 && errno != EINTR) rc = dos_error_from_errno(errno);
    if (device->child > 0) {
        // The command has its end of file; give it the timeout to finish.
        int status = 0;
        int64_t deadline = monotonic_ms() + timeout_ms();
        pid_t got;
        while ((got = waitpid(device->child, &status, WNOHANG)) == 0 && monotonic_ms() < deadline) {
            timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        // Zero means the child was still running at the deadline. It is told to stop and then
        // reaped, so that no zombie stays behind, and the job counts as failed.
        if (got == 0) {
            kill(device->child, SIGTERM);
            waitpid(device->child, &status, 0);
            rc = DOS_EWRITE_FAULT;
        } else if (got < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            rc = DOS_EWRITE_FAULT;
        }
    }
    delete device;
    return rc;
}
