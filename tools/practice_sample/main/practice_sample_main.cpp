// qk-sample-practice: makes a sample practice in a directory (see
// sample_practice.h).
//
//   qk-sample-practice DIRECTORY [--services N] [--payments N] [--seed N]
//
// A directory that already holds one of the data files is left as it is.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/practice_sample/sample_practice.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: qk-sample-practice DIRECTORY [--services N] [--payments N] [--seed N]\n");
    return 2;
}

bool number(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    *out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string directory = argv[1];
    sample_practice_options options;
    for (int n = 2; n < argc; ++n) {
        long value = 0;
        if (n + 1 >= argc) return usage();
        if (std::strcmp(argv[n], "--services") == 0 && number(argv[n + 1], 0, 2000000, &value)) {
            options.services = int32_t(value);
        } else if (std::strcmp(argv[n], "--payments") == 0 && number(argv[n + 1], 0, 9, &value)) {
            options.payments_per_service = int(value);
        } else if (std::strcmp(argv[n], "--seed") == 0 && number(argv[n + 1], 0, 0xFFFFFFFL, &value)) {
            options.seed = uint32_t(value);
        } else {
            return usage();
        }
        ++n;
    }
    if (sample_practice_present(directory)) {
        std::printf("%s holds practice files already; left as it is\n", directory.c_str());
        return 0;
    }
    // No terminal: the tool reads no keys and shows nothing.
    setenv("QK_KEYS", "/dev/null", 1);
    sample_practice_result result;
    std::string error;
    if (!sample_make_practice(directory, options, &result, &error)) {
        std::fprintf(stderr, "qk-sample-practice: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d doctors, %d family members, %d services (%d with notes), %d payments\n",
                directory.c_str(), int(result.doctors), int(result.family_members), int(result.services),
                int(result.notes), int(result.payments));
    return 0;
}
