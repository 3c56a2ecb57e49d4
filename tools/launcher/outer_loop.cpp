#include "tools/launcher/outer_loop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/shared_block.h"
#include "platform/block_file.h"
#include "platform/command_interpreter.h"
#include "platform/dos_path.h"
#include "platform/loop_area.h"
#include "tools/launcher/launch_session.h"

namespace {

constexpr char USAGE[] =
    "usage: startzn [options] [--] ZN-PROGRAM [PARAMETER-1]\n"
    "Runs the suite through the menu program: makes the shared block, starts\n"
    "ZN-PROGRAM with PARAMETER-1 (a menu file, a directory or a switch; default\n"
    "\"-\") and the QKGV argument, runs what it leaves in the block and starts it\n"
    "again, until it ends normally.\n"
    "  -o, --operator NAME  operator name, 1 to 8 characters (default ********)\n"
    "  -l, --level N        security level 0 to 9 (default 0: operators log on)\n"
    "  -p, --program NAME   program name in the block, naming the operator file\n"
    "                       NAME.PWD beside ZN (default ZN)\n"
    "  -c, --licensee TEXT  licensee text, up to 40 characters\n"
    "  -h, --help           this text\n";

constexpr char NOT_FOUND_PROGRAM[] = "NOTFOUND.EXE";

void say(const std::string& text) { std::fprintf(stderr, "startzn: %s\n", text.c_str()); }

std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// Waits for a key on the terminal; nothing in headless mode (QK_KEYS),
// where no terminal is touched, or without a terminal.
void wait_for_key(const char* text) {
    if (std::getenv("QK_KEYS") != nullptr) return;
    const int fd = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    termios saved {};
    const bool tty = tcgetattr(fd, &saved) == 0;
    if (tty) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSAFLUSH, &raw);
    }
    const std::string line = std::string("\r\n") + text + " ";
    if (write(fd, line.data(), line.size()) >= 0) {
        char c = 0;
        while (read(fd, &c, 1) < 0 && errno == EINTR && launch_signals::pending() == 0) {
        }
    }
    if (tty) tcsetattr(fd, TCSAFLUSH, &saved);
    if (write(fd, "\r\n", 2) < 0) {
    }
    close(fd);
}

// A length-prefixed field of the record (held to its width).
std::string counted(const uint8_t* field, int width) {
    const int n = field[0] < width ? field[0] : width - 1;
    return std::string(reinterpret_cast<const char*>(field + 1), static_cast<size_t>(n));
}

