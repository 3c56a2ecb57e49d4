// The station batch file: a W item's DOS commands, then the lines that
// bring the station back to ZN on the item it was left from. ZN writes it
// in the current directory and ends with exit code 0; the outer loop runs
// it once and deletes it.
//
// Lines, each ended by CR LF: "Echo Off", one line per command, the MODE
// line (when the start-up video mode was 0, 1, 2, 3 or 7 with 25 rows), the
// drive ("C:"), "CD" and the directory without its drive, "STARTZN.BAT "
// with the menu file, " -AE", the menu number, a blank and the item text
// (blanks as A8h) and " -LCD" with the LCD switch, then "cls".
#pragma once

#include <string>
#include <vector>

// "MODE " and BW40, CO40, BW80, CO80 or MONO, or empty.
std::string run_mode_command();

// The lines of the batch file for the commands (already expanded).
std::vector<std::string> run_batch_lines(const std::vector<std::string>& commands);

// W item. The commands (split at ";", leading blanks removed) are all
// expanded first: when the operator abandons any of them nothing is
// written and ZN goes on. A batch file of this name already in the
// directory belongs to another station of the same name: refused with a
// message. Otherwise the file is written and ZN ends with exit code 0.
void run_write_batch_file(const std::string& command_text);

// Deletes the station batch file when it exists.
void run_delete_batch_file();
