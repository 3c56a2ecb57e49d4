// The screen saver. When a program waits for a key and nothing has been
// typed for ssv_delay seconds, the saver blanks the screen and moves a
// small box ("Screen Save Activated" / "Press Any Key to Continue" and the
// time of day) to random places until a key is pressed; that key is
// swallowed and the screen comes back exactly as it was. It runs from the
// keyboard's idle hook (kbd_idle_hook = ssv_idle), which lib_init installs.
#pragma once

#include <cstdint>

constexpr int16_t SSV_DEFAULT_DELAY = 150;
constexpr int16_t SSV_MIN_DELAY = 5;
constexpr int16_t SSV_MAX_DELAY = 600;

constexpr char SSV_LINE_1[] = "Screen Save Activated";
constexpr char SSV_LINE_2[] = "Press Any Key to Continue";
constexpr char SSV_PROMPT_TITLE[] = "Delay Before Screen Save, 5..600 secs. [0 == Disable Screen Save]";

constexpr int SSV_COLUMN_STEP_MS = 5;   // pause after the box moves one column
constexpr int SSV_ROW_STEP_MS = 20;     // pause after it moves one row
constexpr int SSV_CLOCK_MS = 100;       // between two clock refreshes
constexpr int SSV_CLOCK_TURNS = 50;     // refreshes before the next move

// Idle seconds before the saver starts; 0 or less: off.
extern int16_t ssv_delay;
// Seconds since midnight at which the current idle period began.
extern double ssv_idle_start;
// What runs while the screen is blank; returns when a key waits. Null: the
// saver never starts.
extern void (*ssv_draw_hook)();

// The idle routine: starts the saver when the idle period has lasted more
// than ssv_delay whole seconds (a period running past midnight counts as
// long at once).
void ssv_idle();
// The moving box; returns when the key-poll hook reports a key.
void ssv_draw();
// Asks for a new delay; after Esc the delay stays. Returns the delay.
int16_t ssv_ask_delay();
// Check routine of the delay prompt: 1 when the text's number is 0 or
// lies from 5 to 600, else 0.
int ssv_check_delay(const char* text);
