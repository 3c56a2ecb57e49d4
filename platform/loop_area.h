// The outer loop's own area of a block file (block_file.h): what the menu
// program leaves there for the loop that started it besides the program,
// command tail and restart command of the block itself, because a process
// that ends cannot hand on its current directory, and because the loop
// must know that a station batch file is the menu's own.
//
// Layout at BLOCK_LOOP_AREA, little-endian, texts as a 16-bit length and
// that many bytes (Linux paths, not cut: a text that does not fit is not
// written):
//   0     1  run kind: LOOP_RUN_NONE, _PROGRAM, _COMMAND or _SHELL
//   1     1  1 when the menu wrote the station batch file in this run
//   2  1026  the directory the menu left (the program runs there)
//   1028 1026 the station batch file, full path
//   2054  81 the program the menu was asked for (length byte, 80 bytes),
//            for the loop's message when it cannot be started
#pragma once

#include <cstdint>
#include <string>

enum : uint8_t {
    LOOP_RUN_NONE = 0,
    LOOP_RUN_PROGRAM = 'P', // a program and its tail split into arguments
    LOOP_RUN_COMMAND = 'D', // the interpreter's "/C" tail is a DOS command
    LOOP_RUN_SHELL = 'S',   // the command interpreter itself
};

constexpr uint32_t LOOP_TEXT_MAX = 1024;
constexpr uint32_t LOOP_NAME_MAX = 80;
constexpr uint32_t LOOP_AREA_SIZE = 2135;

struct loop_note {
    uint8_t run_kind = LOOP_RUN_NONE;
    bool batch_written = false;
    std::string directory;
    std::string batch_file;
    std::string wanted_program;
};

// Reads and writes the note in a block file's mapping (block: its start).
// A text too long for its place is read or written as empty.
loop_note loop_note_read(const uint8_t* block);
void loop_note_write(uint8_t* block, const loop_note& note);
void loop_note_clear(uint8_t* block);
