// The console behind screen memory and the keyboard: the terminal (through
// /dev/tty) or, under QK_KEYS, the headless key script. Used by the video,
// keyboard, mouse and speaker models of this folder; programs use those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/screen_paint.h"

// Starts the console once: headless under QK_KEYS, else the terminal, on
// its alternate screen, with extended key reporting and (where the
// terminal has one) the mouse; a terminal smaller than 80x25 is asked to
// grow and waited for (Esc or Ctrl-C ends the program with a message).
// Registers the restoration of the terminal on every way out.
void console_start();

bool console_headless();

// The screen height chosen at start (25..50).
int console_rows();

// Waits up to timeout_ms for input (keys into the BIOS keyboard buffer,
// mouse reports into the mouse model), flushing the screen first. `reading`
// says the program is blocked reading a key: a headless run whose script is
// used up then writes its final dump and ends with exit code 3. Between
// these waits the program counts as busy, and in a terminal its screen is
// painted every 40 ms meanwhile.
void console_wait_input(int timeout_ms, bool reading);

// Takes whatever input is there without waiting.
void console_pump_input();

// Bytes for the terminal that are not screen cells (the bell); nothing in
// headless mode.
void console_send(const std::string& bytes);

// Console text (teletype output) is also noted: what was written since the
// program last took a key is written on the shell's screen after the
// terminal is restored at exit, so that a message a program ends with
// stays visible. Taking a key clears the note.
void console_note(const char* text, size_t length);
void console_note_clear();

// Video side, kept by video.cpp: the cells and the BIOS cursor.
void video_setup(int rows);
const uint8_t* video_cells();
void video_paint_cursor(paint_cursor* out);

// Key side, kept by bios_keyboard.cpp.
struct bios_key;
void bios_keyboard_push(const bios_key& key);
bool bios_keyboard_has_key();

// Monotonic real milliseconds (the ESC delay and the bell's rate limit run
// on real time even under a virtual clock).
int64_t console_real_ms();
