// The running program as DOS shows it: its command-line arguments and its
// own full file name in DOS form (what DOS 3 and later put after the
// environment, and argument 0 of a C program).
//
// The arguments are the kernel's (proc_args.h), taken at the first call, so no main() has to hand them over; dos_set_arguments replaces them
// (tests, or a main that wants to).
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_error.h"

// Number of arguments including the program name (argc).
int dos_arg_count();
// The i-th argument; i = 0 is the program's own path in DOS form (see
// dos_own_path). Null for an index out of range.
const char* dos_arg(int i);
// Replaces the arguments (argv[0] is ignored: argument 0 stays the own path).
void dos_set_arguments(int argc, const char* const* argv);

// The program's full file name in DOS form, upper-cased as DOS gives it
// ("C:\OPT\ACCT\BIN\KINREC"): the executable's Linux path through the drive
// map. Empty when it lies under no mapped drive or does not fit 79
// characters (it is never cut).
const char* dos_own_path();
// Sets the own path from a Linux file name (tests; the launcher's child
// finds its own).
void dos_set_own_path_from_linux(const char* linux_path);

// The DOS form of a Linux path through the drive map (the drive whose
// directory holds it, the deepest when several do), upper-cased; false when
// no drive holds it or it does not fit dst_size.
bool dos_path_from_linux(const char* linux_path, char* dst, int dst_size);
