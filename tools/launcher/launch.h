// qk-launch: the stand-in for the outer batch loop. It makes a shared
// global-variable block for one sample operator, starts one program of the
// suite with its arguments and the "QKGV" argument that hands the block
// over, waits for it and removes the block.
//
// The options are parsed and the program is found here, apart from the
// process work, so that the tests can check them as tables.
#pragma once

#include <string>
#include <vector>

struct launch_options {
    std::string operator_name = "********"; // up to 8 characters
    int level = 0;                           // 0 to 9
    std::string program_name;                // up to 8; empty: from the program's file name
    std::string licensee;                    // up to 40; empty: the block's default
    std::string program;                     // as given on the command line
    std::vector<std::string> arguments;      // handed on after the program
    bool help = false;
};

// Parses argv[1..]; false with a message in *error on a mistake.
bool launch_parse(int argc, const char* const* argv, launch_options* options, std::string* error);

// The usage text.
const char* launch_usage();

// The program name the block gets for a program file: the file's base name
// without extension, upper-cased and cut to 8 characters, as DOS shows a
// program's name.
std::string launch_default_program_name(const std::string& program);

// The Linux file to run: a name with "/" as it stands; a DOS-form path
// ("C:\OPT\ACCT\KINREC", or one with a backslash) through the drive map; a
// bare name along the directories of QKPATH (DOS form) and then the
// absolute entries of PATH, never the current directory unless a list names
// it. False with a message when nothing runnable is found.
bool launch_find_program(const std::string& program, std::string* linux_path, std::string* error);

// Makes the block, runs the program and removes the block; the program's
// exit code (128 + the signal when one ended it), 127 when it could not be
// started, 1 when no block could be made.
int launch_run(const launch_options& options);
