// The idle display of the data-entry programs: while a key is awaited the
// clock and the CAPS/NUM/SCROLL indicator are kept up to date at the places
// the menu file gives for them (a column of 0: not shown).
#pragma once

struct mnu_context;
struct win_record;

struct dep_status_place {
    int column = 0;
    int row = 0;
    int option = 0;
    win_record* window = nullptr;  // window the place is relative to; none: the screen
};
extern dep_status_place dep_clock_place;
extern dep_status_place dep_lock_place;

// The clock in the menu file's header, the indicator in its footer.
void dep_place_clock_and_locks(const mnu_context& ctx);
// Writes the clock and the indicator where they changed.
void dep_idle_while_editing();
