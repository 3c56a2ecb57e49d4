/*
 * Splits the kernel's NUL-separated argument block once, on the first call, and returns the same
 * list from then on.
 */
#include "platform/proc_args.h"

#include <fstream>
#include <iterator>

const std::vector<std::string>& proc_args() {
    static const std::vector<std::string> args = [] {
        std::vector<std::string> out;
        std::ifstream f("/proc/self/cmdline", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::string current;
        for (char c : all) {
            if (c == '\0') {
                // An empty argument is kept, so positions match argv.
                out.push_back(current);
                current.clear();
            } else {
                current.push_back(c);
            }
        }
        // Takes a last argument that has no NUL after it.
        if (!current.empty()) out.push_back(current);
        return out;
    }();
    return args;
}
