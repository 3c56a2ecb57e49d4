/*
 * Holds decoded keys in one process-wide queue: pushes append at the back, reads take from the
 * front, and console input is pumped only when the queue is empty. Shift, Ctrl and Alt are read
 * from the front key, while lock bits live apart in g_locks.
 */
#include "platform/bios_keyboard.h"

#include <deque>

#include "platform/console.h"

namespace {

// A typed-ahead paste beyond this many keys is dropped, as a full BIOS
// buffer beeps and drops keys.
constexpr size_t k_buffer_limit = 4096;

std::deque<bios_key> g_buffer;
uint8_t g_locks = 0;

} // namespace

void bios_keyboard_push(const bios_key& key) {
    if (g_buffer.size() < k_buffer_limit) {
        g_buffer.push_back(key);
    }
}

bool bios_keyboard_has_key() {
    return !g_buffer.empty();
}

void bios_type_key(const bios_key& key) {
    bios_keyboard_push(key);
}

void bios_keyboard_clear() {
    g_buffer.clear();
}

bool bios_key_ready(bios_key* next) {
    console_start();
    if (g_buffer.empty()) {
        console_pump_input();
    }
    if (g_buffer.empty()) {
        return false;
    }
    if (next != nullptr) {
        *next = g_buffer.front();
    }
    return true;
}

bios_key bios_read_key() {
    console_start();
    // A wait can end without a key, by timeout or mouse input, so the buffer is tested again
    // before front() is used.
    while (!bios_key_ready()) {
        console_wait_input(1000, true);
    }
    const bios_key key = g_buffer.front();
    g_buffer.pop_front();
    console_note_clear();
    return key;
}

uint8_t bios_shift_flags() {
    uint8_t flags = g_locks;
    bios_key next;
    // With Num Lock set (20h) and a Ctrl key (04h) at the front the result is 24h; with no key
    // waiting only the lock bits remain.
    if (bios_key_ready(&next)) {
        flags |= next.shifts & (BIOS_SHIFT | BIOS_CTRL | BIOS_ALT);
    }
    return flags;
}

uint8_t bios_ext_shift_flags() {
    uint8_t flags = 0;
    bios_key next;
    if (bios_key_ready(&next)) {
        if (next.shifts & BIOS_CTRL) flags |= 0x01;
        if (next.shifts & BIOS_ALT) flags |= 0x02;
    }
    return flags;
}

void bios_set_shift_lock(uint8_t mask, bool on) {
    // Keeps modifier bits out of g_locks: a mask of 2Fh changes only 20h.
    mask &= 0xF0;
    g_locks = on ? static_cast<uint8_t>(g_locks | mask) : static_cast<uint8_t>(g_locks & ~mask);
}

bool bios_keyboard_enhanced() {
    return true;
}

bool bios_wait_input(int timeout_ms, bool reading) {
    console_start();
    if (!bios_key_ready()) {
        console_wait_input(timeout_ms, reading);
    }
    return bios_key_ready();
}
