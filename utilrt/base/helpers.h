// The utility runtime's small helpers: the default dialog callbacks, beeps
// and waits, padding and number texts on length-prefixed texts, and the
// directory and file tests. Each is the main library's helper of the same
// name (base/strings.h, base/numbers.h, base/sound.h, base/paths.h) except
// where stated.
#pragma once

#include <cstdint>

#include "utilrt/base/counted_string.h"

namespace ut {

int str_accept_any(const pstr& text);   // always 1
void str_no_help();                     // nothing
int str_check_yes_no(const pstr& text); // 1 when it starts with 'Y' or 'N'

void vid_clear_line(uint8_t row);
// A tone for the duration; the milliseconds are the integer part of
// seconds x 1000.
void snd_tone_for(uint16_t hz, double seconds);
// The standard sounds of kinds 0 to 4; kinds 5 to 255 play nothing.
void snd_beep(uint8_t kind);
// Counts 100-ms waits until a key waits or the count is no longer below
// seconds x 10; returns the key (through the key-read hook) or 0.
uint8_t kbd_wait_seconds(double seconds);

int32_t num_max_long(int32_t a, int32_t b);
int32_t num_min_long(int32_t a, int32_t b);

// count copies of c; 0 or less gives an empty text.
pstr str_fill(int count, char c);
pstr str_remove_blanks(const pstr& text);
pstr str_trim_right(const pstr& text);
pstr str_trim_left(const pstr& text);
// Pads to width (left-justified with the flag set); never cuts.
pstr str_pad(const pstr& text, int width, int left_justify);
// Centres in width; of an odd number of blanks the extra one goes to the
// right. A text as wide as the width or wider comes back unchanged.
pstr str_centre(const pstr& text, int width);
int str_is_blank(const pstr& text);

// The value right-justified in width, never cut.
pstr str_format_long(int32_t value, int width);
// The value with that many decimals right-justified in width, never cut;
// the first "." becomes the country decimal character.
pstr str_format_real(double value, int width, int decimals);
// Blanks removed, the first country decimal character taken as "."; a text
// that is empty or not wholly a number gives 0.
double str_to_real(const pstr& text);
// Blanks removed, read as a 16-bit integer; a text that is empty, not
// wholly a number or out of range gives 0.
int16_t str_to_int(const pstr& text);

// 1 when the path (at most 79 characters) is a directory: a search for
// "\*.*" below it (or "*.*" when it ends in a backslash) finds an entry or
// reports no more files, so an empty directory counts.
int path_is_directory(const pstr& path);
// Blanks removed; 1 when a file search for the name (no search list) finds
// it, read-only or not; 0 for an empty name.
int path_accessible(const pstr& name);
// The file a name stands for, for menu files, manuals and programs alike:
// a name with a drive or a directory part as it is given; a bare name
// behind each entry of the list in order (a backslash put between unless
// the entry ends in ":" or "\"), never in the current directory unless
// an entry names it, empty entries passed over. The first such name that
// is neither a directory nor a volume label, in that form, or an empty
// text.
pstr path_find_file(const pstr& name, const pstr& list);

} // namespace ut
