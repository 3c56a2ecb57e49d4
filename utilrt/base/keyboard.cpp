/*
 * Puts the utility runtime's poll and read into the main library's keyboard hooks and adds a DOS
 * idle call to each poll that finds no key. Start-up also switches Ctrl-Break checking off, and an
 * exit routine restores the state saved then. The command-line switches are applied last.
 */
#include "utilrt/base/keyboard.h"

#include <cctype>
#include <cstdlib>
#include <sched.h>

#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/command_line.h"
#include "utilrt/base/profile.h"

namespace ut {

namespace {

// DOS's own idle handler: lets other work have the processor.
void dos_own_idle() { sched_yield(); }

bool g_break_exit_registered = false;
uint8_t g_break_at_start = 1;
bool g_break_switched_off = false;


std::string upper(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

uint8_t kbd_dos_idle = 0;
void (*dos_idle_vector)() = dos_own_idle;
uint8_t dos_break_check = 1;

void dos_idle_call() {
    if (dos_idle_vector != nullptr) dos_idle_vector();
}

void kbd_init() {
    kbd_dos_idle = dos_idle_vector != nullptr ? 1 : 0;
    // What DOS had before this runtime switched it off, also when the
    // start-up runs again before the exit routine.
    if (!g_break_switched_off) g_break_at_start = dos_break_check;
    g_break_switched_off = true;
    dos_break_check = 0;
    if (!g_break_exit_registered) {
        g_break_exit_registered = true;
        std::atexit(kbd_restore_break);
    }
    ::kbd_init();
    kbd_poll_hook = kbd_poll;
    kbd_read_hook = kbd_read;
    kbd_idle_hook = nullptr;
    kbd_idle_busy = 0;
    kbd_enhanced = static_cast<uint8_t>(kbd_detect_enhanced());
    // Must follow the detection and the idle-vector test above, since "K" and "NOIDLE" clear the
    // flags that these set.
    kbd_parse_switches();
}

void kbd_restore_break() {
    // Makes a second call harmless: a state set after the first restore is not overwritten.
    if (!g_break_switched_off) return;
    g_break_switched_off = false;
    dos_break_check = g_break_at_start;
}

int kbd_poll() {
    const int available = ::kbd_poll();
    if (!available && kbd_dos_idle) dos_idle_call();
    return available;
}

uint8_t kbd_read() { return ::kbd_read(); }

void kbd_parse_switch_list(const std::vector<std::string>& args) {
    // Element 0 is passed over as the program's own name.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string a = upper(args[i]);
        if (a.size() < 2 || (a[0] != '-' && a[0] != '/')) continue;
        const std::string rest = a.substr(1);
        // The whole remainder must match: "/k" clears the flag, while "/KX" does nothing.
        if (rest == "K") kbd_enhanced = 0;
        if (rest == UT_NOIDLE_SWITCH) kbd_dos_idle = 0;
    }
}

void kbd_parse_switches() {
    std::vector<std::string> args;
    for (int i = 0; i < arg_count(); ++i) args.push_back(arg_value(i));
    kbd_parse_switch_list(args);
}

uint8_t prn_char(uint8_t c, int mode) {
    // Mode 2 never reaches the main library's filter; any mode other than 1 or 2 is treated as 0.
    if (mode == 2) return c;
    return ::prn_char(c, mode == 1 ? 1 : 0);
}

uint16_t kbd_console_input() { return ::kbd_console_input(); }

void cur_init() { ::cur_init(); }

void cur_restore_exit() { ::cur_restore_exit(); }

} // namespace ut
