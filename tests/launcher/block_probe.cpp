// A program started by qk-launch in the tests: it attaches the shared block
// as every program of the suite does and prints what it found, one field a
// line. "exit N" as its first argument ends it with N; "wait" makes it wait
// for a signal.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/command_line.h"
#include "base/shared_block.h"

int main() {
    gv_attach();
    const uint8_t* r = gv_current;
    std::printf("from_menu=%d\n", gv_from_menu);
    std::printf("operator=%s\n", reinterpret_cast<const char*>(r + GV_OPERATOR));
    std::printf("program=%s\n", reinterpret_cast<const char*>(r + GV_PROGRAM));
    std::printf("level=%d\n", gv_level());
    std::printf("licensee=%s\n", reinterpret_cast<const char*>(r + GV_LICENSEE));
    std::printf("form=%c\n", r[GV_FORM]);
    for (int i = 1; i < arg_count(); ++i) std::printf("arg%d=%s\n", i, arg_value(i));
    std::fflush(stdout);
    if (arg_count() > 2 && std::strcmp(arg_value(1), "exit") == 0) return std::atoi(arg_value(2));
    if (arg_count() > 1 && std::strcmp(arg_value(1), "wait") == 0) {
        for (;;) pause();
    }
    return 0;
}
