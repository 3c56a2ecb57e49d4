/*
 * Finds the directory for chain files, moves the program between directories and paints the status
 * fields. run_change_directory stores the new place in run.data_directory and raises
 * run.status_redraw; run_show_status paints from that state and lowers the flag. The clock and
 * lock keys are painted apart from this, straight into screen memory.
 */
#include "apps/menu/directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "apps/menu/program_state.h"
#include "base/keyboard.h"
#include "base/paths.h"
#include "base/video.h"
#include "platform/block_file.h"
#include "platform/dos_program.h"
#include "utilrt/base/dates.h"
#include "utilrt/base/helpers.h"
#include "utilrt/base/windows.h"

namespace {

constexpr int PATH_FIELD_WIDTH = 64;
constexpr char PRIVATE_WORK_DIRECTORY[] = "/zn";

bool private_directory(const std::string& path) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link put at this path fails the S_ISDIR test
    // even when it points to a directory.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

std::string run_find_work_directory() {
    const char* espath = std::getenv("ESPATH");
    const std::string given = espath != nullptr ? espath : "";
    if (!given.empty() && given.size() <= RUN_PATH_MAX && ut::str_is_blank(ut::pstr(given)) == 0 &&
        ut::path_is_directory(ut::pstr(given)) != 0) {
        return given;
    }
    std::string session;
    if (!block_file_session_dir(true, &session)) return std::string();
    const std::string dir = session + PRIVATE_WORK_DIRECTORY;
    // A directory left by an earlier run gives EEXIST and is used again, provided
    // private_directory accepts its owner and mode.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    if (!private_directory(dir)) return std::string();
    char dos[DOS_PATH_MAX] = {};
    if (!dos_path_from_linux(dir.c_str(), dos, sizeof dos)) return std::string();
    std::string out = dos;
    // One place is kept for the closing backslash: with a limit of 79, a path of 78 characters
    // passes and one of 79 is refused.
    if (out.empty() || out.size() + 1 > RUN_PATH_MAX) return std::string();
    if (out.back() != '\\') out += '\\';
    return out;
}

std::string run_current_directory() {
    char dir[PATH_MAX_TEXT + 1] = {};
    path_current_dir(dir, 0);
    return dir;
}

uint16_t run_change_directory(const std::string& path) {
    if (path.empty() || path.size() > RUN_PATH_MAX) return DOS_ENOPATH;
    const int drive = dos_current_drive();
    if (path_change_dir(path.c_str()) == 0) {
        // The drive is selected again because a failed change may already have moved to the drive
        // in the path.
        dos_select_drive(drive);
        return DOS_ENOPATH;
    }
    run.data_directory = run_current_directory();
    run.status_redraw = true;
    return DOS_OK;
}

void run_clear_path_field() {
    const mnu_status_field& p = run.menus.path_field;
    // Column 0 means that the menu file does not place this field.
    if (p.column != 0 && run.menus.footer != nullptr) {
        ut::win_write(ut::str_fill(PATH_FIELD_WIDTH, ' '), 0, p.column, p.row, run.menus.footer);
    }
}

void run_show_status() {
    const mnu_status_field& d = run.menus.date_field;
    if (d.column != 0 && run.menus.header != nullptr) {
        const ut::pstr today = ut::dt_today();
        const ut::pstr shown = d.option == 0 ? ut::dt_long_date(today) : ut::dt_format_date(today);
        ut::win_write(shown, 0, d.column, d.row, run.menus.header);
    }
    const mnu_status_field& p = run.menus.path_field;
    if (p.column != 0 && run.menus.footer != nullptr) {
        // Blanking first keeps the tail of a longer path from showing behind a shorter one.
        run_clear_path_field();
        ut::win_write(ut::pstr(run.data_directory), 0, p.column, p.row, run.menus.footer);
    }
    run.status_redraw = false;
}

void run_show_clock() {
    auto put = [](const mnu_status_field& f, const ut::pstr& text) {
        if (f.column == 0 || vid_screen == nullptr) return;
        ut::vid_put_coded_text(f.column, f.row, 0, VID_ACROSS, vid_columns, vid_screen_bytes, vid_screen, text);
    };
    put(run.menus.clock_field, ut::dt_time_text(run.menus.clock_field.option));
    char locks[32] = {};
    put(run.menus.lock_field, ut::pstr(kbd_lock_indicator(locks)));
}
