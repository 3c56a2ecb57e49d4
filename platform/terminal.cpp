// The console: the terminal through /dev/tty in raw mode, or a headless run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/key_decoder.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/video.h"

namespace {

// What the terminal gets back on every way out: default colours, no mouse
// reports, the cursor shown in its default shape.
constexpr char k_restore[] =
    "\x1b[0m\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1006l\x1b[?25h\x1b[0 q";

struct terminal_state {
    bool started = false;
    bool headless = false;
    int rows = BIOS_MIN_ROWS;
    int tty = -1;
    termios saved{};
    bool raw = false;
    bool mouse = false;
    bool too_small = false;
    screen_painter painter;
    key_decoder decoder;
    std::string out;
    int signal_pipe[2] = {-1, -1};
};

terminal_state g_term;
volatile sig_atomic_t g_restored = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;

void write_all(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

// Async-signal-safe: only write() and tcsetattr().
void restore_terminal_now() {
    if (g_restored || g_term.tty < 0) {
        return;
    }
    g_restored = 1;
    write_all(g_term.tty, k_restore, sizeof k_restore - 1);
    if (g_term.raw) {
        tcsetattr(g_term.tty, TCSAFLUSH, &g_term.saved);
    }
}

void on_fatal_signal(int sig) {
    restore_terminal_now();
    const char nl[] = "\r\n";
    if (g_term.tty >= 0) write_all(g_term.tty, nl, 2);
    signal(sig, SIG_DFL);
    raise(sig);
}

void on_wake_signal(int sig) {
    if (sig == SIGWINCH) g_resized = 1;
    if (sig == SIGCONT) g_continued = 1;
    const int saved = errno;
    const char b = 1;
    if (g_term.signal_pipe[1] >= 0) {
        [[maybe_unused]] ssize_t n = ::write(g_term.signal_pipe[1], &b, 1);
    }
    errno = saved;
}

void on_terminate() {
    restore_terminal_now();
    std::abort();
}

void send_now() {
    if (!g_term.out.empty() && g_term.tty >= 0 && !g_restored) {
        write_all(g_term.tty, g_term.out.data(), g_term.out.size());
    }
    g_term.out.clear();
}

void at_exit() {
    speaker_off();
    if (g_term.headless || g_term.tty < 0 || g_restored) {
        return;
    }
    bios_screen_flush();
    // Leave the screen as the program left it, with the cursor where the
    // BIOS had it, as the shell expects it back.
    paint_cursor cursor;
    video_paint_cursor(&cursor);
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", cursor.row + 1, cursor.column + 1);
    g_term.out += move;
    send_now();
    restore_terminal_now();
}

bool terminal_size(int* columns, int* rows) {
    winsize ws{};
    if (ioctl(g_term.tty, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) {
        return false;
    }
    *columns = ws.ws_col;
    *rows = ws.ws_row;
    return true;
}

void enter_raw() {
    termios raw = g_term.saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                          IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(g_term.tty, TCSAFLUSH, &raw);
    g_term.raw = true;
}

void install_signals() {
    struct sigaction sa{};
    sa.sa_handler = on_fatal_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        sigaction(sig, &sa, nullptr);
    }
    struct sigaction wake{};
    wake.sa_handler = on_wake_signal;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &wake, nullptr);
    sigaction(SIGCONT, &wake, nullptr);
    // Ctrl-Break never ends a program; nor does the suspend key.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGTSTP, SIG_IGN);
    signal(SIGTTOU, SIG_IGN);
    signal(SIGTTIN, SIG_IGN);
    std::set_terminate(on_terminate);
}

int esc_delay_setting() {
    const char* text = std::getenv("QK_ESC_DELAY");
    if (text == nullptr || *text == '\0') {
        return KEY_ESC_DELAY_MS;
    }
    const int ms = std::atoi(text);
    return ms < 1 ? 1 : ms > 2000 ? 2000 : ms;
}

void start_terminal() {
    g_term.tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (g_term.tty < 0 || tcgetattr(g_term.tty, &g_term.saved) != 0) {
        std::fprintf(stderr, "This program needs a terminal (or QK_KEYS=FILE for a headless run).\n");
        std::exit(1);
    }
    int columns = 0;
    int rows = 0;
    if (!terminal_size(&columns, &rows) || columns < BIOS_COLUMNS || rows < BIOS_MIN_ROWS) {
        std::fprintf(stderr,
                     "The terminal is %d columns by %d rows; this program needs at least %d by %d.\n",
                     columns, rows, BIOS_COLUMNS, BIOS_MIN_ROWS);
        std::exit(1);
    }
    g_term.rows = rows > BIOS_MAX_ROWS ? BIOS_MAX_ROWS : rows;
    if (pipe2(g_term.signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_term.signal_pipe[0] = g_term.signal_pipe[1] = -1;
    }
    install_signals();
    enter_raw();
    g_term.decoder.esc_delay_ms = esc_delay_setting();
    const char* mouse = std::getenv("QK_MOUSE");
    g_term.mouse = mouse == nullptr || std::strcmp(mouse, "off") != 0;
    if (g_term.mouse) {
        g_term.out += "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
        mouse_install(BIOS_COLUMNS, g_term.rows);
    }
    g_term.painter.rows = g_term.rows;
    g_term.painter.columns = BIOS_COLUMNS;
}

void handle_signals() {
    if (g_term.signal_pipe[0] >= 0) {
        char buf[64];
        while (::read(g_term.signal_pipe[0], buf, sizeof buf) > 0) {
        }
    }
    if (g_continued) {
        g_continued = 0;
        enter_raw();
        if (g_term.mouse) g_term.out += "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
        paint_invalidate(&g_term.painter);
    }
    if (g_resized) {
        g_resized = 0;
        paint_invalidate(&g_term.painter);
    }
}

void read_terminal() {
    uint8_t buf[4096];
    std::vector<term_event> events;
    for (;;) {
        const ssize_t n = ::read(g_term.tty, buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        key_decoder_feed(&g_term.decoder, buf, static_cast<size_t>(n), console_real_ms(), &events);
        if (n < static_cast<ssize_t>(sizeof buf)) {
            break;
        }
    }
    key_decoder_expire(&g_term.decoder, console_real_ms(), &events);
    for (const term_event& e : events) {
        if (e.is_mouse) {
            mouse_feed(e.mouse);
        } else {
            bios_keyboard_push(e.key);
        }
    }
}

} // namespace

int64_t console_real_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void console_start() {
    if (g_term.started) {
        return;
    }
    g_term.started = true;
    g_term.headless = headless_requested();
    if (g_term.headless) {
        int rows = BIOS_MIN_ROWS;
        if (const char* text = std::getenv("QK_ROWS"); text != nullptr && *text != '\0') {
            rows = std::atoi(text);
            if (rows < BIOS_MIN_ROWS || rows > BIOS_MAX_ROWS) {
                std::fprintf(stderr, "QK_ROWS=%s: the screen has %d to %d rows\n", text,
                             BIOS_MIN_ROWS, BIOS_MAX_ROWS);
                std::exit(2);
            }
        }
        g_term.rows = rows;
    } else {
        start_terminal();
    }
    video_setup(g_term.rows);
    clock_before_wait_hook = bios_screen_flush;
    speaker_start();
    std::atexit(at_exit);
    if (g_term.headless) {
        headless_load();
    }
}

bool console_headless() {
    console_start();
    return g_term.headless;
}

int console_rows() {
    console_start();
    return g_term.rows;
}

void console_send(const std::string& bytes) {
    if (g_term.headless || g_term.tty < 0) {
        return;
    }
    g_term.out += bytes;
    send_now();
}

void console_pump_input() {
    console_start();
    if (g_term.headless) {
        headless_pump();
        return;
    }
    handle_signals();
    read_terminal();
    // A program busy between its waits still shows its progress.
    static int64_t last_flush = 0;
    const int64_t now = console_real_ms();
    if (now - last_flush >= 40) {
        last_flush = now;
        bios_screen_flush();
    }
}

void console_wait_input(int timeout_ms, bool reading) {
    console_start();
    bios_screen_flush();
    if (g_term.headless) {
        headless_wait(timeout_ms, reading);
        return;
    }
    const int64_t start = console_real_ms();
    int wait = timeout_ms < 0 ? 0 : timeout_ms;
    const int64_t deadline = key_decoder_deadline(&g_term.decoder);
    if (deadline >= 0) {
        const int64_t left = deadline - start;
        wait = left <= 0 ? 0 : (left < wait ? static_cast<int>(left) : wait);
    }
    pollfd fds[2] = {{g_term.tty, POLLIN, 0}, {g_term.signal_pipe[0], POLLIN, 0}};
    const int r = ::poll(fds, g_term.signal_pipe[0] >= 0 ? 2 : 1, wait);
    handle_signals();
    if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
        (fds[0].revents & POLLIN) == 0) {
        // The terminal is gone: nobody is left to answer.
        restore_terminal_now();
        std::_Exit(1);
    }
    read_terminal();
    bios_screen_flush();
    if (clock_is_virtual()) {
        // A virtual clock moves by the time the wait took.
        int64_t took = console_real_ms() - start;
        if (took > timeout_ms) took = timeout_ms;
        clock_advance_ms(took);
    }
}

// Screen flush: the cells that changed go to the terminal.
void bios_screen_flush() {
    console_start();
    if (g_term.headless || g_term.tty < 0 || g_restored) {
        return;
    }
    int columns = 0;
    int rows = 0;
    if (terminal_size(&columns, &rows)) {
        const bool small = columns < BIOS_COLUMNS || rows < g_term.rows;
        if (small) {
            if (!g_term.too_small) {
                g_term.out += "\x1b[0m\x1b[H\x1b[2JPlease enlarge the terminal to 80 columns by ";
                g_term.out += std::to_string(g_term.rows) + " rows.";
                paint_invalidate(&g_term.painter);
                g_term.too_small = true;
            }
            send_now();
            return;
        }
        if (g_term.too_small) {
            g_term.too_small = false;
            paint_invalidate(&g_term.painter);
        }
    }
    paint_cursor cursor;
    video_paint_cursor(&cursor);
    paint_screen(&g_term.painter, video_cells(), cursor, &g_term.out);
    send_now();
}