std::string nul_ended(const uint8_t* field, int width) {
    size_t n = 0;
    while (n < static_cast<size_t>(width - 1) && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

struct hand_over {
    std::string program, tail, restart;
};

hand_over read_hand_over(const uint8_t* block) {
    const uint8_t* r = block + GV_HEADER_SIZE;
    hand_over h;
    h.program = r[GV_FORM] == 'C' ? nul_ended(r + GV_RUN_PROGRAM, GV_RUN_PROGRAM_WIDTH)
                                  : counted(r + GV_RUN_PROGRAM, GV_RUN_PROGRAM_WIDTH);
    h.tail = counted(r + GV_RUN_TAIL, GV_RUN_TAIL_WIDTH);
    h.restart = counted(r + GV_RESTART, GV_RESTART_WIDTH);
    return h;
}

// A DOS-form or Linux path to run; empty when no drive holds it.
std::string linux_program(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    std::string path;
    if (dos_path_to_linux(program.c_str(), &path) != DOS_OK) return std::string();
    return path;
}

bool runnable(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Runs what ZN handed over; false (with the reason) when it could not be
// started.
bool run_handed(const hand_over& h, const loop_note& note, std::string* why) {
    if (upper(h.program) == NOT_FOUND_PROGRAM || h.program.empty()) {
        *why = "not found along the search list";
        return false;
    }
    std::vector<std::string> argv;
    std::string path;
    if (note.run_kind == LOOP_RUN_SHELL) {
        path = linux_program(h.program);
        argv.push_back(path);
    } else {
        const bool dos_command = note.run_kind == LOOP_RUN_COMMAND;
        path = linux_program(h.program);
        if (!cmd_arguments(path, h.tail, dos_command, &argv)) {
            *why = "nothing to run";
            return false;
        }
        // A batch file for the interpreter is named as DOS names it.
        if (!dos_command && argv.size() >= 2 && path == cmd_interpreter() &&
            argv[1].find_first_of(":\\") != std::string::npos) {
            std::string batch;
            if (dos_path_to_linux(argv[1].c_str(), &batch) == DOS_OK) argv[1] = batch;
        }
        path = argv[0];
    }
    if (!runnable(path)) {
        *why = "no such program";
        return false;
    }
    std::string error;
    if (launch_run_child(path, argv, note.directory, &error) < 0) {
        *why = error;
        return false;
    }
    return true;
}

// The station batch file ZN wrote, when it may be run: a regular file of
// the user's own that nobody else may write. Its lines; false otherwise.
bool take_batch_file(const std::string& path, std::vector<std::string>* lines) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
    std::string text;
    char buffer[4096];
    for (ssize_t n = 0; ok && (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    if (!ok) return false;
    // Run once: it is gone before any of its lines runs.
    unlink(path.c_str());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(line);
        start = end + 1;
    }
    return true;
}

// Runs the batch file's lines; ZN's arguments from its STARTZN.BAT line,
// or none when it has none (the loop then stops).
bool run_batch(const std::vector<std::string>& lines, std::string* directory, std::vector<std::string>* zn_args) {
    char drive = 0;
    for (const std::string& line : lines) {
        const batch_step step = batch_parse_line(line);
        switch (step.kind) {
        case batch_step::skip: break;
        case batch_step::drive: drive = step.text[0]; break;
        case batch_step::change_dir: {
            std::string dos = step.text;
            if (drive != 0 && !(dos.size() >= 2 && dos[1] == ':')) dos = std::string(1, drive) + ":" + dos;
            std::string path;
            if (dos_path_to_linux(dos.c_str(), &path) == DOS_OK) {
                *directory = path;
            } else {
                say("the batch file's directory " + dos + " is on no drive");
            }
            break;
        }
        case batch_step::start_menu:
            *zn_args = loop_split(step.text);
            return true;
        case batch_step::command: {
            std::vector<std::string> argv;
            const std::string shell = cmd_interpreter();
            std::string error;
            if (cmd_arguments(shell, "/C " + step.text, true, &argv) &&
                launch_run_child(argv[0], argv, *directory, &error) < 0) {
                say("cannot run " + step.text + ": " + error);
            }
            break;
        }
        }
        if (launch_signals::pending() != 0) return false;
    }
    return false;
}

} // namespace

std::vector<std::string> loop_split(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

batch_step batch_parse_line(const std::string& raw) {
    batch_step step;
    std::string line = raw;
    line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const std::string u = upper(line);
    if (u.empty() || u == "ECHO OFF" || u == "CLS" || u.compare(0, 5, "MODE ") == 0) return step;
    if (u.size() == 2 && u[1] == ':' && u[0] >= 'A' && u[0] <= 'Z') {
        step.kind = batch_step::drive;
        step.text = u.substr(0, 1);
        return step;
    }
    if (u.compare(0, 2, "CD") == 0 && (u.size() == 2 || u[2] == '\\' || u[2] == ' ')) {
        step.kind = batch_step::change_dir;
        step.text = line.substr(2);
        step.text.erase(0, step.text.find_first_not_of(' ') == std::string::npos ? step.text.size()
                                                                                 : step.text.find_first_not_of(' '));
        if (step.text.empty()) step.kind = batch_step::skip;
        return step;
    }
    if (u.compare(0, 12, "STARTZN.BAT ") == 0 || u == "STARTZN.BAT") {
        step.kind = batch_step::start_menu;
        step.text = line.size() > 12 ? line.substr(12) : std::string();
        return step;
    }
    step.kind = batch_step::command;
    step.text = line;
    return step;
}

const char* outer_loop_usage() { return USAGE; }

int outer_loop_run(const launch_options& given) {
    launch_options options = given;
    if (options.program_name.empty()) options.program_name = "ZN";
    std::string zn;
    std::string error;
    if (!launch_find_program(options.program, &zn, &error)) {
        say(error);
        return 127;
    }
    uint32_t value = 0;
    uint8_t* block = nullptr;
    const uint16_t made = launch_make_block(options, &value, &block);
    if (made != DOS_OK) {
        say("cannot make the shared block (DOS error " + std::to_string(made) + ")");
        return 1;
    }
    const std::string block_argument = launch_block_argument(value);
    std::vector<std::string> zn_args = options.arguments.empty() ? std::vector<std::string>{"-"} : options.arguments;
    std::string directory;
    int result = 0;
    {
        launch_signals signals;
        for (;;) {
            loop_note_clear(block);
            std::vector<std::string> argv{zn};
            argv.insert(argv.end(), zn_args.begin(), zn_args.end());
            argv.push_back(block_argument);
            const int code = launch_run_child(zn, argv, directory, &error);
            if (launch_signals::pending() != 0) {
                result = 128 + launch_signals::pending();
                break;
            }
            if (code < 0) {
                say(zn + ": " + error);
                result = 127;
                break;
            }
            const loop_note note = loop_note_read(block);
            if (!note.directory.empty()) directory = note.directory;
            if (code == 98 || code == 99) {
                const hand_over h = read_hand_over(block);
                std::string why;
                if (!run_handed(h, note, &why)) {
                    const std::string name = !note.wanted_program.empty() ? note.wanted_program : h.program;
                    say("cannot start " + name + ": " + why + " (not built yet?)");
                    wait_for_key("The program could not be started. Press any key to return to the menu.");
                } else if (code == 98) {
                    wait_for_key("Press any key to return to the menu.");
                }
                if (launch_signals::pending() != 0) {
                    result = 128 + launch_signals::pending();
                    break;
                }
                zn_args = loop_split(h.restart);
                continue;
            }
            if (code == 0) {
                std::vector<std::string> lines;
                if (!note.batch_written) break;
                if (!take_batch_file(note.batch_file, &lines)) {
                    say("the station batch file " + note.batch_file + " is not the menu's own: not run");
                    break;
                }
                if (!run_batch(lines, &directory, &zn_args)) {
                    if (launch_signals::pending() != 0) result = 128 + launch_signals::pending();
                    break;
                }
                continue;
            }
            say("the menu program ended with exit code " + std::to_string(code));
            result = code;
            break;
        }
    }
    block_file_remove(value);
    return result;
}
