// qk-launch: starts one program of the suite with a shared block made for a
// sample operator (see launch.h and the README).
#include <cstdio>
#include <string>

#include "tools/launcher/launch.h"

int main(int argc, char** argv) {
    launch_options options;
    std::string error;
    if (!launch_parse(argc, argv, &options, &error)) {
        std::fprintf(stderr, "qk-launch: %s\n%s", error.c_str(), launch_usage());
        return 2;
    }
    if (options.help) {
        std::fputs(launch_usage(), stdout);
        return 0;
    }
    return launch_run(options);
}
