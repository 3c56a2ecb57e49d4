// The utility runtime's menus, choose boxes and manual: their limits, rules
// and texts, in one place. The menu engine, the Choose box and the manual
// viewer are the main library's (menus/), driven by these values where the
// two differ.
#pragma once

#include <cstddef>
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

// The manual's cross-reference picker offers each topic cut to this many
// characters (before its letter and " - " are put in front).
constexpr size_t UT_MAN_XREF_TOPIC_MAX = 40;
// The print dialog's device prompt refuses CON with this text.
constexpr char UT_MAN_CON_REFUSED[] = "Invalid File Name!! -- (NB: The \"CON\" device is not permitted)";

} // namespace ut
