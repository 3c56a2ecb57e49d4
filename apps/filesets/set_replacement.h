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

// The rename used for each step (dos_replace_file); tests put a failing
// one in its place.
extern uint16_t (*fs_rename_hook)(const char* from, const char* to);
// Called between the durable steps with the step's name ("keep", "journal",
// "rename", "synced", "done"); tests stop the process there.
extern void (*fs_step_hook)(const char* step);
