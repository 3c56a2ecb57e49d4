// Figures of the terminal side: bytes sent for a one-cell change and for a
// full 80x25 repaint, the processor time a program uses while it waits
// for a key (in a pseudo-terminal of its own, 10 seconds by default, once
// without and once with the mouse driver), and for a program busy in a long
// step: how soon a banner it wrote before the step reaches the terminal,
// and the processor time the frames cost meanwhile.
//
//   qk_terminal_bench [seconds]
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/keyboard.h"
#include "platform/screen_paint.h"
#include "platform/video.h"

namespace {

// A typical data-entry screen: a blue background, a boxed window with a
// title, labels and fields in three attributes, a help line.
std::vector<uint8_t> typical_screen() {
    std::vector<uint8_t> cells(25 * 80 * 2);
    auto put = [&](int row, int column, uint8_t ch, uint8_t attr) {
        cells[(row * 80 + column) * 2] = ch;
        cells[(row * 80 + column) * 2 + 1] = attr;
    };
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) put(r, c, 0xB0, 0x17);
    for (int r = 2; r < 22; ++r) {
        for (int c = 5; c < 75; ++c) {
            uint8_t ch = ' ';
            if (r == 2 || r == 21) ch = 0xCD;
            if (c == 5 || c == 74) ch = 0xBA;
            if (r == 2 && c == 5) ch = 0xC9;
            if (r == 2 && c == 74) ch = 0xBB;
            if (r == 21 && c == 5) ch = 0xC8;
            if (r == 21 && c == 74) ch = 0xBC;
            put(r, c, ch, 0x1F);
        }
    }
    const char* labels[] = {"Last Name", "First Name", "Birth Date", "Doctor", "Balance Due"};
    for (int i = 0; i < 5; ++i) {
        const int row = 4 + i * 3;
        for (int k = 0; labels[i][k] != 0; ++k) put(row, 8 + k, static_cast<uint8_t>(labels[i][k]), 0x1E);
        for (int k = 0; k < 24; ++k) put(row, 24 + k, static_cast<uint8_t>('A' + (k + i) % 26), 0x70);
    }
    const char* help = "Esc - Abort, F10 - Accept, F1 - Help";
    for (int k = 0; help[k] != 0; ++k) put(24, 2 + k, static_cast<uint8_t>(help[k]), 0x30);
    return cells;
}

// Every cell a different attribute from its neighbour and a 3-byte glyph.
std::vector<uint8_t> worst_screen() {
    std::vector<uint8_t> cells(25 * 80 * 2);
    for (size_t i = 0; i < 2000; ++i) {
        cells[i * 2] = static_cast<uint8_t>(0xB0 + i % 48);
        cells[i * 2 + 1] = static_cast<uint8_t>((i * 37 + 1) % 256);
    }
    return cells;
}

size_t full_paint(const std::vector<uint8_t>& cells) {
    screen_painter p;
    std::string out;
    paint_screen(&p, cells.data(), paint_cursor{24, 79, true, false}, &out);
    return out.size();
}

void paint_figures() {
    const std::vector<uint8_t> typical = typical_screen();
    screen_painter p;
    std::string out;
    const paint_cursor cursor{10, 30, true, false};
    paint_screen(&p, typical.data(), cursor, &out);
    std::vector<uint8_t> changed = typical;
    changed[(13 * 80 + 40) * 2] = 'Q'; // a character typed into a field
    out.clear();
    paint_screen(&p, changed.data(), cursor, &out);
    const size_t same_attr = out.size();
    changed[(7 * 80 + 60) * 2] = 'X';
    changed[(7 * 80 + 60) * 2 + 1] = 0xCE; // in a new attribute
    out.clear();
    paint_screen(&p, changed.data(), cursor, &out);
    const size_t new_attr = out.size();
    std::printf("one-cell change, same attribute:  %zu bytes (target under 40)\n", same_attr);
    std::printf("one-cell change, new attribute:   %zu bytes (target under 40)\n", new_attr);
    std::printf("full 80x25 repaint, typical form: %zu bytes (target under 20 KB)\n", full_paint(typical));
    std::printf("full 80x25 repaint, worst case:   %zu bytes (every cell a new attribute and a 3-byte glyph)\n",
                full_paint(worst_screen()));
}

// In a child: makes the pseudo-terminal its controlling terminal, 80x25.
int attach_terminal(const char* slave_name) {
    setsid();
    const int slave = open(slave_name, O_RDWR);
    if (slave < 0) _exit(10);
    ioctl(slave, TIOCSCTTY, 0);
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ioctl(slave, TIOCSWINSZ, &ws);
    return slave;
}

