/*
 * Passes the window and attribute unchanged to the main library's routine.
 */
#include "utilrt/forms/border_colour.h"

#include "base/windows.h"

namespace ut {

void win_set_border_colour(win_record* window, uint8_t attribute) { ::win_set_border_colour(window, attribute); }

} // namespace ut
