#include "platform/headless.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/key_script.h"
#include "platform/video.h"

namespace {

// A program that only polls for keys between delays never blocks in a key
// read; once the script is used up it ends after this much clock time
// without a key, as if it had waited to read one.
constexpr int64_t k_idle_limit_ms = 60LL * 60 * 1000;

struct headless_state {
    std::vector<script_item> items;
    size_t next = 0;
    int64_t ready_at = 0;     // the next key may not arrive before this time
    int64_t used_up_at = -1;  // when the last key was read, once the script is used up
    int stream_fd = -1;       // QK_KEYS_AT: the position file of a stream of programs
    std::string stream_path;
    std::string stream_written; // what the position file holds now
    size_t stream_written_position = 0;
};

headless_state g_run;

[[noreturn]] void end_script_done() {
    headless_dump("final");
    std::exit(HEADLESS_EXIT_SCRIPT_DONE);
}

// The key stream (QK_KEYS_AT=FILE): the programs of a run take the keys of
// one script in turn. The file holds one line of three numbers: the item
// of the script the next program starts at, and, on the virtual clock, the
// clock's milliseconds and the time before which the next key may not
// arrive. A key handed to the keyboard but not read is not taken: the next
// program gets it. Written whenever it changes, in place at a fixed width,
// so that a program that is killed leaves the position of its last key.
constexpr size_t k_stream_width = 20;

size_t stream_position() {
    return g_run.next - (bios_keyboard_has_key() && g_run.next > 0 ? 1 : 0);
}

// Writes the position, with the clock as it stands; unless always, only
// when the position moved.
void stream_write(bool always) {
    if (g_run.stream_fd < 0) return;
    if (!always && stream_position() == g_run.stream_written_position) return;
    const bool virtual_clock = clock_is_virtual();
    char line[3 * (k_stream_width + 1) + 1];
    std::snprintf(line, sizeof line, "%*zu %*" PRId64 " %*" PRId64 "\n", int(k_stream_width), stream_position(),
                  int(k_stream_width), virtual_clock ? clock_now_ms() : int64_t(0), int(k_stream_width),
                  virtual_clock ? g_run.ready_at : int64_t(0));
    if (g_run.stream_written == line) return;
    const size_t length = std::strlen(line);
    if (pwrite(g_run.stream_fd, line, length, 0) != ssize_t(length)) {
        std::fprintf(stderr, "QK_KEYS_AT: cannot write the key position %s\n", g_run.stream_path.c_str());
        return;
    }
    g_run.stream_written = line;
    g_run.stream_written_position = stream_position();
}

void stream_at_exit() { stream_write(true); }

// Opens the position file (made, empty, when missing) and starts the
// script where the program before left it; a file that cannot be opened
// or read as a position ends the program with exit code 2.
void stream_open(const char* path) {
    g_run.stream_path = path;
    g_run.stream_fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (g_run.stream_fd < 0) {
        std::fprintf(stderr, "QK_KEYS_AT: cannot open the key position %s\n", path);
        std::exit(2);
    }
    char text[128] = {};
    const ssize_t got = pread(g_run.stream_fd, text, sizeof text - 1, 0);
    unsigned long long position = 0;
    long long clock_ms = 0, ready_at = 0;
    const int fields = got > 0 ? std::sscanf(text, "%llu %lld %lld", &position, &clock_ms, &ready_at) : 0;
    bool blank = true;
    for (ssize_t i = 0; i < got; ++i) blank = blank && (text[i] == ' ' || text[i] == '\n');
    if (got < 0 || (fields < 1 && !blank) || clock_ms < 0) {
        std::fprintf(stderr, "QK_KEYS_AT: %s holds no key position\n", path);
        std::exit(2);
    }
    if (position > g_run.items.size()) {
        // A program started on another script (a tool run with
        // QK_KEYS=/dev/null, say) is no part of the stream: it finds its
        // script used up and leaves the position as it is.
        g_run.next = g_run.items.size();
        ::close(g_run.stream_fd);
        g_run.stream_fd = -1;
        return;
    }
    g_run.next = size_t(position);
    if (clock_is_virtual()) {
        // The virtual clock goes on from where the program before left it.
        clock_advance_ms(clock_ms - clock_now_ms());
        g_run.ready_at = std::max<int64_t>(ready_at, clock_now_ms());
    }
    std::atexit(stream_at_exit);
    stream_write(true);
}

bool write_file(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << data;
    return static_cast<bool>(f);
}

std::string dump_dir() {
    const char* dir = std::getenv("QK_SCREEN");
    if (dir == nullptr || *dir == '\0') {
        return ".";
    }
    return dir;
}

} // namespace

