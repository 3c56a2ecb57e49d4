// Work that leaves the program for DOS: composing the program and command
// tail of a menu item, and the texts of DOS error numbers.
//
// run_build_dos_command only composes the two texts; running them is the
// caller's business (platform/command_interpreter.h turns them into the
// process to start). Batch files and DOS commands go through the command
// interpreter with "/C ".
#pragma once

#include <cstdint>
#include <string>

// Prompt titles and limits of the builder.
extern const char DOS_TITLE_COMMAND[];     // "Enter DOS Command"
extern const char DOS_TITLE_PARAMETERS[];  // "Enter Command Line Parameters"
constexpr int DOS_COMMAND_INPUT_PLACES = 78;  // the prompt's picture: 78 characters of any kind

// Asks for a text with a title, starting from the given value, and returns
// the answer (Esc gives back what the prompt returns for it).
using dos_ask_fn = std::string (*)(const char* title, const std::string& initial);

// Composes the tail (and may replace the program) of an item of the given
// type letter from its program and parameter text:
//   'D' (DOS command): program and parameters form the command, asked for
//       when both are empty; a blank answer leaves nothing to run (program
//       empty); otherwise the interpreter runs "/C " + the command;
//   'C' (asks for parameters): the parameters are asked for, with the
//       parameter text as the initial value;
//   any type: a program whose name holds ".BAT" runs through the interpreter
//       as "/C " + program + " " + parameters.
// The interpreter is the given text (the program becomes it).
std::string dos_compose_command(char type, std::string* program, const std::string& parameters,
                                dos_ask_fn ask, const std::string& interpreter);

// A value put into a DOS command ('D' item) as one word of it, quoted for
// the command interpreter (a POSIX shell, platform/command_interpreter.h),
// so that whatever it holds it stays one argument and changes nothing of
// what runs: 'a b; c' becomes "'a b; c'", a quote inside as '\''. Words of
// plain characters (letters, digits, "-_./:=,+@%") stay as they are; an
// empty value stays empty.
std::string dos_command_word(const std::string& value);

// The builder as the programs call it: asks through the value prompt and
// takes the command interpreter of the platform (COMSPEC).
void run_build_dos_command(std::string* tail, char type, std::string* program,
                           const std::string& parameters);

// The text of a DOS error number ("PATH NOT FOUND"; "ERROR UNRECOGNIZED ??"
// for a number the table does not hold).
const char* dos_error_text(int code);

// "DOS Error No." + the number right-aligned in two columns + " - " + text.
std::string dos_error_message(int code);

// Shows the message of a DOS error in an alert box and waits for a key;
// nothing for code 0. The second argument is not used.
void dos_report_error(int16_t code, const void* unused);
