// A replacement of a group of files killed (as by a power cut) right after
// one of its durable steps, in a child process: what a recovery program
// leaves behind when it dies between its renames.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "apps/filesets/set_replacement.h"
#include "tests/support/process_helpers.h"

namespace test_support {

// Runs fs_replace_files in the directory (a DOS path) in a child that is
// killed after its step'th step: 1 "keep", 2 "journal", then one "rename"
// per file, "synced" and "done". The child's end (128 + SIGKILL when the
// step came).
inline int replacement_killed_after(const std::string& directory, const std::vector<fs_swap>& swaps, int step) {
    static int kill_at = 0;
    static int taken = 0;
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        kill_at = step;
        taken = 0;
        fs_step_hook = [](const char*) {
            if (++taken == kill_at) ::kill(::getpid(), SIGKILL);
        };
        std::string failed;
        fs_replace_files(directory.c_str(), swaps, &failed);
        _exit(0);
    }
    return wait_exit_within(pid, 60);
}

}  // namespace test_support
