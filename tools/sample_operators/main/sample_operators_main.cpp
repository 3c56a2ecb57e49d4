// qk-sample-operators: gives the menu program of a sample run its operators
// (see sample_operators.h), in the directory where that program lies.
//
//   qk-sample-operators DIRECTORY
//
// A directory that holds the operator file or its index already is left as
// it is.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/dos_path.h"
#include "tools/sample_operators/sample_operators.h"
#include "utilrt/engine/engine_start.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qk-sample-operators DIRECTORY\n");
        return 2;
    }
    const std::string directory = argv[1];
    if (sample_operators_present(directory)) {
        std::printf("%s holds an operator file already; left as it is\n", directory.c_str());
        return 0;
    }
    struct stat info;
    char whole[PATH_MAX];
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || realpath(directory.c_str(), whole) == nullptr) {
        std::fprintf(stderr, "qk-sample-operators: %s is no directory\n", directory.c_str());
        return 1;
    }
    // The directory as drive D: of the tool's own map; no terminal: the
    // tool reads no keys and shows nothing.
    dos_path_reset((std::string("C=/;D=") + whole).c_str());
    setenv("QK_KEYS", "/dev/null", 1);
    ut::eng_init();
    std::string error;
    if (!sample_write_operators("D:\\", &error)) {
        std::fprintf(stderr, "qk-sample-operators: %s\n", error.c_str());
        return 1;
    }
    for (const sample_operator& o : SAMPLE_OPERATORS) {
        std::printf("%s: operator %s, level %d (%s)\n", directory.c_str(), o.name, o.level, o.role);
    }
    return 0;
}
