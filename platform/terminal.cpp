// The console: the terminal through /dev/tty in raw mode, or a headless run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/key_decoder.h"
#include "platform/mouse.h"
#include "platform/speaker.h"
#include "platform/terminal_description.h"
#include "platform/terminal_modes.h"
#include "platform/video.h"

namespace {

// How long the answers to the questions asked at start are waited for; a
// terminal that answers nothing costs this once.
constexpr int k_answer_wait_ms = 500;
// At exit, an answer still owed is waited for this long, so that it does
// not reach the shell as typed text.
constexpr int k_answer_drain_ms = 200;
// The frame time of painting while the program works between its waits.
constexpr int k_frame_ms = 40;
// A note for the shell's screen is kept to this many bytes.
constexpr size_t k_note_limit = 4096;

struct terminal_state {
    bool started = false;
    bool headless = false;
    int rows = BIOS_MIN_ROWS;
    int tty = -1;
    termios saved{};
    bool raw = false;
    bool too_small = false;
    terminal_modes modes;
    bool answer_owed = false;       // the device attributes have not come yet
    bool keyboard_protocol = false; // the terminal answered the keyboard question
    bool locator = false;           // its attributes name a mouse
    screen_painter painter;
    key_decoder decoder;
    std::string out;
    std::string note; // console text since the last key, for the shell's screen
    int signal_pipe[2] = {-1, -1};
    // Painting while the program works: a thread paints a frame every
    // k_frame_ms while the program is busy (not waiting); the painter, the
    // output and the terminal's writes belong to whoever holds paint_mutex.
    std::mutex paint_mutex;
    std::mutex busy_mutex;
    std::condition_variable busy_changed;
    bool busy = false;
    bool stop = false;
    std::thread frame_thread;
    std::vector<uint8_t> snapshot;
};

terminal_state g_term;
// Lock-free atomics: also read by the signal handlers.
std::atomic<bool> g_restored{false};
std::atomic<bool> g_frame_writing{false}; // the frame thread is writing
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;

// The undo of the modes in force, ready for a signal handler: written into
// the slot not in use, then switched to.
char g_undo[2][192];
size_t g_undo_length[2] = {0, 0};
std::atomic<int> g_undo_slot{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handlers read these");

void set_modes(const terminal_modes& modes) {
    g_term.modes = modes;
    const std::string undo = terminal_modes_undo(modes);
    const int slot = g_undo_slot.load() == 0 ? 1 : 0;
    const size_t n = undo.size() < sizeof g_undo[slot] ? undo.size() : sizeof g_undo[slot];
    std::memcpy(g_undo[slot], undo.data(), n);
    g_undo_length[slot] = n;
    g_undo_slot.store(slot);
}

// Switches a mode on: its undo is ready before its bytes go out.
void switch_on(bool terminal_modes::*mode, const char* bytes) {
    terminal_modes modes = g_term.modes;
    modes.*mode = true;
    set_modes(modes);
    g_term.out += bytes;
}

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

// Async-signal-safe: only atomics, nanosleep(), write() and tcsetattr().
void restore_terminal_now() {
    if (g_term.tty < 0 || g_restored.exchange(true)) {
        return;
    }
    // A frame being written is let finish (for a moment at most), so that
    // nothing of it lands on the user's screen after the undo.
    for (int i = 0; i < 200 && g_frame_writing.load(); ++i) {
        timespec ms{0, 1000000};
        nanosleep(&ms, nullptr);
    }
    const int slot = g_undo_slot.load();
    if (slot >= 0) {
        write_all(g_term.tty, g_undo[slot], g_undo_length[slot]);
    }
    if (g_term.raw) {
        tcsetattr(g_term.tty, TCSAFLUSH, &g_term.saved);
    }
}

void on_fatal_signal(int sig) {
    restore_terminal_now();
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

// With paint_mutex held.
void send_locked() {
    if (!g_term.out.empty() && g_term.tty >= 0 && !g_restored) {
        write_all(g_term.tty, g_term.out.data(), g_term.out.size());
    }
    g_term.out.clear();
}

void send_now() {
    std::lock_guard<std::mutex> lock(g_term.paint_mutex);
    send_locked();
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

// With paint_mutex held: brings the terminal to the cells (or, while it is
// too small, to the message that asks for more room).
void paint_locked(const uint8_t* cells, const paint_cursor& cursor) {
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
            return;
        }
        if (g_term.too_small) {
            g_term.too_small = false;
            paint_invalidate(&g_term.painter);
        }
    }
    paint_screen(&g_term.painter, cells, cursor, &g_term.out);
}

// One frame from the frame thread. The program may be writing screen
// memory meanwhile: the frame is painted from a copy, so what the painter
// records as shown is what it sent, and a cell caught half-written differs
// from the cells at the next frame and is painted again.
void paint_frame() {
    std::lock_guard<std::mutex> lock(g_term.paint_mutex);
    const size_t bytes = static_cast<size_t>(g_term.rows) * BIOS_COLUMNS * 2;
    g_term.snapshot.resize(bytes);
    std::memcpy(g_term.snapshot.data(), video_cells(), bytes);
    paint_cursor cursor;
    video_paint_cursor(&cursor);
    paint_locked(g_term.snapshot.data(), cursor);
    g_frame_writing.store(true);
    if (!g_restored.load()) {
        send_locked();
    }
    g_term.out.clear();
    g_frame_writing.store(false);
}

void frame_loop() {
    std::unique_lock<std::mutex> lock(g_term.busy_mutex);
    while (!g_term.stop) {
        if (!g_term.busy) {
            g_term.busy_changed.wait(lock);
            continue;
        }
        g_term.busy_changed.wait_for(lock, std::chrono::milliseconds(k_frame_ms));
        if (g_term.stop || !g_term.busy) {
            continue;
        }
        lock.unlock();
        paint_frame();
        lock.lock();
    }
}

void set_busy(bool busy) {
    if (!g_term.frame_thread.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g_term.busy_mutex);
        if (g_term.busy == busy) return;
        g_term.busy = busy;
    }
    g_term.busy_changed.notify_one();
}

void start_frames() {
    // The thread takes no signal: the handlers run on the program's thread.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    g_term.busy = true;
    g_term.frame_thread = std::thread(frame_loop);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void stop_frames() {
    if (!g_term.frame_thread.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g_term.busy_mutex);
        g_term.stop = true;
    }
    g_term.busy_changed.notify_one();
    g_term.frame_thread.join();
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

void drain_signal_pipe() {
    if (g_term.signal_pipe[0] >= 0) {
        char buf[64];
        while (::read(g_term.signal_pipe[0], buf, sizeof buf) > 0) {
        }
    }
}

void handle_signals() {
    drain_signal_pipe();
    if (g_continued) {
        g_continued = 0;
        enter_raw();
        std::lock_guard<std::mutex> lock(g_term.paint_mutex);
        g_term.out += terminal_modes_rearm(g_term.modes);
        paint_invalidate(&g_term.painter);
    }
    if (g_resized) {
        g_resized = 0;
        std::lock_guard<std::mutex> lock(g_term.paint_mutex);
        paint_invalidate(&g_term.painter);
    }
}

// Reads what the terminal sent and decodes it; the events are appended.
void read_terminal(std::vector<term_event>* events) {
    uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(g_term.tty, buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        key_decoder_feed(&g_term.decoder, buf, static_cast<size_t>(n), console_real_ms(), events);
        if (n < static_cast<ssize_t>(sizeof buf)) {
            break;
        }
    }
    key_decoder_expire(&g_term.decoder, console_real_ms(), events);
}

// The terminal's answers are noted; keys and mouse reports go on.
void take_answer(const term_event& e) {
    if (e.kind == term_event_kind::keyboard_flags) {
        g_term.keyboard_protocol = true;
    } else if (e.kind == term_event_kind::device_attributes) {
        g_term.answer_owed = false;
        g_term.locator = e.value != 0;
    }
}

void dispatch(const std::vector<term_event>& events) {
    for (const term_event& e : events) {
        switch (e.kind) {
        case term_event_kind::key: bios_keyboard_push(e.key); break;
        case term_event_kind::mouse: mouse_feed(e.mouse); break;
        default: take_answer(e); break;
        }
    }
}

// Waits up to ms (less when an unfinished key sequence falls due) for the
// terminal or a signal. A terminal that is gone ends the program: nobody is
// left to answer.
void poll_terminal(int ms) {
    const int64_t deadline = key_decoder_deadline(&g_term.decoder);
    if (deadline >= 0) {
        const int64_t left = deadline - console_real_ms();
        ms = left <= 0 ? 0 : (left < ms ? static_cast<int>(left) : ms);
    }
    pollfd fds[2] = {{g_term.tty, POLLIN, 0}, {g_term.signal_pipe[0], POLLIN, 0}};
    const int r = ::poll(fds, g_term.signal_pipe[0] >= 0 ? 2 : 1, ms < 0 ? 0 : ms);
    if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
        (fds[0].revents & POLLIN) == 0) {
        restore_terminal_now();
        std::_Exit(1);
    }
}

// Waits up to ms for the answer to the device attributes (the last of the
// questions), taking keys typed meanwhile.
void await_answer(int ms) {
    const int64_t end = console_real_ms() + ms;
    while (g_term.answer_owed) {
        const int64_t left = end - console_real_ms();
        if (left <= 0) break;
        poll_terminal(static_cast<int>(left));
        std::vector<term_event> events;
        read_terminal(&events);
        dispatch(events);
    }
}

[[noreturn]] void refuse_size(int columns, int rows) {
    restore_terminal_now();
    std::fprintf(stderr, "The terminal is %d columns by %d rows; this program needs at least %d by %d.\n",
                 columns, rows, BIOS_COLUMNS, BIOS_MIN_ROWS);
    std::exit(1);
}

// A terminal smaller than 80x25 at start is asked to grow (the xterm
// window-size request, which many terminals honour); until it has, the
// user is asked to enlarge it, and Esc or Ctrl-C ends the program.
void wait_for_room() {
    int columns = 0;
    int rows = 0;
    if (!terminal_size(&columns, &rows)) {
        refuse_size(columns, rows); // a terminal without a size cannot grow
    }
    if (columns >= BIOS_COLUMNS && rows >= BIOS_MIN_ROWS) {
        return;
    }
    char text[160];
    std::snprintf(text, sizeof text, "\x1b[8;%d;%dt", rows > BIOS_MIN_ROWS ? rows : BIOS_MIN_ROWS,
                  columns > BIOS_COLUMNS ? columns : BIOS_COLUMNS);
    g_term.out += text;
    int shown_columns = -1;
    int shown_rows = -1;
    for (;;) {
        if (columns != shown_columns || rows != shown_rows) {
            std::snprintf(text, sizeof text,
                          "\x1b[0m\x1b[H\x1b[2JThe terminal is %d columns by %d rows; this program needs at least "
                          "%d by %d.\r\nPlease enlarge the terminal, or press Esc to end.",
                          columns, rows, BIOS_COLUMNS, BIOS_MIN_ROWS);
            g_term.out += text;
            shown_columns = columns;
            shown_rows = rows;
        }
        send_now();
        poll_terminal(1000);
        drain_signal_pipe();
        g_resized = 0;
        std::vector<term_event> events;
        read_terminal(&events);
        for (const term_event& e : events) {
            if (e.kind == term_event_kind::key && e.key.ch == 27 && e.key.scan == 0x01) {
                refuse_size(columns, rows);
            }
            if (e.kind == term_event_kind::key && e.key.ch == 3) {
                refuse_size(columns, rows);
            }
            take_answer(e); // keys typed before the program shows are dropped
        }
        if (!terminal_size(&columns, &rows)) {
            refuse_size(columns, rows);
        }
        if (columns >= BIOS_COLUMNS && rows >= BIOS_MIN_ROWS) {
            return;
        }
    }
}

void start_terminal() {
    g_term.tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (g_term.tty < 0 || tcgetattr(g_term.tty, &g_term.saved) != 0) {
        std::fprintf(stderr, "This program needs a terminal (or QK_KEYS=FILE for a headless run).\n");
        std::exit(1);
    }
    if (pipe2(g_term.signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_term.signal_pipe[0] = g_term.signal_pipe[1] = -1;
    }
    g_term.decoder.esc_delay_ms = esc_delay_setting();
    const char* term = std::getenv("TERM");
    const terminal_description description =
        terminal_description_find(term != nullptr ? term : "", terminal_description_directories());
    set_modes(terminal_modes{});
    install_signals();
    enter_raw();
    // The questions first, then the alternate screen, so that whatever
    // follows (the request for room included) leaves the user's screen be.
    g_term.out += TERM_ASK;
    g_term.answer_owed = true;
    if (!description.found || description.alternate_screen) {
        switch_on(&terminal_modes::alternate_screen, TERM_ALTERNATE_ON);
    } else {
        switch_on(&terminal_modes::clear_at_exit, "");
    }
    send_now();
    wait_for_room();
    await_answer(k_answer_wait_ms);
    // Extended key reporting: the keyboard protocol where the terminal said
    // it has it, else xterm's modifyOtherKeys (ignored where unknown).
    if (g_term.keyboard_protocol) {
        switch_on(&terminal_modes::keyboard_protocol, TERM_KEYBOARD_PROTOCOL_PUSH);
    } else {
        switch_on(&terminal_modes::modify_other_keys, TERM_MODIFY_OTHER_KEYS_ON);
    }
    int columns = 0;
    int rows = 0;
    terminal_size(&columns, &rows);
    g_term.rows = rows > BIOS_MAX_ROWS ? BIOS_MAX_ROWS : rows;
    // The mouse: as QK_MOUSE says, else where the description has a mouse
    // key or the terminal's attributes name a locator.
    const char* setting = std::getenv("QK_MOUSE");
    const std::string mouse = setting != nullptr ? setting : "";
    if (mouse == "on" || (mouse != "off" && (description.mouse || g_term.locator))) {
        switch_on(&terminal_modes::mouse, TERM_MOUSE_ON);
        mouse_install(BIOS_COLUMNS, g_term.rows);
    }
    send_now();
    g_term.painter.rows = g_term.rows;
    g_term.painter.columns = BIOS_COLUMNS;
}

// The console text of the note as the shell's terminal shows it.
std::string note_text(const std::string& note) {
    std::string out;
    for (char c : note) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b == '\r' || b == '\n' || b == '\b') {
            out.push_back(c);
        } else if (b >= 32 || b == 0) {
            cp437_append_utf8(b == 0 ? ' ' : b, &out);
        }
    }
    if (!out.empty() && out.back() != '\n') {
        out += "\r\n";
    }
    return out;
}

