// The utility programs' character picker (Alt+F1 in a field): the main
// library's table, keys and result (forms/char_picker.h), in a window of the
// given colour.
#pragma once

#include <cstdint>

namespace ut {

// colour: the window's fill and border and the cells put back after the
// highlight; 0 means 31. Returns as ::fld_pick_character.
int fld_pick_character(uint8_t* key, uint16_t colour, uint8_t help_colour);

} // namespace ut
