// The utility runtime's field editor and field display: the main library's
// (forms/field_editor.h) on length-prefixed texts, with a picture of at
// most 20 characters and these key rules: only Enter and Esc always end an
// edit, besides the extended keys of ut::fld_exit_keys (rules.h); Tab and
// Shift+Tab move 6 template places right and left; Ctrl+Enter does
// nothing; the exit key is handed back as pressed.
#pragma once

#include <cstdint>

#include "forms/field_editor.h"
#include "utilrt/base/counted_string.h"
#include "utilrt/forms/rules.h"

namespace ut {

using ::fld_auto_exit_off;
using ::fld_changed;
using ::fld_counter;
using ::fld_default_attr_after;
using ::fld_exit_key;
using ::fld_key_hook;
using ::fld_went_back;

void fld_display(int column, int row, const pstr& value, char type, const pstr& picture, int first_column,
                 int width, uint8_t attribute, win_record* window);
// The buffer keeps one character per template place (at most 255).
int fld_edit(int column, int row, pstr* buffer, char type, const pstr& picture, int width,
             uint8_t attribute_after, win_record* window);

} // namespace ut
