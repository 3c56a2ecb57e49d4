// startzn: runs the suite through the menu program (see outer_loop.h and
// the README).
#include <cstdio>
#include <string>

#include "tools/launcher/outer_loop.h"

int main(int argc, char** argv) {
    launch_options options;
    std::string error;
    if (!launch_parse(argc, argv, &options, &error)) {
        std::fprintf(stderr, "startzn: %s\n%s", error.c_str(), outer_loop_usage());
        return 2;
    }
    if (options.help) {
        std::fputs(outer_loop_usage(), stdout);
        return 0;
    }
    return outer_loop_run(options);
}
