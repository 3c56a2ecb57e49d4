// The utility runtime's pictures and field texts: the main library's
// picture language (forms/pictures.h) on length-prefixed texts. A picture
// given to fld_format keeps its first 20 characters.
#pragma once

#include <cstdint>

#include "forms/pictures.h"
#include "utilrt/base/counted_string.h"

namespace ut {

using ::pic_blank_empty;
using ::pic_chars;
using ::pic_last_mismatch;
using ::pic_number_set;
using ::pic_skip_check;
using ::pic_template_set;

// The picture as this runtime takes it: at most 20 characters.
pstr pic_limit(const pstr& picture);

pstr pic_expand(const pstr& picture);
int pic_length(const pstr& picture);
int pic_decimals(const pstr& picture);
uint8_t pic_input_positions(const pstr& picture, char type);
int pic_check_mismatch(const pstr& value, const pstr& picture, char type);
bool pic_is_plain(char type, const pstr& picture);
pstr fld_format(const pstr& value, char type, int first_column, int count, const pstr& picture);

// The mismatch notice: each line on screen line 1 (cleared with
// vid_clear_line) for three seconds or until a key, then the line cleared.
void pic_show_mismatch(const char* first, const char* second);

} // namespace ut
