// The utility runtime's Choose box: the main library's (menus/choose_box.h)
// on length-prefixed texts, with the same keys, messages, scrolling and
// module state, and these rules: an even list drops a leading and a
// trailing "|" and keeps as many entries as its 255 characters hold; a
// typed letter is upper-cased through the country case table, accented
// letters too; a box that does not fit right of the field opens two columns
// further left than the main library's (centred when that is column 1 or
// less); F1 shows the "Choose Help" window in this runtime's context-help
// box. The command-parameter codes, the titled box, the list test and the
// sequence-number file are not offered.
#pragma once

#include <cstdint>

#include "menus/choose_box.h"
#include "utilrt/base/counted_string.h"

namespace ut {

// Module state, the main module's own: Esc ends a box only while
// chs_esc_allowed is set; F1 calls chs_help_hook.
using ::chs_esc_allowed;
using ::chs_help_hook;

using ::chs_default_help;
using ::chs_draw;

// The even form of list.
void chs_split_list(pstr* out, const pstr& list);
// Cell n (from 1) of an even list at width; empty past the end.
void chs_column_text(pstr* out, const pstr& even_list, int width, int n);
// The first non-blank character of a cell, or 0.
char chs_first_char(const pstr& cell);
// The letter selection of the open box (key already upper-cased).
bool chs_select_by_letter(uint8_t key);

// The box at the cursor; result receives the chosen cell of the value list
// at the value width, or is emptied after Esc. Returns the cell number, 0
// when the result is empty. out is emptied.
int chs_choose(pstr* out, const pstr& values, const pstr& display, pstr* result);
// Field check routine: the box with the field as result, then "ERROR" in
// out and the field counter one back. Returns 0.
int chs_choose_check(pstr* out, const pstr& values, const pstr& display, pstr* field);

// This runtime's rules for the main library's menus, choose boxes and
// manual, for the whole process (utilrt/menus/menus_rules.h); then only
// clears the Esc-allowed flag and sets the help hook to chs_default_help
// (the "Choose Help" window of this runtime in its context-help box); the
// program's start-up starts the other modules.
void chs_init();

} // namespace ut
