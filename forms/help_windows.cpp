#include "forms/help_windows.h"

#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "base/windows.h"

win_record* hlp_open_window(const hlp_window_def* def) {
    if (def == nullptr) return nullptr;
    if (!win_open(0, def->column, def->row, def->width, def->height, def->fill_attr, def->border_attr,
                  def->shadow, reinterpret_cast<const uint8_t*>(def->border), def->title_position,
                  def->title)) {
        return nullptr;
    }
    win_record* w = win_top;
    for (int r = 0; r < def->height; ++r) {
        std::string line = def->lines[r];
        line.resize(def->width, ' ');
        win_write(line.c_str(), def->fill_attr, 1, r + 1, w);
    }
    for (size_t i = 0; i < def->run_count; ++i) {
        const hlp_attr_run& run = def->runs[i];
        win_set_attr_run(run.count, run.attr, run.column, run.row, w);
    }
    return w;
}

void hlp_init() {
    static bool started = false;
    if (started) return;
    started = true;
    // The keyboard, unless a program or test already reads keys its own way.
    if (kbd_read_hook == nullptr) kbd_init();
}

hlp_profile hlp_profile_in_use = HLP_PROFILE_LIBRARY;

namespace {
win_record* open_library(hlp_window_id id) {
    hlp_init();
    const hlp_window_def* def = hlp_window_definition(id, hlp_profile_in_use);
    return hlp_open_window(def != nullptr ? def : hlp_window_definition(id, HLP_PROFILE_LIBRARY));
}
}  // namespace

win_record* hlp_palette_chart() { return open_library(HLP_PALETTE_CHART); }
win_record* hlp_palette() { return open_library(HLP_PALETTE); }
win_record* hlp_pick_character() { return open_library(HLP_PICK_CHARACTER); }
win_record* hlp_directory() { return open_library(HLP_DIRECTORY); }
win_record* hlp_manual_commands() { return open_library(HLP_MANUAL_COMMANDS); }
win_record* hlp_file_recovery() { return open_library(HLP_FILE_RECOVERY); }
win_record* hlp_choose() { return open_library(HLP_CHOOSE); }
win_record* hlp_box_characters() { return open_library(HLP_BOX_CHARACTERS); }
