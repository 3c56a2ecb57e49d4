// The choice of files and of the purge in the start window of a recovery
// program: one cell per file the set offers, toggled with 'S', the purge
// answer set with 'Y' or 'N', F10 to go on and Esc to leave.
#pragma once

#include <cstdint>

#include "apps/recovery/common/recovery_run.h"

struct win_record;

struct fix_choice {
    uint8_t selected[FIX_FILE_COUNT + 1] = {};  // starts as the set's selectable flags
    char purge = 'Y';
    int cell = 0;  // the current cell, counting selectable files from 0
};

constexpr uint8_t FIX_CELL_SELECTED = 112;
constexpr uint8_t FIX_CELL_PLAIN = 31;
constexpr uint8_t FIX_CURSOR_ATTR = 159;

// F1 in the grid: the recovery manual, when the program found it (null: F1
// does nothing).
extern void (*fix_grid_help)();

// The selectable files of the set in file order; returns their count.
int fix_cells(const fix_set& set, int files[FIX_FILE_COUNT]);

void fix_draw_grid(const fix_set& set, const fix_choice& choice, win_record* window);
void fix_draw_cursor(int cell, win_record* window);
void fix_erase_cursor(int cell, win_record* window);
// The key loop: returns the last key, Esc or F10.
uint8_t fix_choose_keys(const fix_set& set, fix_choice& choice, win_record* window);
// Starts the choice from the set and runs it in the window.
uint8_t fix_choose_files(const fix_set& set, fix_choice& choice, win_record* window);
