// The run over the chosen files of a set in the program's window: the set
// taken for the run (set_hold.h) with a word to the operator for each
// chosen file that cannot be processed, then a row per file with its name,
// the count of records processed, the bar of the current pass and, after a
// purge, the summary of what was copied, purged and deleted.
#pragma once

#include <string>
#include <vector>

#include "apps/recovery/common/file_choice.h"
#include "apps/recovery/common/recovery_run.h"
#include "apps/recovery/common/set_hold.h"

constexpr char FIX_TEXT_HEADING[] = "Data File    Processed        Status..........................................";
constexpr char FIX_TEXT_ABORT_HINT[] = "Press any key to abort ...";
constexpr char FIX_TEXT_ERROR[] = "ERROR";
constexpr char FIX_TEXT_IN_USE[] = " Is In Use - Recovery Needs The Files To Itself";
constexpr char FIX_TEXT_RECOVERY_RUNNING[] = "Another Recovery Program Is Running On These Files";
constexpr char FIX_TEXT_UNFINISHED[] = "Cannot Finish The Last Replacement Of ";
constexpr char FIX_TEXT_CANNOT_OPEN[] = "Cannot Open ";
constexpr char FIX_TEXT_BAD_SIZE[] = " Is Not A Whole Number Of Records - Left Untouched";
constexpr char FIX_TEXT_BAD_LENGTH[] = " Holds Records Of Another Length - Left Untouched";
constexpr char FIX_TEXT_CANNOT_REPLACE[] = "Cannot Replace ";
constexpr char FIX_TEXT_OLD_KEPT[] = " - The Old Files Are Kept";
constexpr char FIX_TEXT_NOT_PROCESSED[] = "Not Processed - ";
constexpr char FIX_TEXT_NOTES_CUT_TITLE[] = "Notes Cut Short";
constexpr char FIX_TEXT_NOTES_CUT[] = "Broken Notes Kept In Part For: ";

enum class fix_open_result : uint8_t {
    opened,            // at least one chosen file is held
    none_opened,       // no chosen file could be had (each was named)
    recovery_running,  // the directory's recovery lock is taken (or cannot be had)
    in_use,            // a file of the set is open elsewhere
    unfinished,        // an earlier replacement could not be finished
};

enum class fix_set_outcome : uint8_t {
    completed,    // every chosen file that could be had was processed
    open_failed,  // a temporary index could not be made
    create_failed,
    aborted,
    replace_failed,  // an old file could not be replaced (see fix_replace_error); the old files stand
};

// What the run could not process, by data-file name, with the reason
// shown in its row.
struct fix_left_out {
    std::string file;
    std::string reason;
};
extern std::vector<fix_left_out> fix_not_processed;

// A DOS error as the operator reads it: "DOS Error 5".
std::string fix_dos_error_text(uint16_t error);

// Takes the chosen files for the run. Each chosen file that cannot be had
// is named with the reason in an "ERROR" box and taken out of the choice
// (and noted in fix_not_processed); a refusal of the whole run is named
// the same way, and nothing is held then.
fix_open_result fix_open_files(const fix_set& set, fix_choice& choice, const char* directory, fix_set_hold& hold);

// Processes every chosen file the hold has, in file order, writing its row
// in the window (the first file in row 2); the files left out get their
// row with the reason. The hooks the caller installed stay in place for
// the boxes; the run's own progress hooks are set for the time. The hold
// is released at the end.
fix_set_outcome fix_run_set(const fix_set& set, fix_choice& choice, const char* directory, win_record* window,
                            fix_set_hold& hold);
