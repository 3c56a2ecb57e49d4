// The command interpreter and the running of commands.
//
// DOS programs leave work for the command interpreter named by COMSPEC as a
// program and a command tail: "/C DIR /W" for a DOS command, "/C NIGHTLY.BAT
// Y" for a batch file with its parameters. Here COMSPEC names a POSIX shell
// (/bin/sh when unset), and cmd_arguments turns such a pair into the argument
// vector to start:
//   - a DOS command, which the operator or the menu file gives on purpose,
//     runs as: shell -c "DIR /W";
//   - a batch file runs as: shell NIGHTLY.BAT Y, its parameters as separate
//     arguments that no shell parses again, so that a typed parameter can
//     never become a command;
//   - any other program gets its tail split at blanks, as a C runtime does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The command interpreter: the value of COMSPEC, or "/bin/sh" when it is not
// set or empty.
std::string cmd_interpreter();

// The argument vector for a program and its command tail. dos_command tells
// that the tail is a DOS command (the interpreter's "/C" text is then given
// to the shell whole); otherwise a "/C" tail for the interpreter names a
// batch file and its parameters. False when there is nothing to run (an
// empty program, or a "/C" tail with nothing after it).
bool cmd_arguments(const std::string& program, const std::string& tail, bool dos_command,
                   std::vector<std::string>* argv);

// Starts the arguments as a child process (argv[0] searched along PATH when
// it holds no '/'), waits for it and gives its exit code (128 + the signal
// when a signal ended it). Returns 0, or a DOS error code when the program
// could not be started (2 when it was not found).
uint16_t cmd_run(const std::vector<std::string>& argv, int* exit_code);
