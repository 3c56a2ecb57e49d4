// The utility runtime's rules for the main library's screen and common
// services, installed once per process: the shared block kept
// length-prefixed (form 'P') in the runtime's heap, and windows that are
// not opened when memory is short (win_open then gives 0 and the program
// goes on). The values are those of utilrt/base/profile.h.
#pragma once

#include "utilrt/base/profile.h"

namespace ut {

// Installs the profile's rules in the main library's modules (the main
// profile puts the library's own back: for tests that run both).
void base_rules_install(rt_profile profile);
// The profile whose base rules are in force.
rt_profile base_rules_in_force();

// The free-memory test of a window of width x height: more than
// width x height x 2 + 105 bytes left in the heap.
bool win_room_for(uint8_t width, uint8_t height);

} // namespace ut
