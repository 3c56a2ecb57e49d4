// The utility runtime's keyboard and cursor: the main library's key codes,
// hooks, mouse keys, case tables and cursor shapes (base/keyboard.h,
// base/cursor.h), and while a utility program waits for a key it calls the
// DOS idle interrupt, so that resident and network software keeps running,
// unless the program was started with the switch NOIDLE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ut {

// DOS idle calls on: set at start-up when the idle interrupt has a handler,
// cleared by the switch NOIDLE.
extern uint8_t kbd_dos_idle;

// The DOS idle interrupt's handler (INT 28h); null when none is installed.
// DOS itself has one, which lets the processor go to other work.
extern void (*dos_idle_vector)();
// Issues the idle interrupt.
void dos_idle_call();

// DOS's Ctrl-Break checking state (function 33h): 1 on.
extern uint8_t dos_break_check;

// No once-flag: sets kbd_dos_idle from the idle vector, records DOS's
// Ctrl-Break checking state and switches it off (an exit routine switches it
// back), then the main library's key set-up with this unit's poll and read
// in the hooks and no idle hook, and the switches.
void kbd_init();
// Exit routine: DOS's Ctrl-Break checking back as kbd_init found it.
void kbd_restore_break();
// The main library's poll; when nothing is available and kbd_dos_idle is
// set, one idle call before answering 0.
int kbd_poll();
// The main library's read, waiting through the poll hook.
uint8_t kbd_read();
// Upper-cases each argument; after "-" or "/", "K" clears kbd_enhanced and
// "NOIDLE" clears kbd_dos_idle.
void kbd_parse_switches();
void kbd_parse_switch_list(const std::vector<std::string>& args);
// The character for printing by mode: 2 (complete) keeps it; below 32 a
// blank; from 128 on in mode 0 the print table's replacement or a blank.
uint8_t prn_char(uint8_t c, int mode);
uint16_t kbd_console_input();

// The main library's cursor start-up, one for the process: reads the
// start-up cursor, derives the shapes and registers the exit routine that
// sets the start-up shape back.
void cur_init();
void cur_restore_exit();

} // namespace ut
