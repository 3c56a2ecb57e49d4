// startzn: the outer loop that runs the suite through the menu program ZN.
// It makes the shared block once, starts ZN with parameter 1 and the block
// argument, and then, by ZN's exit code:
//   98, 99  runs the program and command tail ZN left in the block, from
//           the directory ZN left (a program of the suite with its tail
//           split into arguments; a DOS command through the platform's
//           command interpreter, never re-parsed by a shell of ours), waits
//           for a key after 98 and after a program that could not be
//           started, and starts ZN again with the restart command;
//   0       runs the station batch file when ZN wrote it in this run (the
//           user's own, not writable by others; once, then deleted), which
//           starts ZN again through its STARTZN.BAT line; else stops;
//   other   stops with a message naming the code.
// The block survives unchanged between the runs; SIGTERM and SIGHUP are
// passed to the running program and end the loop with the block removed.
#pragma once

#include <string>
#include <vector>

#include "tools/launcher/launch.h"

// One line of a station batch file, as the loop acts on it.
struct batch_step {
    enum kind_t { skip, drive, change_dir, start_menu, command } kind = skip;
    std::string text;  // the drive letter, directory, ZN's arguments or the command
};
batch_step batch_parse_line(const std::string& line);

// Splits a command text at blanks (empty words dropped).
std::vector<std::string> loop_split(const std::string& text);

// The usage text.
const char* outer_loop_usage();

// Runs the loop with the options (program: ZN; arguments: parameter 1);
// 0 when ZN ended normally, the unexpected exit code, 128 + the signal
// that ended the loop, 127 when ZN cannot be started.
int outer_loop_run(const launch_options& options);
