#include "apps/reports/common/sort_index.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/level_walk.h"
#include "apps/reports/common/program_files.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/journal.h"
#include "engine/engine_state.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"

namespace {

constexpr uint8_t SCREEN_ATTR = 15;
constexpr int TEXT_COLUMN = 23;
constexpr int NAME_ROW = 15;
constexpr int ABORT_ROW = 17;
constexpr int32_t LIVE = 0;

bool has_sort_index() { return rpt_program.sort_key_length > 0 && rpt_program.sort_field != nullptr; }

int32_t status_word(const uint8_t* record) {
    return static_cast<int32_t>(uint32_t(record[0]) | uint32_t(record[1]) << 8 |
                                uint32_t(record[2]) << 16 | uint32_t(record[3]) << 24);
}

}  // namespace

// --- The run's private directory ------------------------------------------------
//
// TEMP1.IDX lives in a directory of this run's own, made in the current
// directory: stations that run a report from one directory never meet in
// it. The directory and the file go on every way out: the close of the
// files (normal end, Esc, abort, the fatal report) and, should the program
// end otherwise, at exit and on SIGTERM or SIGHUP.

namespace {

constexpr int PRIVATE_TRIES = 100;
char g_directory[16] = "";  // DOS form, relative to the current directory
char g_sort_path[32] = "";
// The same two as Linux paths, for the signal handler.
char g_linux_directory[4096] = "";
char g_linux_file[4096] = "";
// The engine's journal beside the sort index (shared mode keeps one for
// every file it writes).
char g_sort_journal[48] = "";
char g_linux_journal[4096] = "";
struct sigaction g_previous[2];
constexpr int CLEANUP_SIGNALS[2] = {SIGTERM, SIGHUP};
bool g_cleanup_installed = false;

// Async-signal-safe: unlink and rmdir of paths made beforehand.
void remove_private_now() {
    if (g_linux_file[0] != '\0') unlink(g_linux_file);
    if (g_linux_journal[0] != '\0') unlink(g_linux_journal);
    if (g_linux_directory[0] != '\0') rmdir(g_linux_directory);
}

void on_cleanup_signal(int sig) {
    remove_private_now();
    for (int i = 0; i < 2; ++i) {
        if (CLEANUP_SIGNALS[i] == sig) sigaction(sig, &g_previous[i], nullptr);
    }
    raise(sig);
}

void at_exit_cleanup() { remove_private_now(); }

void install_cleanup() {
    if (g_cleanup_installed) return;
    g_cleanup_installed = true;
    std::atexit(at_exit_cleanup);
    struct sigaction action {};
    action.sa_handler = on_cleanup_signal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(CLEANUP_SIGNALS[i], &action, &g_previous[i]);
}

bool linux_path_of(const char* dos, char* out, size_t size) {
    std::string path;
    if (dos_path_to_linux(dos, &path) != DOS_OK || path.size() + 1 > size) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

void forget_private() {
    g_directory[0] = g_sort_path[0] = g_sort_journal[0] = '\0';
    g_linux_directory[0] = g_linux_file[0] = g_linux_journal[0] = '\0';
}

// Makes a directory of a name no other run has now; false when none could
// be made (the current directory cannot take one).
bool make_private_directory() {
    unsigned seed = unsigned(getpid()) * 2654435761u ^ unsigned(std::time(nullptr));
    for (int attempt = 0; attempt < PRIVATE_TRIES; ++attempt) {
        std::snprintf(g_directory, sizeof g_directory, "QK%06X.TMP", (seed + unsigned(attempt) * 7919u) & 0xFFFFFFu);
        if (dos_make_dir(g_directory) != DOS_OK) continue;
        std::snprintf(g_sort_path, sizeof g_sort_path, "%s\\%s", g_directory, RPT_SORT_FILE_NAME);
        jnl_name(g_sort_path, g_sort_journal, sizeof g_sort_journal);
        if (!linux_path_of(g_directory, g_linux_directory, sizeof g_linux_directory) ||
            !linux_path_of(g_sort_path, g_linux_file, sizeof g_linux_file) ||
            !linux_path_of(g_sort_journal, g_linux_journal, sizeof g_linux_journal)) {
            dos_remove_dir(g_directory);
            forget_private();
            return false;
        }
        chmod(g_linux_directory, 0700);
        install_cleanup();
        return true;
    }
    forget_private();
    return false;
}

}  // namespace

const char* rpt_sort_index_path() { return g_sort_path; }

void rpt_make_sort_index() {
    if (!has_sort_index() || !rpt_all_open) return;
    rpt_file_state& state = rpt_files[RPT_PATIENT];
    if (!make_private_directory()) {
        rpt_all_open = false;
        return;
    }
    state.sort = std::make_unique<idx_file_block>();
    idx_make(state.sort.get(), g_sort_path, rpt_program.sort_key_length, 1);
    state.sort_open = eng_ok != 0;
    rpt_all_open = state.sort_open;
}

void rpt_drop_sort_index() {
    rpt_file_state& state = rpt_files[RPT_PATIENT];
    if (state.sort != nullptr) {
        if (state.sort_open) idx_close(state.sort.get());
        state.sort_open = false;
        state.sort.reset();
    }
    if (g_directory[0] == '\0') return;
    dos_delete(g_sort_path);
    dos_delete(g_sort_journal);
    dos_remove_dir(g_directory);
    forget_private();
}

char* rpt_sort_key(char* key, const uint8_t* record) {
    key[0] = '\0';
    const int offset = rpt_field_offset(RPT_PATIENT, rpt_program.sort_field);
    if (!has_sort_index() || offset < 0) return key;
    const size_t room = static_cast<size_t>(RPT_PATIENT_LENGTH - offset);
    size_t n = static_cast<size_t>(rpt_program.sort_key_length);
    if (n > room) n = room;
    n = strnlen(reinterpret_cast<const char*>(record + offset), n);
    std::memcpy(key, record + offset, n);
    key[n] = '\0';
    return key;
}

void rpt_build_sort_index() {
    rpt_file_state& state = rpt_files[RPT_PATIENT];
    if (!has_sort_index() || !state.sort_open || !state.data_open) return;
    vid_reset_background();
    char line[RPT_KEY_BUFFER];
    std::strcpy(line, RPT_TEXT_CREATING_INDEX);
    std::strcat(line, " ");
    std::strcat(line, RPT_SORT_FILE_NAME);
    win_write(line, SCREEN_ATTR, TEXT_COLUMN, NAME_ROW, nullptr);
    win_write(RPT_TEXT_PRESS_TO_ABORT, SCREEN_ATTR, TEXT_COLUMN, ABORT_ROW, nullptr);

    std::vector<uint8_t> record(static_cast<size_t>(RPT_PATIENT_LENGTH), 0);
    const int32_t end = rec_file_length(state.data.get());
    for (int32_t n = 1; n < end; ++n) {
        rec_get(state.data.get(), n, record.data());
        rpt_abort_check();
        if (eng_read_around_lock || status_word(record.data()) != LIVE) continue;
        char key[RPT_KEY_BUFFER];
        rpt_sort_key(key, record.data());
        idx_add_key(state.sort.get(), n, key);
    }
}
