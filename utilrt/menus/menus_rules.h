// The utility runtime's rules for the main library's menus, choose boxes
// and on-line manual: the taller text mode for a menu file that needs more
// than 25 lines, the end of a bar for a mouse step, the even lists and
// placement of the Choose box, the manual's cross-reference topics cut to
// 40 characters and its device prompt's double-quoted CON message. A
// utility program installs them once, at start-up, for the whole process
// (mnu_init, chs_init and man_init do), with the forms and base rules
// below them. The values are those of utilrt/menus/profile.h.
#pragma once

#include "utilrt/base/profile.h"

namespace ut {

// Installs the profile's rules in the main library's menus modules and,
// below them, in its forms and base modules (the main profile puts the
// library's own back: for tests that run both).
void menus_rules_install(rt_profile profile);
rt_profile menus_rules_in_force();

} // namespace ut
