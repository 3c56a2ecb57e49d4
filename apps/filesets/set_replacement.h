// Replacing a group of files by freshly written ones, all or none, even
// across a crash: a data file and its indexes rebuilt by a recovery
// program must never stand as new data beside old indexes.
//
// The fresh files must be complete and committed to disk before they are
// handed over. Then each old file gets a second name (kept until the end,
// so a failed rename can be undone), a journal naming every step is made
// durable beside the files, the fresh files are renamed over the old ones,
// the directory is written to disk and the journal goes. A journal found
// later means a replacement was cut short: fs_finish_replacement completes
// it, so the group is either the old files or the new ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr char FS_JOURNAL_NAME[] = "QKFIX.JNL";
constexpr char FS_JOURNAL_SCRATCH[] = "QKFIX.JNT";
// The directory's run lock: a recovery program holds it, open deny-all,
// for its whole run, and a program that finishes a cut-short replacement
// before it opens the set holds it for that moment.
constexpr char FS_RUN_LOCK_NAME[] = "QKFIXRUN.LCK";

// One file of the group, by names in the directory (8.3, no blanks).
struct fs_swap {
    std::string fresh;   // the complete new file
    std::string target;  // the name it takes
    std::string keep;    // second name of the old file while the swap runs
};

// Replaces every target by its fresh file in the directory (a DOS path,
// with or without a closing '\'). On failure the old files stand as they
// were, the fresh files are deleted, and failed names the file whose step
// failed; the result is its DOS error.
uint16_t fs_replace_files(const char* directory, const std::vector<fs_swap>& swaps, std::string* failed);

// Completes a replacement cut short in the directory, when its journal is
// there (found says so); DOS_OK when there is none or it is done. A
// journal that cannot be read whole is dropped: no rename starts before
// the journal is complete.
uint16_t fs_finish_replacement(const char* directory, std::string* failed, bool* found = nullptr);

// Opens the directory's run lock deny-all, making it when missing.
// DOS_EACCESS: another program holds it.
uint16_t fs_take_run_lock(const char* directory, int16_t* handle);

enum class fs_set_state : uint8_t {
    ready,             // no replacement was cut short, or it is finished now
    recovery_running,  // the run lock stayed taken: a recovery program runs
    unfinished,        // the cut-short replacement could not be finished
};

// For a program about to open the set in the directory. When a replacement
// journal lies there, takes the run lock (waiting a few seconds for a
// station that is finishing it), finishes the replacement and lets the
// lock go; with no journal nothing is written. Anything but ready: the set
// may be a mix of old and new files, or a file may stand under its second
// name only, and must not be opened (failed and error name the file whose
// step failed, or the lock, and the DOS error).
fs_set_state fs_settle_before_open(const char* directory, std::string* failed = nullptr, uint16_t* error = nullptr);

// The rename used for each step (dos_replace_file); tests put a failing
// one in its place.
extern uint16_t (*fs_rename_hook)(const char* from, const char* to);
// Called between the durable steps with the step's name ("keep", "journal",
// "rename", "synced", "done"); tests stop the process there.
extern void (*fs_step_hook)(const char* step);
