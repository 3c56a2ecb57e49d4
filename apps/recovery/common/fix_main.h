// The frame of a file-recovery program: start-up and its refusals, the
// start window with the choice of files and purge, the opening of the set,
// the run with a row per file, and the end.
#pragma once

#include "apps/recovery/common/recovery_run.h"

constexpr char FIX_TEXT_NOT_FROM_MENU[] = "*** You Must enter the system via a menu - Program Aborted ***";
constexpr char FIX_TEXT_INVALID_PATH[] = "*** You have supplied an invalid path - Program Aborted ***";
constexpr char FIX_TEXT_INITIALIZING[] = "*** Initializing, Please Wait ... ***";
constexpr char FIX_TEXT_OPEN_FAILED_TITLE[] = "* ERROR - Cannot Open or Create All Files Needed By The System *";
constexpr char FIX_TEXT_OPEN_FAILED[] = "* Check if Any Files Are Missing and That The Disk Is not Full *";
constexpr char FIX_TEXT_DENIED[] = "You may have been DENIED ACCESS because someone else has the files open";
constexpr char FIX_TEXT_CLOSING[] = "*** Closing Files - Please Wait ***";
constexpr char FIX_TEXT_TITLE[] = "Fix Module for ";
constexpr char FIX_TEXT_COMPLETED[] = "Process Completed - Press Any Key to Continue";
constexpr char FIX_TEXT_COMPLETED_EXCEPT[] = "Process Completed - Not Processed: ";
constexpr char FIX_TEXT_PRESS_ANY_KEY[] = " - Press Any Key to Continue";
constexpr char FIX_MANUAL_FILE[] = "RECOVERY.MAN";

// Exit codes: every chosen file repaired, or the operator left (0); the
// run refused or a chosen file not processed (1).
constexpr int FIX_EXIT_DONE = 0;
constexpr int FIX_EXIT_NOT_DONE = 1;

// The program: runs the recovery of the set and returns its exit code.
int fix_main(const fix_set& set);
