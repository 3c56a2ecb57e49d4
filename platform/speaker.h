// The PC speaker: timer channel 2 and port 61h become the terminal bell.
//
// A tone sounds from speaker_on to speaker_off; when it ends it rings the
// terminal bell (at most once in QK_BELL_GAP ms, 250 by default), unless it
// was a click (shorter than 30 ms). Under QK_TONES=FILE every tone is also
// written to FILE as a line "Hz ms" (the file is made anew at start).
#pragma once

#include <cstdint>

constexpr uint32_t SPEAKER_TIMER_HZ = 1193180;

// Programs channel 2 with the divisor (0 counts 65536) and switches the
// speaker on; hz is the frequency the program asked for, for the tone log.
void speaker_on(uint16_t divisor, unsigned hz);
void speaker_off();
bool speaker_sounding();
uint16_t speaker_divisor();

// The console's BEL: one bell, rate-limited, not a logged tone.
void speaker_bell();

// Called by the console's start: opens the tone log.
void speaker_start();
