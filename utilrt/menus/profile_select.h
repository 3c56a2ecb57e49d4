// The profile of the whole process. A utility program is always its own
// executable: it chooses the utility profile once, at start-up, before any
// window or file is opened, and every module of the process, the main
// library's included, then reads one set of rules (its base, engine, forms
// and menus modules) and one shared block, search list and country data.
// The start-ups of this runtime choose it for their own layer already
// (start_up_common, eng_init, lib_init, mnu_init, chs_init, man_init);
// rt_select_profile chooses it for every layer at once.
#pragma once

#include "utilrt/base/profile.h"

namespace ut {

// Installs the profile's rules in every layer: the engine's profile, the
// halt's clean-up, the base, forms and menus rules. rt_profile::main puts
// the main library's own back everywhere: for tests only, which switch
// between the two to run both side by side in one process (no window or
// index may be open across a switch).
void rt_select_profile(rt_profile profile);
// The profile last selected (main before any).
rt_profile rt_profile_in_force();

} // namespace ut
