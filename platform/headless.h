// Headless runs: under QK_KEYS=FILE no terminal is touched; keys come from
// the script in FILE (see key_script.h), screens are dumped into QK_SCREEN
// (default: the current directory) as NAME.txt (the rows as UTF-8, trailing
// blanks cut) and NAME.attr (a line per row, two hex digits per cell). When
// the script is used up while the program waits for a key, final.txt and
// final.attr are written and the program ends with exit code 3; so it does
// when the script is used up and an hour of the clock passes without a key
// (a program that polls for keys between delays of its own).
//
// With QK_KEYS_AT=FILE as well, the programs of a run (those the outer
// loop starts in turn) take the keys of the one script one after another:
// each starts at the position FILE holds and records there every key it
// takes, and a virtual clock goes on from the moment the one before ended.
#pragma once

#include <string>

// Exit code of a headless run whose key script ran out.
constexpr int HEADLESS_EXIT_SCRIPT_DONE = 3;

// True when QK_KEYS asks for a headless run.
bool headless_requested();

// Loads the script (called once by the console's start); a script that
// cannot be read or parsed ends the program with a message and exit code 2.
void headless_load();

// Hands keys whose time has come to the keyboard; runs dumps and waits met
// on the way.
void headless_pump();

// Waits as console_wait_input does, on the virtual (or real) clock.
void headless_wait(int timeout_ms, bool reading);

// Writes the screen as DIR/NAME.txt and DIR/NAME.attr.
void headless_dump(const std::string& name);

// The text and attribute forms of a screen (rows x 80 cells).
std::string screen_dump_text(const uint8_t* cells, int rows, int columns);
std::string screen_dump_attr(const uint8_t* cells, int rows, int columns);
