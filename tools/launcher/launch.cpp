#include "tools/launcher/launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/shared_block.h"
#include "platform/block_file.h"
#include "platform/dos_file_info.h"
#include "platform/dos_path.h"
#include "tools/launcher/launch_session.h"

namespace {

constexpr int OPERATOR_MAX = GV_OPERATOR_WIDTH - 1;
constexpr int PROGRAM_NAME_MAX = GV_PROGRAM_WIDTH - 1;
constexpr int LICENSEE_MAX = GV_LICENSEE_WIDTH - 1;

constexpr char USAGE[] =
    "usage: qk-launch [options] [--] PROGRAM [ARGUMENTS...]\n"
    "Makes a shared block, starts PROGRAM with ARGUMENTS and the QKGV argument\n"
    "that hands the block over, waits for it and removes the block.\n"
    "  -o, --operator NAME  operator name, 1 to 8 characters (default ********)\n"
    "  -l, --level N        security level 0 to 9 (default 0)\n"
    "  -p, --program NAME   program name, 1 to 8 characters of a DOS file name;\n"
    "                       names the operator file NAME.PWD (default: PROGRAM's\n"
    "                       file name, upper-cased, cut to 8 characters)\n"
    "  -c, --licensee TEXT  licensee text, up to 40 characters\n"
    "  -h, --help           this text\n"
    "PROGRAM is a Linux path (with \"/\"), a DOS-form path through the drive map,\n"
    "or a bare name looked for along QKPATH, then the absolute entries of PATH.\n"
    "The exit code is PROGRAM's (128 + the signal that ended it).\n";

bool printable(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 32 || c > 126) return false;
    }
    return true;
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool runnable(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The entries of an environment list such as PATH.
std::vector<std::string> entries_of(const char* variable, char separator) {
    const char* value = std::getenv(variable);
    const std::string list = value != nullptr ? value : "";
    std::vector<std::string> out;
    for (size_t i = 0; i <= list.size();) {
        size_t j = list.find(separator, i);
        if (j == std::string::npos) j = list.size();
        out.push_back(list.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// The value of an option: the next argument, or the rest of "--name=value".
bool option_value(int argc, const char* const* argv, int* i, const std::string& inline_value,
                  bool has_inline, std::string* value, std::string* error) {
    if (has_inline) {
        *value = inline_value;
        return true;
    }
    if (*i + 1 >= argc) {
        *error = std::string(argv[*i]) + " needs a value";
        return false;
    }
    *value = argv[++*i];
    return true;
}

} // namespace

const char* launch_usage() { return USAGE; }

bool launch_parse(int argc, const char* const* argv, launch_options* o, std::string* error) {
    *o = launch_options{};
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') break;
        std::string name = arg;
        std::string inline_value;
        bool has_inline = false;
        if (arg.compare(0, 2, "--") == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                inline_value = arg.substr(eq + 1);
                has_inline = true;
            }
        }
        std::string value;
        if (name == "-h" || name == "--help") {
            o->help = true;
            return true;
        } else if (name == "-o" || name == "--operator") {
            if (!option_value(argc, argv, &i, inline_value, has_inline, &value, error)) return false;
            if (value.empty() || value.size() > OPERATOR_MAX || !printable(value)) {
                *error = "the operator name must be 1 to 8 printable characters: " + value;
                return false;
            }
            o->operator_name = value;
        } else if (name == "-l" || name == "--level") {
            if (!option_value(argc, argv, &i, inline_value, has_inline, &value, error)) return false;
            if (value.size() != 1 || value[0] < '0' || value[0] > '9') {
                *error = "the security level must be 0 to 9: " + value;
                return false;
            }
            o->level = value[0] - '0';
        } else if (name == "-p" || name == "--program") {
            if (!option_value(argc, argv, &i, inline_value, has_inline, &value, error)) return false;
            // It names a file (NAME.PWD), so it is a plain DOS name: no
            // directory, no extension, nothing a path could be made of.
            if (value.size() > PROGRAM_NAME_MAX || value.find('.') != std::string::npos ||
                !dos_is_83_name(value.c_str())) {
                *error = "the program name must be 1 to 8 characters of a DOS file name: " + value;
                return false;
            }
            o->program_name = upper(value);
        } else if (name == "-c" || name == "--licensee") {
            if (!option_value(argc, argv, &i, inline_value, has_inline, &value, error)) return false;
            if (value.size() > LICENSEE_MAX || !printable(value)) {
                *error = "the licensee text must be up to 40 printable characters";
                return false;
            }
            o->licensee = value;
        } else {
            *error = "unknown option " + arg;
            return false;
        }
    }
    if (i >= argc) {
        *error = "no program to start";
        return false;
    }
    o->program = argv[i++];
    for (; i < argc; ++i) o->arguments.emplace_back(argv[i]);
    return true;
}

std::string launch_default_program_name(const std::string& program) {
    size_t start = program.find_last_of("/\\:");
    start = start == std::string::npos ? 0 : start + 1;
    std::string base = program.substr(start);
    const size_t dot = base.find('.');
    if (dot != std::string::npos) base.erase(dot);
    if (base.size() > PROGRAM_NAME_MAX) base.erase(PROGRAM_NAME_MAX);
    return upper(base);
}

bool launch_find_program(const std::string& program, std::string* linux_path, std::string* error) {
    linux_path->clear();
    if (program.empty()) {
        *error = "no program to start";
        return false;
    }
    if (program.find('/') != std::string::npos) {
        *linux_path = program;
    } else if (program.find('\\') != std::string::npos || (program.size() >= 2 && program[1] == ':')) {
        if (dos_path_to_linux(program.c_str(), linux_path) != DOS_OK) linux_path->clear();
    } else {
        // QKPATH's directories are DOS-form; PATH's are Linux ones. Relative
        // and empty PATH entries would mean the current (data) directory:
        // they are passed over.
        std::vector<std::string> candidates;
        for (std::string dir : entries_of("QKPATH", ';')) {
            if (dir.empty()) continue;
            if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
            std::string path;
            if (dos_path_to_linux((dir + program).c_str(), &path) == DOS_OK) candidates.push_back(path);
        }
        for (const std::string& dir : entries_of("PATH", ':')) {
            if (!dir.empty() && dir[0] == '/') candidates.push_back(dir + "/" + program);
        }
        for (const std::string& c : candidates) {
            if (runnable(c)) {
                *linux_path = c;
                return true;
            }
        }
        *error = program + ": not found along QKPATH or PATH";
        return false;
    }
    if (linux_path->empty() || !runnable(*linux_path)) {
        *error = program + ": no such program";
        linux_path->clear();
        return false;
    }
    return true;
}

int launch_run(const launch_options& options) {
    std::string path;
    std::string error;
    if (!launch_find_program(options.program, &path, &error)) {
        std::fprintf(stderr, "qk-launch: %s\n", error.c_str());
        return 127;
    }

    uint32_t value = 0;
    uint8_t* block = nullptr;
    const uint16_t made = launch_make_block(options, &value, &block);
    if (made != DOS_OK) {
        std::fprintf(stderr, "qk-launch: cannot make the shared block (DOS error %u)\n", made);
        return 1;
    }
    std::vector<std::string> args;
    args.push_back(path);
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    args.push_back(launch_block_argument(value));

    int result = 127;
    {
        launch_signals signals;
        result = launch_run_child(path, args, std::string(), &error);
        if (result < 0) {
            std::fprintf(stderr, "qk-launch: %s: %s\n", path.c_str(), error.c_str());
            result = 127;
        }
    }
    block_file_remove(value);
    return result;
}
