// The BIOS keyboard (INT 16h) and its shift flags.
//
// Keys come from the terminal through the key decoder, or from the headless
// key script, into a keyboard buffer. The lock bits of the shift-flag byte
// (Scroll, Num and Caps Lock, Insert) cannot be read from a terminal: they
// are kept here and changed only by the program. The Shift, Ctrl and Alt
// bits report the modifiers of the key at the head of the buffer, which is
// what the BIOS would show while that key is being pressed.
#pragma once

#include <cstdint>

#include "platform/keys.h"

// Functions 01h/11h: true when a key waits; *next (if given) gets it
// without taking it. Takes new input first, never waits.
bool bios_key_ready(bios_key* next = nullptr);

// Functions 00h/10h: takes the next key, waiting for one (the wait blocks
// in the kernel and runs the clock's before-wait hook first).
bios_key bios_read_key();

// Function 02h: the shift-flag byte (40h:17h): 01h/02h Shift, 04h Ctrl,
// 08h Alt, 10h Scroll Lock, 20h Num Lock, 40h Caps Lock, 80h Insert.
uint8_t bios_shift_flags();
// Function 12h, AH: the second shift byte (01h left Ctrl, 02h left Alt,
// 10h/20h/40h Scroll/Num/Caps Lock key down).
uint8_t bios_ext_shift_flags();
// Sets or clears lock bits of the shift-flag byte (10h, 20h, 40h, 80h).
void bios_set_shift_lock(uint8_t mask, bool on);

// True when the BIOS has the enhanced functions (10h..12h); always here.
bool bios_keyboard_enhanced();

// Waits up to timeout_ms until a key or mouse input arrives (returns at
// once when there is some); `reading` as console_wait_input. True when a
// key waits afterwards.
bool bios_wait_input(int timeout_ms, bool reading);

// Puts a key in the buffer as if typed (tests, and the headless script).
void bios_type_key(const bios_key& key);
// Empties the buffer.
void bios_keyboard_clear();
