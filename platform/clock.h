// The machine's clocks: a monotonic millisecond clock, the BIOS tick counter
// (18.2 ticks a second since midnight), the date and time of day, and a
// sleeper.
//
// With QK_NOW="YYYY-MM-DD HH:MM:SS" in the environment the clock is virtual:
// it starts at that moment and moves only when the program itself waits
// (clock_sleep_ms, or clock_advance_ms from the headless key script), so a
// 4-second message costs no real time and every run sees the same times.
#pragma once

#include <cstdint>

struct clock_wall_time {
    int year;       // 1980..2107
    int month;      // 1..12
    int day;        // 1..31
    int weekday;    // 0 = Sunday
    int hour;       // 0..23
    int minute;     // 0..59
    int second;     // 0..59
    int hundredths; // 0..99
};

// True when QK_NOW set a virtual clock (read once, at the first call).
bool clock_is_virtual();

// Milliseconds since the program started, never going back.
int64_t clock_now_ms();

// The BIOS tick counter: ticks since midnight at 1193180/65536 Hz.
uint32_t clock_ticks();

// The local date and time of day now.
void clock_wall(clock_wall_time* out);

// Waits the given milliseconds after running the before-wait hook (which
// flushes the screen). Real clock: blocks in the kernel, never spins;
// virtual clock: moves the clock.
void clock_sleep_ms(int64_t ms);

// Waits for another process (a station holding a lock or a file): the
// wait is real on either clock, since the other process runs in real time;
// a virtual clock moves by the same amount. Runs the before-wait hook.
void clock_wait_other_ms(int64_t ms);

// Virtual clock only: lets time pass without a wait (headless <Wait MS>).
void clock_advance_ms(int64_t ms);

// Tests only, virtual clock only: back at the QK_NOW moment, as in a
// process just started (a test that forks starts its child there, however
// far the tests before it moved the clock).
void clock_restart_virtual();

// Run before every blocking wait, so that output is flushed first (the
// terminal layer sets it). Null by default.
extern void (*clock_before_wait_hook)();
