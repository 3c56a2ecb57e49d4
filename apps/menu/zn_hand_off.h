// What ZN leaves for the outer loop when it ends: the three command fields
// of the shared block and the loop's note (platform/loop_area.h) in the
// block file, and the search for a program to run.
#pragma once

#include <cstdint>
#include <string>

// Writes the program to run (up to 79 characters), the command tail (up to
// 128) and the restart command (up to 255) into the block as
// length-prefixed texts, and the note: the run kind, the program asked
// for and the current directory, which is where the program is to run.
void zn_hand_over(const std::string& program, const std::string& tail, const std::string& restart, uint8_t kind,
                  const std::string& wanted);

// Notes that this run wrote the station batch file (DOS path), so that
// the loop runs it after exit code 0.
void zn_note_batch_file(const std::string& dos_path);

// Clears the note, so that an earlier run's never counts for this one.
void zn_clear_note();

// A program of the suite by name along the list (";"-separated DOS
// directories), never in the current directory unless the list names it;
// its full DOS path or an empty text. Stands in for the utility runtime's
// file search, which looks in the current directory first.
std::string zn_find_program(const std::string& name, const std::string& list);
