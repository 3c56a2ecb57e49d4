// Command-parameter codes: the byte A8h and a code letter in an item's
// parameter text, replaced before the program is started.
//
//   A8h '@' (title)            the operator types a value
//   A8h 'C' (values)(display)  a value chosen in the Choose box
//   A8h 'D' (title)(mask)      a file name, typed (F2: file chooser) or chosen
//   A8h 'E' (name)             the value of an environment variable
//   A8h 'K'                    "-K" with the standard keyboard functions
//   A8h 'L'                    "-LCD" with monochrome attributes on colour
//   A8h + any other letter     nothing
//
// Arguments follow the letter in parentheses; they may hold parentheses of
// their own (counted) and codes of their own, which are expanded first.
//
// A value once inserted is never scanned again: the scan goes on after it,
// so text typed by the operator, chosen values, file names and environment
// values that happen to hold A8h stay as they are. Each value is cut to
// RUN_VALUE_MAX characters and the whole text to RUN_COMMAND_MAX. A8h as
// the text's last character has no letter and stays a plain character.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char RUN_CODE_INTRODUCER = '\xA8';
constexpr size_t RUN_COMMAND_MAX = 255;      // the whole expanded text
constexpr size_t RUN_VALUE_MAX = 80;         // one inserted value
constexpr size_t RUN_PROMPT_TITLE_MAX = 67;  // title of a value prompt
constexpr size_t RUN_FILE_MASK_MAX = 80;     // the remembered 'D' mask
constexpr size_t RUN_PROMPT_PLACES = 80;     // the value prompt's field ("80X")

// Where the codes get their values. run_macro_hooks starts with the
// library's own dialogs; tests and other front ends replace entries.
// Every text is NUL-ended; out buffers are out_size bytes. A routine that
// returns 0 was left with Esc (or chose nothing) and fails its code.
struct run_macro_services {
    // '@': the one-value prompt titled with title, picture "80X".
    int (*prompt_value)(char* out, size_t out_size, const char* title);
    // 'C': the Choose box over the value list (display list may be empty).
    int (*choose)(char* out, size_t out_size, const char* values, const char* display);
    // 'D' with a title: the prompt whose F2 opens the file chooser on the
    // remembered mask (run_pick_file_hook).
    int (*prompt_file)(char* out, size_t out_size, const char* title);
    // 'D' without a title: the file chooser on the mask at once.
    int (*choose_file)(char* out, size_t out_size, const char* mask);
    // 'E': the variable's value, or null when it is not set.
    const char* (*environment)(const char* name);
    // 'K', 'L': the two switches in force.
    int (*standard_keyboard)();
    int (*lcd_attributes)();
};

extern run_macro_services run_macro_hooks;

// The remembered file mask of the 'D' code (at most RUN_FILE_MASK_MAX).
extern char run_file_mask[RUN_FILE_MASK_MAX + 1];

// How inserted values stand in the text. A DOS command (an item of type
// 'D') is run by the command interpreter, which would read a typed "x; rm
// f" as two commands: there each value goes in as one quoted word
// (dos_command_word), so no typed, chosen or other value changes what runs.
// Codes inside a code's own arguments (prompt titles, lists) always expand
// as they are.
enum run_value_form : uint8_t {
    RUN_VALUES_AS_THEY_ARE,  // parameters of a program: its own arguments
    RUN_VALUES_AS_WORDS,     // a DOS command: each value one quoted word
};

// Expands every code of text (NUL-ended, in a buffer of text_size bytes) in
// place. Returns 1, or 0 when the operator abandoned a prompt, a list or a
// file choice: the caller then runs nothing.
int run_expand_macros(char* text, size_t text_size, run_value_form form = RUN_VALUES_AS_THEY_ARE);

// Takes the parenthesised argument that follows the code letter of the code
// at position p (the A8h byte) out of text: out receives what stood between
// the parentheses (cut to out_size - 1), and the parenthesised part is
// removed. No "(" after the letter: out is empty and text unchanged.
void run_macro_argument(char* out, size_t out_size, char* text, size_t p);

// Check routine of the 'D' prompt: F2 as the field's exit key opens the file
// chooser on the remembered mask ("*.*" when empty), puts the choice into
// value (a field of RUN_PROMPT_PLACES characters and the NUL) and sets the
// exit key to a blank so editing goes on. Always 1.
int run_pick_file_hook(char* value);
