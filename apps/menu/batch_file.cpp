#include "apps/menu/batch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "apps/menu/directories.h"
#include "apps/menu/program_state.h"
#include "apps/menu/run_programs.h"
#include "apps/menu/zn_hand_off.h"
#include "base/video.h"
#include "menus/parameter_codes.h"
#include "platform/dos_path.h"
#include "utilrt/base/windows.h"
#include "utilrt/forms/message_boxes.h"

namespace {

constexpr char IN_USE_TEXT[] = "Batch File In Use By Another Station Of This Name - Nothing Run: ";
constexpr char WRITE_FAILED_TEXT[] = "Batch File Not Written - Nothing Run: ";

std::string full_batch_path() {
    std::string dir = run_current_directory();
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    return dir + run.batch_file;
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return fsync(fd) == 0;
}

} // namespace

std::string run_mode_command() {
    if (vid_rows != 25) return std::string();
    switch (vid_mode_at_start) {
    case 0: return "MODE BW40";
    case 1: return "MODE CO40";
    case 2: return "MODE BW80";
    case 3: return "MODE CO80";
    case 7: return "MODE MONO";
    default: return std::string();
    }
}

std::vector<std::string> run_batch_lines(const std::vector<std::string>& commands) {
    std::vector<std::string> lines{"Echo Off"};
    lines.insert(lines.end(), commands.begin(), commands.end());
    const std::string mode = run_mode_command();
    if (!mode.empty()) lines.push_back(mode);
    const std::string dir = run_current_directory();
    lines.push_back(dir.substr(0, 2));
    lines.push_back("CD" + dir.substr(dir.size() >= 2 ? 2 : dir.size()));
    std::string restart = "STARTZN.BAT " + run_restart_command();
    if (vid_lcd != 0) restart += " -LCD";
    lines.push_back(restart);
    lines.push_back("cls");
    return lines;
}

void run_write_batch_file(const std::string& command_text) {
    if (command_text.empty()) return;
    std::vector<std::string> commands;
    for (size_t start = 0; start <= command_text.size();) {
        size_t end = command_text.find(';', start);
        if (end == std::string::npos) end = command_text.size();
        std::string part = command_text.substr(start, end - start);
        part.erase(0, part.find_first_not_of(' ') == std::string::npos ? part.size() : part.find_first_not_of(' '));
        char buffer[RUN_COMMAND_MAX + 1] = {};
        std::snprintf(buffer, sizeof buffer, "%s", part.c_str());
        // Each line is a command for the interpreter: a value goes in as
        // one quoted word, so no typed or chosen value changes what runs.
        if (run_expand_macros(buffer, sizeof buffer, RUN_VALUES_AS_WORDS) == 0) return;
        commands.emplace_back(buffer);
        start = end + 1;
    }
    const std::string dos_path = full_batch_path();
    std::string linux_path;
    if (dos_path_to_linux(dos_path.c_str(), &linux_path) != DOS_OK) {
        ut::msg_alert(ut::pstr(std::string(WRITE_FAILED_TEXT) + dos_path));
        return;
    }
    const int fd = open(linux_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        ut::msg_alert(ut::pstr(std::string(errno == EEXIST ? IN_USE_TEXT : WRITE_FAILED_TEXT) + dos_path));
        return;
    }
    std::string bytes;
    for (const std::string& line : run_batch_lines(commands)) bytes += line + "\r\n";
    const bool written = write_all(fd, bytes);
    close(fd);
    if (!written) {
        unlink(linux_path.c_str());
        ut::msg_alert(ut::pstr(std::string(WRITE_FAILED_TEXT) + dos_path));
        return;
    }
    zn_note_batch_file(dos_path);
    run.batch_written = true;
    ut::win_close_all();
    vid_reset_background();
    ut::win_redraw_all();
    std::exit(RUN_EXIT_NORMAL);
}

void run_delete_batch_file() {
    std::string linux_path;
    if (dos_path_to_linux(run.batch_file.c_str(), &linux_path) != DOS_OK) return;
    unlink(linux_path.c_str());
}
