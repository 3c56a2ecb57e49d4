#include "platform/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
};

[[noreturn]] void end_script_done() {
    headless_dump("final");
    std::exit(HEADLESS_EXIT_SCRIPT_DONE);
}

headless_state g_run;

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

void headless_pump() {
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
