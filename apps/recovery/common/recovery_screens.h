// The recovery run's boxes on the screen: a duplicate key shown (and, with
// purge, resolved by the operator), a second refusal after the new record
// was kept, and the offer to abort when a key is pressed during a pass.
#pragma once

#include "apps/recovery/common/recovery_run.h"

constexpr char FIX_TEXT_DUPLICATE[] = "Duplicate key found for index number -";
constexpr char FIX_TEXT_ANY_KEY[] = "Press Any Key to Continue";
constexpr char FIX_TEXT_CONTINUE_OR_ABORT[] = "Press F10 to Continue or ESC to Abort";
constexpr char FIX_TEXT_ONLY_COMPLETED[] =
    "# WARNING #   Only COMPLETED files have been fixed !!!   # WARNING #";
constexpr int FIX_KEY_SHOWN = 35;  // characters of a key shown in a box

void fix_duplicate_box(fix_file_run& run, int index, const char* key);
void fix_refused_again_box(fix_file_run& run, int index, const char* key);
// When a key waits: the abort box; true when the operator chose Esc.
bool fix_abort_box(fix_file_run& run, int32_t record, int32_t records);

// Puts the boxes above and the duplicate dialog into the run's hooks.
void fix_install_screens();
