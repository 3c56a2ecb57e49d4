// Loading screen files into windows, writing windows back, paging a set.
#include "base/screen_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/buffered_reader.h"
#include "base/keyboard.h"
#include "base/sound.h"
#include "base/window_services.h"
#include "platform/dos_file.h"
#include "platform/video.h"

// Turns stored window records into open windows, by place in a file or as a whole set kept by id,
// and also writes and pages them. The file entry points wrap a DOS handle in a byte source and
// hand it to the _from and _with readers, which decode a record and then open and fill its window.
// Each set slot pairs a pointer with a serial, and lookups go through scr_window so that a window
// closed elsewhere is not used. Reading a header also changes shared background and placement
// globals.
const char* scr_data_path = nullptr;

namespace {

constexpr int FIRST_ID = 1;
constexpr int LAST_ID = SCR_SLOTS - 1;

const char* const TOO_FEW_LINES = "Unsupported Video Mode, Not Enough Lines Available.  Needs :";
const char* const NOT_FOUND = "FILE NOT FOUND";
constexpr int TOO_FEW_LINES_PAUSE_MS = 4000;

// A source reading an open file through the library's buffered reader.
struct file_source_state {
    int16_t handle;
};
size_t file_read(void* context, uint8_t* destination, size_t n) {
    return rd_read(static_cast<file_source_state*>(context)->handle, destination, n);
}
bool file_at_end(void* context) { return rd_at_end(static_cast<file_source_state*>(context)->handle); }

void console(const char* text) { bios_console_write(text, std::strlen(text)); }

// Windows are looked up by serial first, so one already closed elsewhere is passed over; a second
// call finds the slots empty.
void close_set_windows(scr_set* set) {
    for (int id = FIRST_ID; id <= LAST_ID; ++id) {
        win_record* w = scr_window(set, id);
        win_close(&w);
        set->windows[id] = nullptr;
    }
    win_record* background = win_find_open(set->background_window, set->background_serial);
    win_close(&background);
    set->background_window = nullptr;
}

// Forgets the windows without closing them, so a set still holding some has to go through
// scr_free_set first. The old slots are not read, so they may be uninitialised.
void clear_set(scr_set* set) {
    for (int id = 0; id < SCR_SLOTS; ++id) {
        set->windows[id] = nullptr;
        set->serials[id] = 0;
    }
    set->background_window = nullptr;
    set->background_serial = 0;
    set->file_size = 0;
}

// The source keeps a pointer to state, which must live as long as the source is read.
void open_source(int16_t handle, file_source_state* state, scr_source* source) {
    state->handle = handle;
    *source = {state, file_read, file_at_end};
}

}  // namespace

win_record* scr_window(const scr_set* set, int id) {
    if (set == nullptr || id < FIRST_ID || id > LAST_ID) return nullptr;
    return win_find_open(set->windows[id], set->serials[id]);
}

// --- Reading ------------------------------------------------------------------

int scr_read_header_from(scr_source* source, scr_set* set) {
    const scr_header_def header = scr_decode_header_start(source);
    const int lines = header.lines_needed == 1 ? SCR_FIRST_LINES : header.lines_needed;
    if (lines != SCR_FIRST_LINES && vid_rows == SCR_FIRST_LINES) win_noop();
    // Tested before any global or set field changes, so a refused header leaves them as they were.
    if (lines > vid_rows) {
        char number[8];
        std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(lines));
        console("\r\n");
        console(TOO_FEW_LINES);
        console(number);
        snd_delay(TOO_FEW_LINES_PAUSE_MS);
        console("\r\n");
        return 0;
    }
    vid_background_char = header.background_char;
    win_background.fill_attr = header.background_attr;
    set->background_char = header.background_char;
    set->background_attr = header.background_attr;
    set->lines_needed = static_cast<uint8_t>(lines);
    set->background_window = nullptr;
    set->background_serial = 0;
    // Parts are told apart by their order alone; from the third on, only the flag byte is
    // consumed. A source that runs out gives flag 0, which also ends the loop.
    for (int part = 1;; ++part) {
        const uint8_t flag = scr_decode_flag(source);
        if (flag == 0) break;
        if (part == 1) {
            scr_read_window_from(source, &set->background_window);
            if (set->background_window != nullptr) set->background_serial = set->background_window->serial;
        } else if (part == 2) {
            scr_decode_placements(source);
        }
    }
    return 1;
}

namespace {

int open_library_window(const scr_window_def& def) {
    return win_open(def.id, def.x, def.y, def.width, def.height, def.fill_attr, def.border_attr, def.shadow,
                    def.border, def.title_pos, def.title);
}

}  // namespace

const scr_window_ops scr_library_window_ops = {open_library_window, false};

void scr_read_window_from(scr_source* source, win_record** target) {
    scr_read_window_with(source, target, scr_library_window_ops);
}

