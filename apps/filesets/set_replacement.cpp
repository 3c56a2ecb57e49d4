#include "apps/filesets/set_replacement.h"

#include <cstdio>
#include <cstring>

#include "engine/journal.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/dos_file_info.h"
#include "platform/dos_replace.h"
#include "platform/dos_sync.h"

uint16_t (*fs_rename_hook)(const char* from, const char* to) = dos_replace_file;
void (*fs_step_hook)(const char* step) = nullptr;

namespace {

constexpr char JOURNAL_HEAD[] = "QKSWAP 1";
constexpr char NO_KEEP[] = "-";
constexpr uint32_t JOURNAL_MAX = 8192;
// How long a program waits for the run lock before it takes the holder
// for a running recovery: a station finishes a replacement in well under
// a second, also on a loaded machine.
constexpr int LOCK_TRIES = 100;
constexpr int LOCK_PAUSE_MS = 50;

std::string path_in(const char* directory, const std::string& name) {
    std::string path;
    for (const char* c = directory; *c != '\0'; ++c) {
        if (*c != ' ') path += *c;
    }
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + name;
}

void step(const char* name) {
    if (fs_step_hook != nullptr) fs_step_hook(name);
}

// Whether the file is there; it may be held open by anyone.
bool exists(const std::string& path) {
    uint8_t attributes = 0;
    return dos_get_attributes(path.c_str(), &attributes) == DOS_OK;
}

// The journal's lines: the head, one "fresh target keep" per file, and
// "END n" closing it.
std::string journal_text(const std::vector<fs_swap>& swaps, const std::vector<bool>& kept) {
    std::string text = std::string(JOURNAL_HEAD) + "\r\n";
    for (size_t n = 0; n < swaps.size(); ++n) {
        text += swaps[n].fresh + " " + swaps[n].target + " " + (kept[n] ? swaps[n].keep : NO_KEEP) + "\r\n";
    }
    return text + "END " + std::to_string(swaps.size()) + "\r\n";
}

uint16_t write_journal(const char* directory, const std::string& text) {
    const std::string scratch = path_in(directory, FS_JOURNAL_SCRATCH);
    int16_t handle = -1;
    uint16_t rc = dos_create(scratch.c_str(), 0, &handle);
    if (rc != DOS_OK) return rc;
    uint32_t done = 0;
    rc = dos_write(handle, text.data(), static_cast<uint32_t>(text.size()), &done);
    if (rc == DOS_OK && done != text.size()) rc = DOS_EDISK_FULL;
    if (rc == DOS_OK) rc = dos_commit(handle);
    const uint16_t closed = dos_close(handle);
    if (rc == DOS_OK) rc = closed;
    if (rc == DOS_OK) rc = dos_replace_file(scratch.c_str(), path_in(directory, FS_JOURNAL_NAME).c_str());
    if (rc == DOS_OK) rc = dos_sync_directory(scratch.c_str());
    if (rc != DOS_OK) {
        dos_delete(scratch.c_str());
        dos_delete(path_in(directory, FS_JOURNAL_NAME).c_str());
    }
    return rc;
}

// The journal's entries; false when there is none or it is not whole.
bool read_journal(const char* directory, std::vector<fs_swap>* swaps, std::vector<bool>* kept, bool* present) {
    *present = false;
    int16_t handle = -1;
    if (dos_open(path_in(directory, FS_JOURNAL_NAME).c_str(), DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) != DOS_OK) {
        return false;
    }
    *present = true;
    std::string text(JOURNAL_MAX, '\0');
    uint32_t done = 0;
    const uint16_t rc = dos_read(handle, text.data(), JOURNAL_MAX, &done);
    dos_close(handle);
    if (rc != DOS_OK) return false;
    text.resize(done);
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) return false;  // a line without its end
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    if (lines.size() < 2 || lines.front() != JOURNAL_HEAD) return false;
    if (lines.back() != "END " + std::to_string(lines.size() - 2)) return false;
    for (size_t n = 1; n + 1 < lines.size(); ++n) {
        char fresh[16], target[16], keep[16];
        char extra = 0;
        if (std::sscanf(lines[n].c_str(), "%15s %15s %15s %c", fresh, target, keep, &extra) != 3) return false;
        const bool has_keep = std::strcmp(keep, NO_KEEP) != 0;
        swaps->push_back({fresh, target, has_keep ? keep : ""});
        kept->push_back(has_keep);
    }
    return true;
}

void drop_journal(const char* directory) {
    const std::string journal = path_in(directory, FS_JOURNAL_NAME);
    dos_delete(journal.c_str());
    dos_sync_directory(journal.c_str());
}

void drop_keeps(const char* directory, const std::vector<fs_swap>& swaps, const std::vector<bool>& kept) {
    for (size_t n = 0; n < swaps.size(); ++n) {
        if (kept[n]) dos_delete(path_in(directory, swaps[n].keep).c_str());
    }
}

// Puts the old files back for the first `renamed` entries (a target that
// did not exist before goes again) and deletes what is left of the fresh
// files; then the journal goes.
void roll_back(const char* directory, const std::vector<fs_swap>& swaps, const std::vector<bool>& kept,
               size_t renamed) {
    for (size_t n = 0; n < swaps.size(); ++n) {
        const std::string target = path_in(directory, swaps[n].target);
        if (n < renamed) {
            if (kept[n]) {
                fs_rename_hook(path_in(directory, swaps[n].keep).c_str(), target.c_str());
            } else {
                dos_delete(target.c_str());
            }
        }
        dos_delete(path_in(directory, swaps[n].fresh).c_str());
    }
    dos_sync_directory(path_in(directory, FS_JOURNAL_NAME).c_str());
    drop_journal(directory);
    drop_keeps(directory, swaps, kept);
}