bool headless_requested() {
    const char* keys = std::getenv("QK_KEYS");
    return keys != nullptr && *keys != '\0';
}

void headless_load() {
    const char* path = std::getenv("QK_KEYS");
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "QK_KEYS: cannot read the key script %s\n", path);
        std::exit(2);
    }
    std::stringstream text;
    text << f.rdbuf();
    std::string error;
    if (!key_script_parse(text.str(), &g_run.items, &error)) {
        std::fprintf(stderr, "QK_KEYS: %s: %s\n", path, error.c_str());
        std::exit(2);
    }
    g_run.ready_at = clock_now_ms();
    const char* at = std::getenv("QK_KEYS_AT");
    if (at != nullptr && *at != '\0') stream_open(at);
}

std::string screen_dump_text(const uint8_t* cells, int rows, int columns) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < columns; ++c) {
            cp437_append_utf8(cells[(r * columns + c) * 2], &line);
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line;
        out.push_back('\n');
    }
    return out;
}

std::string screen_dump_attr(const uint8_t* cells, int rows, int columns) {
    static const char k_hex[] = "0123456789ABCDEF";
    std::string out;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const uint8_t a = cells[(r * columns + c) * 2 + 1];
            out.push_back(k_hex[a >> 4]);
            out.push_back(k_hex[a & 15]);
        }
        out.push_back('\n');
    }
    return out;
}

void headless_dump(const std::string& name) {
    const std::string base = dump_dir() + "/" + name;
    const uint8_t* cells = bios_screen_memory();
    const int rows = bios_screen_rows();
    if (!write_file(base + ".txt", screen_dump_text(cells, rows, BIOS_COLUMNS)) ||
        !write_file(base + ".attr", screen_dump_attr(cells, rows, BIOS_COLUMNS))) {
        std::fprintf(stderr, "QK_SCREEN: cannot write the screen dump %s.txt\n", base.c_str());
    }
}

namespace {

void pump_script() {
    if (g_run.next >= g_run.items.size() && !bios_keyboard_has_key()) {
        const int64_t now = clock_now_ms();
        if (g_run.used_up_at < 0) g_run.used_up_at = now;
        if (now - g_run.used_up_at > k_idle_limit_ms) end_script_done();
    }
    while (g_run.next < g_run.items.size()) {
        const script_item& item = g_run.items[g_run.next];
        if (item.kind == script_item::dump) {
            headless_dump(item.name);
            ++g_run.next;
        } else if (item.kind == script_item::wait) {
            const int64_t from = std::max(g_run.ready_at, clock_now_ms());
            g_run.ready_at = from + item.ms;
            ++g_run.next;
        } else {
            // One key at a time: the next is handed over once this one is read.
            if (bios_keyboard_has_key() || clock_now_ms() < g_run.ready_at) {
                return;
            }
            bios_keyboard_push(item.keystroke);
            ++g_run.next;
            return; // what follows waits until this key is read
        }
    }
}

} // namespace

void headless_pump() {
    pump_script();
    stream_write(false);
}

void headless_wait(int timeout_ms, bool reading) {
    headless_pump();
    if (bios_keyboard_has_key()) {
        return;
    }
    if (g_run.next >= g_run.items.size()) {
        if (reading) end_script_done();
        clock_sleep_ms(timeout_ms);
        return;
    }
    // The next key waits for its time.
    const int64_t due = g_run.ready_at - clock_now_ms();
    clock_sleep_ms(due < timeout_ms ? due : timeout_ms);
    headless_pump();
}
