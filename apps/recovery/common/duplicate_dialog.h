// The operator's side of a duplicate key met during a purge: the new and
// the existing record shown one above the other, panned field by field,
// and the choice of which of them survive.
#pragma once

#include <cstdint>

#include "apps/recovery/common/recovery_run.h"

constexpr int FIX_PAIR_WIDTH = 75;
constexpr char FIX_TEXT_PAIR_KEYS[] =
    "\021\304\331 = Select   Esc = Neither   F10 = Both   \030\031 Swap Choice   \032\033 Pan Fields";
constexpr char FIX_TEXT_KEY_VALUE[] = "Key Value -";

// The record line of the report file's record in the buffer: its stored
// field values from field first_field (1-based) on, memo fields left out,
// each followed by " \263 ", cut and blank-padded to FIX_PAIR_WIDTH.
void fix_pair_line(char* out, int report_file, int first_field);

// The dialog as the run's ask hook: a window at column 2, row 20 with the
// key, the new record (row 2) and the existing record (row 3); returns a
// FIX_CHOICE_*. The record buffer holds the existing record afterwards.
int fix_ask_duplicate(fix_file_run& run, int index, const char* key, int32_t existing);