// The record is decoded before the old window is touched, and the old one is closed even when no
// new one can be made. After a complete record the caller can go on reading whether or not the
// window opened.
void scr_read_window_with(scr_source* source, win_record** target, const scr_window_ops& ops) {
    scr_window_def def;
    scr_decode_window(source, &def);
    bool was_visible = false;
    if (*target != nullptr) {
        was_visible = (*target)->visible != 0;
        win_close(target);
    }
    // A record cut short by the end of the file makes no window; runs cut
    // short end the window's runs there.
    if (!def.head_complete) return;
    if (!ops.open(def)) return;
    *target = win_top;
    for (size_t i = 0; i < def.runs.size(); ++i) {
        const scr_run& run = def.runs[i];
        if (!ops.counted_runs) {
            win_write(reinterpret_cast<const char*>(run.text.data()), run.attribute, run.column, run.row,
                      *target);
            continue;
        }
        // A counted run keeps its 0 bytes; only a run the end of the file
        // cut short ends at the bytes that were there.
        size_t length = run.text.size() - 1;
        // With a stored length of 10 and 4 bytes delivered, the text holds those 4 and then zeros;
        // length starts at 10 and goes back to 4.
        if (i + 1 == def.runs.size() && !def.runs_complete)
            while (length > 0 && run.text[length - 1] == 0) --length;
        win_write_run(run.text.data(), length, true, run.attribute, run.column, run.row, *target);
    }
    if (was_visible) win_set_visible(1, *target);
}

// The set's slots must be empty or valid on entry, because a failure closes whatever they hold;
// scr_load_set clears them first. Bytes left after the last record are taken as another record, so
// a cut-off tail fails the load.
int scr_load_set_from(scr_source* source, scr_set* set) {
    int result = SCR_OK;
    if (!scr_read_header_from(source, set)) {
        result = SCR_REFUSED;
    } else {
        while (!source->at_end(source->context)) {
            win_record* w = nullptr;
            scr_read_window_from(source, &w);
            if (w == nullptr) {
                result = SCR_CANNOT_CREATE;
                break;
            }
            // Id 0 has no slot: such a window is dropped, not kept unreachable.
            if (w->id == 0) {
                win_close(&w);
                continue;
            }
            // A later window with the same id takes the slot; the earlier one
            // would be out of every reach, so it is closed.
            win_record* earlier = scr_window(set, w->id);
            win_close(&earlier);
            set->windows[w->id] = w;
            set->serials[w->id] = w->serial;
        }
    }
    if (result != SCR_OK) close_set_windows(set);
    return result;
}

int scr_load_set(scr_set* set) {
    char name[SCR_PATH_MAX];
    std::memcpy(name, set->file_path, sizeof name);
    name[SCR_PATH_MAX - 1] = 0;
    clear_set(set);
    char found[SCR_PATH_MAX] = {};
    win_services_search(found, name, win_services_search_list());
    if (found[0] == 0) return SCR_NOT_FOUND;
    // Screen files are only read: a read-only installation must load them.
    int16_t handle = -1;
    if (dos_open(found, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) != DOS_OK) return SCR_CANNOT_OPEN;
    rd_switch_off();
    int64_t size = 0;
    dos_seek(handle, 0, DOS_SEEK_END, &size);
    int64_t start = 0;
    dos_seek(handle, 0, DOS_SEEK_SET, &start);
    // The low 16 bits are kept as a signed number: a file of 40000 bytes is recorded as -25536.
    set->file_size = static_cast<int16_t>(size & 0xFFFF);
    // Replaced only once the file is open, so after SCR_NOT_FOUND or SCR_CANNOT_OPEN file_path
    // still holds the name that was asked for.
    std::memcpy(set->file_path, found, sizeof set->file_path);

    file_source_state state;
    scr_source source;
    open_source(handle, &state, &source);
    const int result = scr_load_set_from(&source, set);
    rd_switch_off();
    dos_close(handle);
    return result;
}

void scr_free_set(scr_set* set) {
    if (set != nullptr) close_set_windows(set);
}

// The caller opens, positions and closes the handle, and has to read the header before the first
// window.
int scr_read_header(int16_t handle, scr_set* set) {
    file_source_state state;
    scr_source source;
    open_source(handle, &state, &source);
    return scr_read_header_from(&source, set);
}

void scr_read_window(int16_t handle, win_record** target) {
    scr_read_file_window(handle, target, scr_library_window_ops);
}

void scr_read_file_window(int16_t handle, win_record** target, const scr_window_ops& ops) {
    file_source_state state;
    scr_source source;
    open_source(handle, &state, &source);
    scr_read_window_with(&source, target, ops);
}

void scr_skip_window(int16_t handle) {
    file_source_state state;
    scr_source source;
    open_source(handle, &state, &source);
    scr_window_def def;
    scr_decode_window(&source, &def);
}

