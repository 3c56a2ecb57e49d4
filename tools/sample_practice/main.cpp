// sample-practice: writes a made-up practice's file set.
//
//   sample-practice DIRECTORY [SERVICES [SEED]]
//
// DIRECTORY is a Linux directory (it becomes drive D:); SERVICES the
// number of PATIEN1 records (default 100), SEED the seed (default 1). The
// same arguments give the same files byte for byte.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine_state.h"
#include "platform/dos_path.h"
#include "tools/sample_practice/practice_writer.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: sample-practice DIRECTORY [SERVICES [SEED]]\n");
        return 3;
    }
    sp_options options;
    if (argc > 2) options.services = std::atoi(argv[2]);
    if (argc > 3) options.seed = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    if (options.services < 0) {
        std::fprintf(stderr, "sample-practice: SERVICES must be 0 or more\n");
        return 3;
    }
    struct stat info {};
    if (stat(argv[1], &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "sample-practice: %s is no directory\n", argv[1]);
        return 1;
    }
    // The directory as drive D:; no terminal: the tool reads no keys and
    // shows nothing.
    dos_path_reset((std::string("C=/;D=") + argv[1]).c_str());
    setenv("QK_KEYS", "/dev/null", 1);
    eng_init();
    sp_counts counts;
    std::string error;
    if (!sp_write_practice("D:\\", options, &counts, &error)) {
        std::fprintf(stderr, "sample-practice: %s\n", error.c_str());
        return 1;
    }
    std::printf("%d doctors, %d family members, %d services (%d memo blocks), %d payments\n", counts.doctors,
                counts.members, counts.services, counts.memo_blocks, counts.payments);
    return 0;
}
