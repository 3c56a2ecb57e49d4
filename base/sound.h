// Delays and speaker tones.
#pragma once

#include <cstdint>

// Waits about that many milliseconds. The wait blocks in the kernel (or
// moves the virtual clock) instead of the calibrated busy loop a PC needs,
// so a waiting program costs no processor time; 0 returns at once.
void snd_delay(uint16_t ms);

// The timer divisor for a frequency: 1193180 / Hz, and 0 (the timer counts
// 65536, the lowest tone) for 18 Hz and below.
uint16_t snd_divisor(uint16_t hz);

// Starts a continuous tone; it sounds until snd_tone_off.
void snd_tone(uint16_t hz);
void snd_tone_off();

// A tone of the frequency for the duration (seconds; the milliseconds are
// the integer part of seconds x 1000).
void snd_tone_for(uint16_t hz, double seconds);

// The standard sounds: 0 and 1 the error beep (897 Hz, 0.5 s), 2 a short
// low tone (200 Hz, 0.05 s), 3 a tick (3500 Hz, 0.025 s), 4 a low click
// (30 Hz, 0.025 s); a kind above 4 plays nothing.
void snd_beep(uint16_t kind);