void at_exit() {
    speaker_off();
    stop_frames();
    if (g_term.headless || g_term.tty < 0 || g_restored) {
        return;
    }
    if (g_term.answer_owed) {
        await_answer(k_answer_drain_ms);
    }
    restore_terminal_now();
    // What the program wrote on the console since the user last pressed a
    // key (a message it ended with) stays on the shell's screen, as it
    // would have on the PC's.
    const std::string note = note_text(g_term.note);
    write_all(g_term.tty, note.data(), note.size());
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
    if (!g_term.headless) {
        start_frames();
    }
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
    std::lock_guard<std::mutex> lock(g_term.paint_mutex);
    g_term.out += bytes;
    send_locked();
}

void console_note(const char* text, size_t length) {
    if (g_term.headless || g_term.tty < 0) {
        return;
    }
    g_term.note.append(text, length);
    if (g_term.note.size() > k_note_limit) {
        g_term.note.erase(0, g_term.note.size() - k_note_limit);
    }
}

void console_note_clear() {
    g_term.note.clear();
}

void console_pump_input() {
    console_start();
    if (g_term.headless) {
        headless_pump();
        return;
    }
    handle_signals();
    std::vector<term_event> events;
    read_terminal(&events);
    dispatch(events);
}

void console_wait_input(int timeout_ms, bool reading) {
    console_start();
    if (g_term.headless) {
        headless_wait(timeout_ms, reading);
        return;
    }
    set_busy(false);
    bios_screen_flush();
    const int64_t start = console_real_ms();
    poll_terminal(timeout_ms < 0 ? 0 : timeout_ms);
    handle_signals();
    std::vector<term_event> events;
    read_terminal(&events);
    dispatch(events);
    bios_screen_flush();
    set_busy(true);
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
    std::lock_guard<std::mutex> lock(g_term.paint_mutex);
    paint_cursor cursor;
    video_paint_cursor(&cursor);
    paint_locked(video_cells(), cursor);
    send_locked();
}
