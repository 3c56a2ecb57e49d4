// The screen saver. When a program waits for a key and nothing has been
// typed for ssv_delay seconds, the saver blanks the screen and moves a
// small box ("Screen Save Activated" / "Press Any Key to Continue" and the
// time of day) to random places until a key is pressed; that key is
// swallowed and the screen comes back exactly as it was, cursor included.
//
// It runs from the keyboard's idle hook, so it is active in every wait for
// a key that goes through kbd_poll_hook, inside any dialog.
//
// How a program uses it:
//   ssv_init();                        // at start-up: delay 150, hooks in
//   ssv_delay = stored_delay;          // e.g. from its settings block
//   ...
//   int16_t d = ssv_ask_delay();       // the operator changes the delay
//   // store d in the settings block when it changed (forms/settings_file.h)
// A program that must not be interrupted (a report run) sets ssv_delay to
// 0 for the while and puts it back afterwards.
#pragma once

#include <cstddef>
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
constexpr int SSV_SEED_MODULUS = 37;    // the random seed: epoch seconds mod this

// Idle seconds before the saver starts; 0 or less: off.
extern int16_t ssv_delay;
// Seconds since midnight at which the current idle period began.
extern double ssv_idle_start;
// What runs while the screen is blank; returns when a key waits. Null: the
// saver never starts.
extern void (*ssv_draw_hook)();

// Where another runtime's saver differs from the library's, installed once
// for the whole process. Null (the default) or a null member: the
// library's own behaviour.
struct ssv_rules {
    // The idle time is compared with ssv_delay with its fraction (true) or
    // cut to whole seconds first (false).
    bool fractional_idle;
    // The screen's copy: whether there is room for it, and where it lives.
    bool (*room_for_copy)(size_t bytes);
    void* (*alloc_copy)(size_t bytes);
    void (*free_copy)(void* copy);
    // The random places' seed.
    uint32_t (*seed)();
    // The delay prompt's picture and its reading of the answer.
    const char* delay_picture;
    int32_t (*read_number)(const char* text);
};
extern const ssv_rules* ssv_rules_in_use;

// Start-up, once per program: ssv_delay 150, the idle period begun
// (kbd_activity set), ssv_draw as the drawing routine and ssv_idle as the
// keyboard's idle hook.
void ssv_init();

// The idle routine: starts the saver when the idle period has lasted more
// than ssv_delay whole seconds (a period running past midnight counts as
// long at once). Any input (kbd_activity) begins a new idle period. When
// there is not memory for a copy of the screen, it tries on the next poll.
void ssv_idle();
// The moving box; returns when the key-poll hook reports a key.
void ssv_draw();
// Asks for a new delay ("3#" field, 0 or 5 to 600); after Esc the delay
// stays. Returns the delay in force afterwards.
int16_t ssv_ask_delay();
// Check routine of the delay prompt: 1 when the text's number is 0 or
// lies from 5 to 600, else 0.
int ssv_check_delay(const char* text);
