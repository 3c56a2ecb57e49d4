// The field editor and the field display.
//
// fld_edit edits one field in place: the value is shown through its
// picture, the cursor moves over the template places only, each typed
// character is taken or refused by the template character under the cursor,
// and the edit ends on one of the exit keys, which the caller then reads
// from fld_exit_key to move on, save, abort or ask for help.
//
// A form loop over a field table:
//     fld_counter = 1;
//     while (fld_counter >= 1 && fld_counter <= table.field_count) {
//         fld_descriptor& f = table.fields[fld_counter - 1];
//         fld_edit(column_of(f), row_of(f), f.value, f.type, f.picture, 0, 0, window);
//         if (fld_exit_key == KEY_ESC || fld_exit_key == KEY_F10) break;  // abort / save
//         if (fld_exit_key == KEY_F1) hlp_edit_menu(help_of(f));          // same field again
//     }
// Enter, Tab, Down and a filled one-place field step the counter on; Up and
// Shift+Tab step it back (never below 1); other exit keys leave it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/charset.h"
#include "base/strings.h"

struct win_record;

// The exit-key set fld_exit_keys (base/strings.h): extended keys that end
// an edit. This module seeds it with the function keys, Up, Down, PgUp,
// PgDn and Ctrl+PgUp/PgDn/Home/End; the string module's start-up adds
// Ctrl+Enter, Tab and Shift+Tab; programs may add keys of their own.

// Adds the function keys, Up, Down, PgUp, PgDn and Ctrl+PgUp/PgDn/Home/End
// to a set (those fld_exit_keys is seeded with).
void fld_add_standard_exit_keys(char_set* set);

// What the last edit ended with.
extern uint8_t fld_exit_key;       // after translation: Tab as Down, Shift+Tab as Up, Ctrl+Enter as F10
extern bool fld_went_back;         // the exit key was Up
extern bool fld_changed;           // the buffer differs from what it was at entry
// The form loop's step counter: +1 after the exit keys 0, Enter and Down
// (and Tab), -1 (not below 1) after Up.
extern int16_t fld_counter;

// Settings (set by the library start-up).
extern bool fld_auto_exit_off;         // clear: a one-place field ends when a character is taken
extern uint8_t fld_default_attr_after; // AV as read from the display-attribute file
// Called before every key read with the cursor's screen column and row and
// the window; none by default.
extern void (*fld_key_hook)(int column, int row, win_record* window);
// The character picker of Alt+F1: 1 with *key set to the chosen character,
// 0 when nothing was picked. None: Alt+F1 does nothing.
extern int (*fld_character_picker)(uint8_t* key, uint16_t unused, uint8_t help_colour);

// How the editor treats the keys that end an edit. The suite's programs
// run with fld_standard_keys; a runtime with other rules installs its own
// (fld_key_rules_in_use) once, for the whole process.
struct fld_key_rules {
    const char_set* exit_keys;  // extended keys that end an edit
    // Set: Tab, Shift+Tab and Ctrl+Enter end the edit, handed back as Down,
    // Up and F10. Clear: only Enter and Esc end it besides exit_keys; Tab
    // and Shift+Tab move tab_step template places right and left, and
    // Ctrl+Enter does nothing.
    bool tab_ends_edit;
    int tab_step;
};
extern const fld_key_rules fld_standard_keys;  // fld_exit_keys, Tab ends the edit
extern const fld_key_rules* fld_key_rules_in_use;

// The characters a field of the picture holds: one per template place, or
// for a number ("N") the picture's whole width. A value is read no further
// than that and the place of its NUL, so a field whose NUL is missing (a
// damaged record) is never read past its end.
size_t fld_width(char type, const char* picture);

// Shows a field once, without editing: blind pictures as blanks, plain
// pictures as the value itself, others through fld_format. Attribute 0 is
// AV, 255 colour 0. Column and row are the window's (or the screen's).
void fld_display(int column, int row, const char* value, char type, const char* picture,
                 int first_column, int width, uint8_t attribute, win_record* window);

// Edits the buffer in place at column, row of the window (or the screen).
// width is the number of columns shown (0: the whole field, no scrolling).
// The buffer must hold one character per template place and the NUL.
// Returns 1 when the buffer was changed.
int fld_edit(int column, int row, char* buffer, char type, const char* picture, int width,
             uint8_t attribute_after, win_record* window);
