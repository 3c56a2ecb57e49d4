// Recolouring a window's border, for the utility programs: the main
// library's routine (base/windows.h), which the utility windows share.
#pragma once

#include <cstdint>

struct win_record;

namespace ut {

void win_set_border_colour(win_record* window, uint8_t attribute);

} // namespace ut
