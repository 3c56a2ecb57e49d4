/*
 * Reports a fatal code on standard output, then ends the program with it.
 */
#include "utilrt/forms/run_time_stop.h"

#include <cstdio>

#include "base/memory.h"
#include "utilrt/forms/profile.h"

namespace ut {

void run_time_stop(int code) {
    std::printf("%s %d\n", UT_RUN_TIME_ERROR_TEXT, code);
    std::fflush(stdout);
    mem_halt(code);
}

} // namespace ut
