// What the launcher and the outer loop share: making the shared block for
// an operator, and running a child program while an end asked of us
// (SIGTERM, SIGHUP) is passed on to it and the interrupt keys are its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/launcher/launch.h"

// Makes a block file for the options' operator, level, program name (the
// default from the program's file name) and licensee. 0 or the DOS error;
// the caller removes it with block_file_remove(*value).
uint16_t launch_make_block(const launch_options& options, uint32_t* value, uint8_t** block);

// The "QKGV" argument of a block value.
std::string launch_block_argument(uint32_t value);

// Signal handling for the length of a run of children: SIGINT and SIGQUIT
// ignored, SIGTERM and SIGHUP passed to the running child and remembered.
class launch_signals {
public:
    launch_signals();
    ~launch_signals();
    launch_signals(const launch_signals&) = delete;
    launch_signals& operator=(const launch_signals&) = delete;
    // The signal that asked us to end, or 0.
    static int pending();
};

// Starts path with argv (argv[0] first) in directory (empty: ours), waits
// for it and gives its exit code (128 + the signal that ended it). -1 with
// *error set when it could not be started.
int launch_run_child(const std::string& path, const std::vector<std::string>& argv, const std::string& directory,
                     std::string* error);