// The engine's journal beside the target belongs to the old file: a copy
// a dead station left unfinished there would be put in place in the new
// file by the next station to open it. It goes before the new file takes
// the name. Once the replacement journal is whole the replacement is
// finished, so the old file stands again without it only when a rename
// fails and the old files are put back: a recovery program has replayed
// its data file's journal when it opened the file, and an index whose
// copy was lost is rebuilt by the next run.
void drop_engine_journal(const std::string& target) {
    std::vector<char> journal(target.size() + 8);
    jnl_name(target.c_str(), journal.data(), static_cast<int>(journal.size()));
    dos_delete(journal.data());
}

// The renames in order, each skipped when its fresh file is
// gone (a run cut short had done it); then the directory is written.
uint16_t rename_all(const char* directory, const std::vector<fs_swap>& swaps, const std::vector<bool>& kept,
                    std::string* failed) {
    for (size_t n = 0; n < swaps.size(); ++n) {
        const std::string fresh = path_in(directory, swaps[n].fresh);
        if (!exists(fresh)) continue;
        drop_engine_journal(path_in(directory, swaps[n].target));
        const uint16_t rc = fs_rename_hook(fresh.c_str(), path_in(directory, swaps[n].target).c_str());
        if (rc != DOS_OK) {
            if (failed != nullptr) *failed = swaps[n].target;
            roll_back(directory, swaps, kept, n);
            return rc;
        }
        step("rename");
    }
    dos_sync_directory(path_in(directory, FS_JOURNAL_NAME).c_str());
    step("synced");
    drop_journal(directory);
    step("done");
    drop_keeps(directory, swaps, kept);
    return DOS_OK;
}

}  // namespace

uint16_t fs_replace_files(const char* directory, const std::vector<fs_swap>& swaps, std::string* failed) {
    std::vector<bool> kept(swaps.size(), false);
    auto give_up = [&](uint16_t rc, const std::string& name) {
        if (failed != nullptr) *failed = name;
        for (size_t n = 0; n < swaps.size(); ++n) {
            if (kept[n]) dos_delete(path_in(directory, swaps[n].keep).c_str());
            dos_delete(path_in(directory, swaps[n].fresh).c_str());
        }
        return rc;
    };
    for (size_t n = 0; n < swaps.size(); ++n) {
        const std::string target = path_in(directory, swaps[n].target);
        const std::string keep = path_in(directory, swaps[n].keep);
        dos_delete(keep.c_str());
        if (!exists(target)) continue;
        const uint16_t rc = dos_link_file(target.c_str(), keep.c_str());
        if (rc != DOS_OK) return give_up(rc, swaps[n].target);
        kept[n] = true;
    }
    step("keep");
    const uint16_t rc = write_journal(directory, journal_text(swaps, kept));
    if (rc != DOS_OK) return give_up(rc, FS_JOURNAL_NAME);
    step("journal");
    return rename_all(directory, swaps, kept, failed);
}

uint16_t fs_finish_replacement(const char* directory, std::string* failed, bool* found) {
    std::vector<fs_swap> swaps;
    std::vector<bool> kept;
    bool present = false;
    const bool whole = read_journal(directory, &swaps, &kept, &present);
    if (found != nullptr) *found = present;
    dos_delete(path_in(directory, FS_JOURNAL_SCRATCH).c_str());
    if (!present) return DOS_OK;
    if (!whole) {
        drop_journal(directory);
        return DOS_OK;
    }
    return rename_all(directory, swaps, kept, failed);
}

uint16_t fs_take_run_lock(const char* directory, int16_t* handle) {
    const std::string name = path_in(directory, FS_RUN_LOCK_NAME);
    uint16_t rc = dos_open(name.c_str(), DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_ALL, handle);
    if (rc == DOS_ENOFILE) rc = dos_create(name.c_str(), 0, handle);
    return rc;
}

fs_set_state fs_settle_before_open(const char* directory, std::string* failed, uint16_t* error) {
    // A running recovery holds every old file deny-all until its journal is
    // gone, so that without a journal the opens that follow see one set.
    if (!exists(path_in(directory, FS_JOURNAL_NAME))) return fs_set_state::ready;
    int16_t lock = -1;
    uint16_t rc = fs_take_run_lock(directory, &lock);
    for (int n = 1; rc == DOS_EACCESS && n < LOCK_TRIES; ++n) {
        clock_wait_other_ms(LOCK_PAUSE_MS);
        rc = fs_take_run_lock(directory, &lock);
    }
    if (rc != DOS_OK) {
        if (failed != nullptr) *failed = FS_RUN_LOCK_NAME;
        if (error != nullptr) *error = rc;
        return rc == DOS_EACCESS ? fs_set_state::recovery_running : fs_set_state::unfinished;
    }
    // Under the lock: another station may have finished it meanwhile.
    rc = fs_finish_replacement(directory, failed);
    dos_close(lock);
    if (error != nullptr) *error = rc;
    return rc == DOS_OK ? fs_set_state::ready : fs_set_state::unfinished;
}
