// The utility runtime's limits and texts, in one place. The utility
// programs (menu, operator passwords, display attributes) run on the main
// library's modules driven by these values where the two differ only in a
// limit, a text or an encoding.
#pragma once

#include <cstdint>

namespace ut {

// The two profiles a process can run: the main library's rules, or this
// runtime's. A utility program chooses the utility profile once, at
// start-up; tests may switch between the two to run them side by side.
enum class rt_profile { main, utility };

// Texts are length-prefixed: a length byte, then at most this many
// characters.
constexpr int UT_STR_MAX = 255;

// Window titles hold at most this many characters.
constexpr int UT_TITLE_MAX = 40;
// win_open asks for this much free memory beyond the cell buffer.
constexpr int UT_WINDOW_SLACK = 105;

// Paths handed to the directory test are at most this long.
constexpr int UT_PATH_MAX = 79;
// Dates read by dt_day_number are at most this long.
constexpr int UT_DATE_TEXT_MAX = 10;
// dt_long_date pads to this width.
constexpr int UT_LONG_DATE_WIDTH = 30;
// The licensee text of a block this program makes is cut to this length.
constexpr int UT_LICENSEE_MAX = 40;

// The string-form flag a utility program leaves in the shared block.
constexpr char UT_FORM_COUNTED = 'P';
constexpr char UT_FORM_NUL = 'C';

// The one text of the out-of-memory box.
constexpr char UT_NO_MEMORY_TEXT[] = "NOT ENOUGH MEMORY Press Any Key to Continue";

// The directory test's search patterns.
constexpr char UT_ALL_FILES[] = "*.*";
constexpr char UT_ALL_FILES_BELOW[] = "\\*.*";

// The command-line switch that turns the DOS idle calls off.
constexpr char UT_NOIDLE_SWITCH[] = "NOIDLE";

} // namespace ut
