// The utility runtime's menus and choose boxes: their limits and rules, in
// one place. The menu engine and the Choose box are the main library's
// (menus/), driven by these values where the two differ.
#pragma once

#include <cstdint>

namespace ut {

// A file that needs more lines than this switches the screen to its taller
// text mode before its menus are loaded.
constexpr int UT_MNU_SHORT_LINES = 25;

// A mouse step along a bar passes over the bar's trailing 'I' items.
constexpr bool UT_MNU_BAR_END_PASSES_INFO = true;

// An even list keeps as many entries as its 255 characters hold (one
// character and a separator each).
constexpr int UT_CHS_MAX_ENTRIES = 128;
// A trailing "|" of a list is dropped before the entries are padded.
constexpr bool UT_CHS_DROP_TRAILING_BAR = true;
// A box that does not fit right of the field goes this far left of the
// cursor beyond its width.
constexpr int UT_CHS_LEFT_GAP = 2;

} // namespace ut
