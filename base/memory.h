// Checked memory: allocation that stops the program with the fatal box
// when memory runs out, release that stops it when handed a null pointer,
// and a probe for the largest block that can be had. The program's memory
// and its optional budget (QK_MEMORY) are the platform's (dos_memory.h).
#pragma once

#include <cstdint>

constexpr char MEM_NO_MEMORY_TEXT[] = "NOT ENOUGH MEMORY";
constexpr char MEM_BAD_POINTER_TEXT[] = "Invalid pointer operation";
constexpr char MEM_PRESS_KEY_TEXT[] = "Press Any Key to Continue";
// Exit code of a program ended by the fatal box: a failure, never 0.
constexpr int MEM_EXIT_FATAL = 1;

// Once-only start-up: starts the keyboard, whose key-read hook the box uses.
void mem_init();
// A new block of size bytes; the fatal box "NOT ENOUGH MEMORY" when there
// is none.
void* mem_alloc(uint16_t size);
// Releases a block of mem_alloc; the fatal box "Invalid pointer operation"
// for a null pointer.
void mem_free(void* block);
// size when a trial block of that many bytes can be had, else the largest
// size found by halving probes (0 when none); every trial block is freed.
uint16_t mem_largest_block(uint16_t size);
// The clean-up of a program that keeps files open (its fatal hook, the
// write-back of cached pages): run before any halt of the library, so that
// no way out loses data. A halt met while it runs calls it again, so it
// must take each of its steps once (a step taken out before it runs) and
// go on with what is left. None by default.
extern void (*mem_halt_hook)();
// Runs mem_halt_hook.
void mem_halt_prepare();
// mem_halt_prepare, then ends the program with the code (exit handlers run).
[[noreturn]] void mem_halt(int code);
// Clears the screen, shows message, a blank and "Press Any Key to Continue"
// in a box on rows 10 to 12, waits for a key, clears the screen and ends the
// program with MEM_EXIT_FATAL (exit handlers run). Never returns.
[[noreturn]] void mem_fatal_box(const char* message);
// The same box with the whole text given (at most 76 characters shown); the
// key is read with read_key, or through the key-read hook when it is null.
[[noreturn]] void mem_fatal_box_text(const char* text, uint8_t (*read_key)());
