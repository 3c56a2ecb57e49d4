// The field loop of the data-entry programs: the fields of one record are
// edited in screen order, each at its place in the file's window, with a
// help line on the bottom screen row. F1 shows the field's help window; Up
// goes back one field (not below the first); a field left with another key
// is checked and, when refused, edited again; F10 accepts the record and Esc
// abandons it at once. After the last field the loop starts again at the
// first. A field the program does not let the operator edit is passed over;
// when no field may be edited at all, "No fields may be edited due to
// Security or Skip conditions" is shown and the loop ends as after Esc.
#pragma once

#include <cstdint>

#include "forms/field_table.h"

struct win_record;

constexpr char DEP_TEXT_HELP_LINE[] = "Esc - Abort, F10 - Accept, F1 - Help";
constexpr char DEP_TEXT_NO_FIELDS[] = "No fields may be edited due to Security or Skip conditions";
constexpr uint8_t DEP_HELP_LINE_ATTR = 0x4F;

// A field of the loop (screen order): its descriptor and its place in the
// window (column, row of the record's first list row).
struct dep_screen_field {
    fld_descriptor* field;
    int column;
    int row;
};

struct dep_field_loop {
    const dep_screen_field* fields = nullptr;
    int count = 0;
    win_record* window = nullptr;  // where the fields are edited
    int row_offset = 0;            // added to each field's row (the record's list row - 1)
    // Run when a field is left (not with Esc or Up): false edits it again.
    bool (*check)(int screen_field) = nullptr;
    // The field's help window for F1; none shows the "no help" notice.
    win_record* (*help)(int screen_field) = nullptr;
    // True ends the field's edit as Esc would.
    bool (*exit_hook)(int screen_field) = nullptr;
    // Whether the operator may edit the field; none: every field.
    bool (*editable)(int screen_field) = nullptr;
    // Shows the field again once it is left.
    void (*show)(int screen_field) = nullptr;
};

// Runs the loop from screen field first (0 = 1). Returns the last key: Esc
// or F10.
uint8_t dep_edit_fields(const dep_field_loop& loop, int first);
