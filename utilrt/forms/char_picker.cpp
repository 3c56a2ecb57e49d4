/*
 * Runs the main library's picker in the given colour, with 0 replaced by PICK_ATTRIBUTE and only
 * the low byte kept.
 */
#include "utilrt/forms/char_picker.h"

#include "forms/char_picker.h"
#include "utilrt/forms/rules.h"

namespace ut {

int fld_pick_character(uint8_t* key, uint16_t colour, uint8_t help_colour) {
    const auto window_colour = static_cast<uint8_t>(colour == 0 ? PICK_ATTRIBUTE : colour);
    return pick_character_coloured(key, window_colour, help_colour);
}

} // namespace ut
