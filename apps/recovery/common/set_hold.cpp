#include "apps/recovery/common/set_hold.h"

#include "apps/filesets/set_replacement.h"
#include "engine/engine_state.h"
#include "platform/dos_file.h"
#include "platform/dos_file_info.h"

namespace {

constexpr uint8_t HOLD_MODE = DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_ALL;
constexpr uint8_t PEEK_MODE = DOS_ACCESS_READ | DOS_SHARE_DENY_NONE;

void close_handle(int16_t& handle) {
    if (handle >= 0) dos_close(handle);
    handle = -1;
}

int32_t le32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// The lock of the directory: made when missing, opened deny-all.
uint16_t take_lock(const char* directory, int16_t* handle) {
    char name[FIX_PATH_BUFFER];
    if (!fix_path_of(name, directory, FIX_LOCK_NAME)) return DOS_ENOPATH;
    return fs_take_run_lock(directory, handle);
}

// Temporary and kept files an earlier run left behind (the lock is ours,
// and a cut-short replacement has been finished: none of them is wanted).
void clear_leftovers(const char* directory) {
    char name[FIX_PATH_BUFFER];
    for (int f = 1; f <= FIX_FILE_COUNT; ++f) {
        for (int i = 0; i <= FIX_INDEX_COUNT; ++i) {
            if (fix_temp_name(name, directory, f, i)) dos_delete(name);
            if (fix_path_of(name, directory, fix_keep_name(f, i).c_str())) dos_delete(name);
        }
    }
}

// A look at the data file before the engine opens it: its size must be a
// whole number of records and its STATUS record must name the length.
void look_at(const char* path, int32_t length, fix_file_hold& file) {
    int16_t handle = -1;
    uint16_t rc = dos_open(path, PEEK_MODE, &handle);
    if (rc != DOS_OK) {
        file.problem = fix_file_problem::cannot_open;
        file.error = rc;
        return;
    }
    int64_t size = 0;
    rc = dos_file_length(handle, &size);
    uint8_t status[20] = {};
    uint32_t done = 0;
    if (rc == DOS_OK && size >= length && size % length == 0) rc = dos_read(handle, status, sizeof status, &done);
    dos_close(handle);
    if (rc != DOS_OK) {
        file.problem = fix_file_problem::cannot_open;
        file.error = rc;
    } else if (size < length || size % length != 0) {
        file.problem = fix_file_problem::bad_size;
    } else if (done != sizeof status || le32(status + 16) != length) {
        file.problem = fix_file_problem::bad_length;
    }
}

// Opens one chosen file for the run; false when another open has it (the
// run must refuse), with the name in the hold.
bool take_file(const fix_set& set, int f, const char* directory, fix_set_hold& hold) {
    fix_file_hold& file = hold.files[f];
    const int rf = set.report_file[f];
    const int32_t length = rpt_record_lengths[rf];
    char path[FIX_PATH_BUFFER];
    if (!fix_path_of(path, directory, rpt_file_names[rf][0])) {
        file.problem = fix_file_problem::cannot_open;
        file.error = DOS_ENOPATH;
        return true;
    }
    look_at(path, length, file);
    if (file.problem != fix_file_problem::none) return true;
    file.data = std::make_unique<rec_file_block>();
    rec_open_file(file.data.get(), path, length);
    if (eng_ok == 0) {
        const uint16_t code = static_cast<uint16_t>(eng_error);
        eng_clear_error();
        file.data.reset();
        if (code == DOS_EACCESS) {  // the look above could read it: another open denies us
            hold.refused_name = rpt_file_names[rf][0];
            hold.refused_error = code;
            return false;
        }
        file.problem = fix_file_problem::cannot_open;
        file.error = code;
        return true;
    }
    file.held = true;
    dos_dup(file.data->handle, &file.data_hold);
    for (int i = 1; i <= FIX_INDEX_COUNT; ++i) {
        if (rpt_indexes[rf][i].key_length == 0) continue;
        if (!fix_path_of(path, directory, rpt_file_names[rf][i])) continue;
        const uint16_t rc = dos_open(path, HOLD_MODE, &file.index_hold[i]);
        if (rc == DOS_OK) continue;
        file.index_hold[i] = -1;
        if (rc == DOS_ENOFILE) continue;  // a missing index is made anew
        hold.refused_name = rpt_file_names[rf][i];
        hold.refused_error = rc;
        return false;
    }
    return true;
}

}  // namespace

std::string fix_keep_name(int file, int index) {
    std::string name = FIX_KEEP_TEMPLATE;
    name[FIX_TEMP_FILE_LETTER] = static_cast<char>('A' + file - 1);
    if (index > 0) name[FIX_TEMP_INDEX_LETTER] = static_cast<char>('A' + index - 1);
    return name;
}

fix_take_result fix_take_set(const fix_set& set, const uint8_t* selected, const char* directory, fix_set_hold& hold) {
    hold.refused_name.clear();
    hold.refused_error = 0;
    const uint16_t rc = take_lock(directory, &hold.lock);
    if (rc != DOS_OK) {
        hold.lock = -1;
        hold.refused_name = FIX_LOCK_NAME;
        hold.refused_error = rc;
        // A sharing refusal: another recovery program has it open.
        return rc == DOS_EACCESS ? fix_take_result::recovery_running : fix_take_result::lock_failed;
    }
    std::string failed;
    const uint16_t finished = fs_finish_replacement(directory, &failed);
    if (finished != DOS_OK) {
        hold.refused_name = failed;
        hold.refused_error = finished;
        fix_release_set(hold);
        return fix_take_result::unfinished;
    }
    clear_leftovers(directory);
    for (int f = 1; f <= set.file_count && f <= FIX_FILE_COUNT; ++f) {
        hold.files[f] = fix_file_hold{};
        if (!selected[f] || set.report_file[f] == 0) continue;
        if (!take_file(set, f, directory, hold)) {
            const std::string name = hold.refused_name;
            const uint16_t error = hold.refused_error;
            fix_release_set(hold);
            hold.refused_name = name;
            hold.refused_error = error;
            return fix_take_result::in_use;
        }
    }
    return fix_take_result::taken;
}

void fix_release_file(fix_file_hold& file) {
    if (file.held && file.data && file.data->handle >= 0) rec_close_file(file.data.get());
    file.held = false;
    file.data.reset();
    close_handle(file.data_hold);
    for (int16_t& handle : file.index_hold) close_handle(handle);
}

void fix_release_set(fix_set_hold& hold) {
    for (fix_file_hold& file : hold.files) fix_release_file(file);
    close_handle(hold.lock);
}