void scr_load_windows(const char* full_path, int first, int n, win_record** array) {
    // Old contents are overwritten, not closed. The slots must be none because
    // scr_read_window_from closes what its target holds.
    for (int i = 0; i < n; ++i) array[i] = nullptr;
    int16_t handle = -1;
    if (dos_open(full_path, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) != DOS_OK) return;
    rd_switch_off();
    file_source_state state;
    scr_source source;
    open_source(handle, &state, &source);
    auto* header = new scr_set{};
    if (scr_read_header_from(&source, header)) {
        win_record* background = win_find_open(header->background_window, header->background_serial);
        win_close(&background);
        // With first = 3 and n = 2, two records are skipped and the third and fourth are loaded. A
        // first below 1 acts as 1.
        for (int i = 1; i < first && !source.at_end(source.context); ++i) {
            scr_window_def skipped;
            scr_decode_window(&source, &skipped);
        }
        // A record that makes no window leaves its slot none and the loop goes on, unlike
        // scr_load_set_from, which stops there.
        for (int i = 0; i < n && !source.at_end(source.context); ++i) scr_read_window_from(&source, &array[i]);
    }
    delete header;
    rd_switch_off();
    dos_close(handle);
}

// Only a failed search ends the program. When the file is found but cannot be opened, or its
// header is refused, the call returns with the slots all none, which the caller has to check.
void scr_load_windows_or_exit(const char* name, int first, int n, win_record** array) {
    std::string list = win_services_search_list();
    list += ";";
    if (scr_data_path != nullptr) list += scr_data_path;
    char found[SCR_PATH_MAX] = {};
    win_services_search(found, name, list.c_str());
    if (found[0] == 0) {
        console("\"");
        console(name);
        console("\" ");
        console(NOT_FOUND);
        console("\r\n");
        std::exit(SCR_EXIT_FATAL);
    }
    scr_load_windows(found, first, n, array);
}

// --- Writing ------------------------------------------------------------------

uint16_t scr_write_window(int16_t handle, const win_record* window) {
    if (window == nullptr) return DOS_OK;
    std::vector<uint8_t> bytes;
    scr_encode_window(window, &bytes);
    uint32_t done = 0;
    const uint16_t result = dos_write(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    if (result != DOS_OK) return result;
    // DOS reports success for a write cut off by a full disk and gives the smaller count, so the
    // count has to be compared.
    if (done != bytes.size()) return DOS_EDISK_FULL;
    return DOS_OK;
}

// --- Paging -------------------------------------------------------------------

int scr_next_window(int id, int step, const scr_set* set) {
    // id itself is not tested, and getting it back means that nothing was found. step must not be
    // 0, or the loop could stay on one id for good.
    for (int next = id + step; next >= FIRST_ID && next <= LAST_ID; next += step)
        if (scr_window(set, next) != nullptr) return next;
    return id;
}

int scr_page_windows(int n, scr_set* set) {
    int first = 0, last = 0;
    for (int id = FIRST_ID; id <= LAST_ID; ++id)
        if (scr_window(set, id) != nullptr) {
            if (first == 0) first = id;
            last = id;
        }
    if (first == 0) return 0;
    // n = 5 hides ids up to 5 and skips none; n = -3 hides ids up to 3 and keeps window 3 out of
    // the paging.
    const int skipped = n <= 0 ? -n : 0;
    const int end = n <= 0 ? -n : n;
    auto show_upto_end = [&](int flag) {
        for (int id = first; id <= end && id <= LAST_ID; ++id) win_set_visible(flag, scr_window(set, id));
    };
    show_upto_end(0);

    // With windows 1 to 5 and n = -3 the search goes down from 3 and starts at 2; with n = 5 it
    // goes up from 0 and starts at 1.
    int current = scr_next_window(skipped, first < skipped ? -1 : 1, set);
    if (current == skipped) current = 0;
    uint8_t key = 0;
    int chosen = 0;
    while (current != 0 && key != KEY_ENTER) {
        win_record* w = scr_window(set, current);
        win_set_visible(1, w);
        if (kbd_read_hook == nullptr) kbd_init();
        key = kbd_read_hook();
        if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
        // Looked up again and not taken from w, because the window may have been closed during the
        // wait for a key.
        win_set_visible(0, scr_window(set, current));
        int step = 0;
        int target = current;
        if (key == KEY_ESC) {
            current = 0;
            break;
        }
        if (key == KEY_ENTER) {
            chosen = current;
            break;
        }
        if ((key == 'N' || key == KEY_RIGHT || key == KEY_DOWN) && current < last) {
            step = 1;
            target = scr_next_window(current, 1, set);
        } else if ((key == 'P' || key == KEY_UP || key == KEY_LEFT) && current > first) {
            step = -1;
            target = scr_next_window(current, -1, set);
        } else if (key == KEY_HOME) {
            step = 1;
            target = first;
        } else if (key == KEY_END) {
            step = -1;
            target = last;
        }
        // With 3 skipped and windows 1 to 3 open, N on window 2 lands on 3; nothing lies above it,
        // so the search turns round and comes back to 2.
        if (step != 0 && target == skipped) {
            target = scr_next_window(target, step, set);
            if (target == skipped) target = scr_next_window(target, -step, set);
        }
        // A window closed meanwhile leaves nothing to show.
        current = scr_window(set, target) != nullptr ? target : 0;
    }
    show_upto_end(1);
    return chosen;
}
