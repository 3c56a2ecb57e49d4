// A recovery run has the file set to itself: before any temporary file is
// made it takes the directory's recovery lock (so a second recovery
// program, which would use the same temporary names, is refused), finishes
// a replacement an earlier run left cut short, clears that run's leftover
// temporary files, and opens every chosen data file and every old index
// file so that no other open can succeed until the run ends. A station
// starting meanwhile gets its open-failure message; a station that already
// has a file open makes the run refuse.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "apps/filesets/set_replacement.h"
#include "apps/recovery/common/recovery_run.h"
#include "engine/data_file.h"

constexpr const char* FIX_LOCK_NAME = FS_RUN_LOCK_NAME;
constexpr char FIX_KEEP_TEMPLATE[] = "QKOLD._-_";

// Why a chosen file is left out of the run.
enum class fix_file_problem : uint8_t {
    none,
    cannot_open,  // the DOS error says why (2: not there)
    bad_size,     // the file is not a whole number of records
    bad_length,   // its STATUS record names another record length
};

struct fix_file_hold {
    bool held = false;  // open for the run; the data block below is the run's
    fix_file_problem problem = fix_file_problem::none;
    uint16_t error = 0;
    std::unique_ptr<rec_file_block> data;
    int16_t data_hold = -1;                     // a second handle: the file stays ours once closed
    int16_t index_hold[FIX_INDEX_COUNT + 1] = {-1, -1, -1, -1, -1};
};

enum class fix_take_result : uint8_t {
    taken,             // every chosen file that could be opened is held
    recovery_running,  // another recovery program holds the lock
    lock_failed,       // the lock could not be opened or made (see refused_error)
    in_use,            // a file is open elsewhere (see refused_name)
    unfinished,        // a replacement left cut short could not be finished
};

struct fix_set_hold {
    int16_t lock = -1;
    fix_file_hold files[FIX_FILE_COUNT + 1];
    std::string refused_name;  // the file that made the run refuse
    uint16_t refused_error = 0;
};

// Takes the set for the run: the files of set with selected[f] set. The
// engine must be in exclusive mode (its opens then deny every other open).
// On any result but taken nothing is held.
fix_take_result fix_take_set(const fix_set& set, const uint8_t* selected, const char* directory, fix_set_hold& hold);
// Lets every file and the lock go (safe on a hold partly released).
void fix_release_set(fix_set_hold& hold);
// The old files of one file of the set: the data block closed, its second
// handle and the index handles let go.
void fix_release_file(fix_file_hold& file);

// The second name of an old file while it is replaced: "QKOLD.f-i".
std::string fix_keep_name(int file, int index);
