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

// What differs between runtimes in the help boxes. The suite's programs
// use hlp_standard_rules; another runtime installs its own
// (hlp_rules_in_use) once, for the whole process.
struct hlp_rules {
    const char* no_help_text;  // the notice's text; its window is 2 wider, centred in 80
    // A key read in a help window that is not F1: true when it was handled
    // and another key is to be read; none: every such key ends the help.
    bool (*extra_key)(uint8_t key, bool extended, win_record* window);
};
extern const hlp_rules hlp_standard_rules;
extern const hlp_rules* hlp_rules_in_use;

// True when the manual can be shown (state 1 or 2).
bool hlp_manual_available();

// Shows the help window (brought to the top; it stays loaded and hidden
// afterwards) or, without one, the notice; one key ends it, and F1 calls
// the manual and then shows the help window again.
void hlp_context_help(win_record* help_window);

// The "Edit Menu" key hint, then hlp_context_help for the same window.
void hlp_edit_menu(win_record* help_window);
