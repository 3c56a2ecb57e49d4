// The utility runtime's forms start-up and its data-path argument.
#pragma once

#include "forms/startup.h"

namespace ut {

using ::cfg_data_path;

// Once per run: this runtime's rules for the main library's forms and base
// modules, for the whole process (utilrt/forms/rules.h); then the library
// defaults only (the program's start-up has
// started the lower units already, and the screen is left as it is): print
// status 0, no manual and no manual hook, the blank-empty and
// skip-picture-check flags set, the mismatch flag clear, the saver's delay
// of 150 seconds with its drawing and idle routines (under this runtime's
// saver rules) and the keyboard activity flag, no field-editor key hook,
// this runtime's character picker on Alt+F1; QKATTR.SET from the current
// directory; AV as the attribute after editing; auto-exit on; the data path
// at the current directory; the template set from its constant and the
// number set with the country's decimal separator; the
// character picker's last place at column 8, row 1.
void lib_init();

// The first argument (none counts as "-"), upper-cased: a switch, or an
// argument that holds the shared-block marker "QKGV", leaves the data path
// and gives true. Otherwise the data path becomes its canonical form (the
// argument taken as at most 79 characters) and the result says whether
// that is an existing directory.
bool cfg_check_path_argument();

// Tests: lib_init may run again.
void lib_reset_for_tests();

} // namespace ut
