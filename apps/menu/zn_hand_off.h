// What ZN leaves for the outer loop when it ends: the three command fields
// of the shared block and the loop's note (platform/loop_area.h) in the
// block file.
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

