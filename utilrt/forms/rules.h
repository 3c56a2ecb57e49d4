// The utility runtime's rules for the main library's forms: the field
// editor's keys, the help boxes, the attribute-file reader, the boxes'
// window opener (this runtime's win_open, which first asks for free
// memory), the screen saver, the record list, the password dialog, the
// help windows' texts and the character picker. A utility program
// installs them once, at start-up, for the whole process (lib_init does);
// every module then reads the one set of rules, whichever way it is
// called. The values are those of utilrt/forms/profile.h.
#pragma once

#include "base/charset.h"
#include "utilrt/base/profile.h"

namespace ut {

// The extended keys that end an edit: the main library's list without Tab,
// Shift+Tab and Ctrl+Enter (which never end one here). Programs may add keys.
extern char_set fld_exit_keys;

// Installs the profile's rules in the main library's forms modules (the
// main profile puts the library's own back: for tests that run both). The
// base rules (utilrt/base/base_rules.h) are installed with them.
void forms_rules_install(rt_profile profile);
rt_profile forms_rules_in_force();

} // namespace ut
