// The utility runtime's on-line manual: the main library's viewer, views,
// cross-reference picker and print dialog (menus/manual_viewer.h,
// menus/manual_views.h, menus/manual_print.h) on the same .MAN files,
// under this runtime's rules (utilrt/menus/menus_rules.h): the
// cross-reference picker offers each topic cut to 40 characters; the index
// view's search text keeps 40 characters and drops further ones; the
// device prompt refuses CON with "Invalid File Name!! -- (NB: The "CON"
// device is not permitted)"; lines are printed through the output-device
// writer, whose Abort stops printing; F1 shows this runtime's "Manual
// Commands" window in its context-help box, where Shift+F1 shows the free
// memory. The range prompts and the page headings are the library's.
//
// A utility program opens "QKMANUAL.MAN", and "UTILITY.MAN" when that
// cannot be opened:
//   ut::man_init();
//   ut::man_open("QKMANUAL.MAN");
//   if (ut::man_state == MAN_FAILED) ut::man_open("UTILITY.MAN");
#pragma once

#include "menus/manual_viewer.h"
#include "utilrt/base/counted_string.h"

namespace ut {

using ::man_available;
using ::man_exit;
using ::man_state;
using ::man_view;
using ::man_viewer;

// This runtime's rules for the main library's menus, choose boxes and
// manual (with the forms and base rules below them), for the whole
// process; then the library's start-up of the viewer: the viewer as the
// context help's on-line manual hook, man_exit at the program's end.
void man_init();
// The manual of that name: looked for along the search list, else taken
// by its name as given; opened read-only, shared (state 2), or state 3.
void man_open(const pstr& name);

} // namespace ut
