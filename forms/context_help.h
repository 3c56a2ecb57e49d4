// Context help: the help window of the item in hand, or a notice that none
// was defined, with F1 leading on to the on-line manual; and the key hint
// shown over it while a field is being edited.
#pragma once

#include <cstdint>

struct win_record;

// The on-line manual as the help boxes see it. The manual viewer (a layer
// above the forms) sets the hook and keeps the state word: 0 no manual,
// 1 loaded, 2 opened and not yet loaded, 3 the open failed. The library
// start-up sets the state to 0 and the hook to none.
extern int16_t man_state;
extern void (*man_view_hook)();

// True when the manual can be shown (state 1 or 2).
bool hlp_manual_available();

// Shows the help window (brought to the top; it stays loaded and hidden
// afterwards) or, without one, the notice; one key ends it, and F1 calls
// the manual and then shows the help window again.
void hlp_context_help(win_record* help_window);

// The "Edit Menu" key hint, then hlp_context_help for the same window.
void hlp_edit_menu(win_record* help_window);