// The child: a program on the pseudo-terminal that waits for one key.
[[noreturn]] void wait_for_a_key(const char* slave_name) {
    const int slave = attach_terminal(slave_name);
    dup2(slave, 0);
    dup2(slave, 1);
    kbd_init();
    const uint8_t key = kbd_read_hook();
    _exit(key == 'q' ? 0 : 11);
}

void wait_figure(int seconds, bool mouse) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::printf("key wait: no pseudo-terminal available\n");
        return;
    }
    const std::string slave_name = ptsname(master);
    unsetenv("QK_KEYS");
    unsetenv("QK_NOW");
    setenv("QK_MOUSE", mouse ? "on" : "off", 1);
    const pid_t child = fork();
    if (child == 0) {
        close(master);
        wait_for_a_key(slave_name.c_str());
    }
    // Read what the child paints while it waits, so it never blocks on output.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    char buf[4096];
    size_t painted = 0;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) painted += static_cast<size_t>(n);
        }
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    [[maybe_unused]] ssize_t w = write(master, "q", 1);
    int status = 0;
    rusage usage{};
    bool reaped = false;
    while (!reaped) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) > 0 && read(master, buf, sizeof buf) <= 0) break;
        reaped = wait4(child, &status, WNOHANG, &usage) == child;
    }
    // The terminal closes as the child ends: its figures come with the reaping.
    if (!reaped) wait4(child, &status, 0, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("key wait for %.1f s, mouse %s: %.4f s of processor time = %.3f%% of a core (target under 1%%); "
                "start-up paint %zu bytes; the key %s\n",
                waited, mouse ? "on " : "off", cpu, 100.0 * cpu / waited, painted,
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "arrived" : "did not arrive");
    close(master);
}

int64_t steady_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The child: a program on the pseudo-terminal that writes a banner into
// screen memory and then works (here: sleeps in the kernel) without a look
// at the keyboard or the screen; it tells the parent when it wrote.
[[noreturn]] void banner_then_step(const char* slave_name, int report, int seconds) {
    attach_terminal(slave_name);
    kbd_init();
    bios_screen_flush();
    uint8_t* cells = bios_screen_memory();
    const char banner[] = "*** Initializing, Please Wait ... ***";
    for (size_t i = 0; banner[i] != 0; ++i) {
        cells[(12 * 80 + 20 + i) * 2] = static_cast<uint8_t>(banner[i]);
        cells[(12 * 80 + 20 + i) * 2 + 1] = 0x4F;
    }
    const int64_t written = steady_us();
    [[maybe_unused]] ssize_t w = write(report, &written, sizeof written);
    timespec step{seconds, 0};
    while (nanosleep(&step, &step) != 0) {
    }
    _exit(0);
}

void step_figure(int seconds) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    int report[2];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || pipe(report) != 0) {
        std::printf("long step: no pseudo-terminal available\n");
        return;
    }
    const std::string slave_name = ptsname(master);
    setenv("QK_MOUSE", "off", 1);
    const pid_t child = fork();
    if (child == 0) {
        close(master);
        close(report[0]);
        banner_then_step(slave_name.c_str(), report[1], seconds);
    }
    close(report[1]);
    // The child asks the terminal questions no pseudo-terminal answers, and
    // goes on after a while; the banner's text is looked for in its output.
    std::string seen;
    int64_t shown = -1;
    char buf[4096];
    int status = 0;
    rusage usage{};
    bool reaped = false;
    while (!reaped) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            seen.append(buf, static_cast<size_t>(n));
            if (shown < 0 && seen.find("Please Wait") != std::string::npos) shown = steady_us();
        }
        reaped = wait4(child, &status, WNOHANG, &usage) == child;
    }
    if (!reaped) wait4(child, &status, 0, &usage);
    int64_t written = 0;
    const bool told = read(report[0], &written, sizeof written) == sizeof written;
    close(report[0]);
    close(master);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (!told || shown < 0) {
        std::printf("long step: the banner never reached the terminal\n");
        return;
    }
    std::printf("long step of %d s: a banner written before it reached the terminal after %.1f ms "
                "(frame time about 40 ms); the whole run used %.4f s of processor time = %.3f%% of a core\n",
                seconds, static_cast<double>(shown - written) / 1000.0, cpu, 100.0 * cpu / seconds);
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    paint_figures();
    wait_figure(seconds > 0 ? seconds : 10, false);
    wait_figure(seconds > 0 ? seconds : 10, true);
    step_figure(seconds > 0 ? seconds : 10);
    return 0;
}
