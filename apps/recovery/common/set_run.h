// The run over the chosen files of a set in the program's window: a row
// per file with its name, the count of records processed, the bar of the
// current pass and, after a purge, the summary of what was copied, purged
// and deleted.
#pragma once

#include "apps/recovery/common/file_choice.h"
#include "apps/recovery/common/recovery_run.h"

constexpr char FIX_TEXT_HEADING[] = "Data File    Processed        Status..........................................";
constexpr char FIX_TEXT_ABORT_HINT[] = "Press any key to abort ...";

enum class fix_set_outcome : uint8_t {
    completed,    // every chosen file was processed
    open_failed,  // no chosen data file opened, or a temporary index could not be made
    create_failed,
    aborted,
    replace_failed,  // an old file could not be replaced (see fix_replace_error)
};

// Takes out of the choice the files whose data file does not open; false
// when none is left.
bool fix_open_files(const fix_set& set, fix_choice& choice, const char* directory);

// Processes every chosen file in file order, writing its row in the window
// (the first file in row 2). The hooks the caller installed stay in place
// for the boxes; the run's own progress hooks are set for the time.
fix_set_outcome fix_run_set(const fix_set& set, fix_choice& choice, const char* directory, win_record* window);
