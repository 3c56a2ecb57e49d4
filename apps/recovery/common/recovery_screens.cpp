/*
 * Puts the recovery run's questions and warnings on the screen in small boxes that the run reaches
 * through fix_run_hooks. A refused key opens a box and, when purging, goes on to the duplicate
 * resolution; a keypress during a pass opens the abort question. fix_install_screens must run
 * before a repair for these boxes to appear. A box that cannot be opened never cancels a decision:
 * the resolution and the abort question go ahead without it.
 */
#include "apps/recovery/common/recovery_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "apps/recovery/common/duplicate_dialog.h"
#include "apps/recovery/common/duplicate_key.h"
#include "base/keyboard.h"
#include "base/sound.h"
#include "base/windows.h"
#include "forms/message_boxes.h"

namespace {

constexpr uint8_t BOX_ATTR = 78;
constexpr uint8_t BOX_SHADOW = 8;
constexpr uint8_t NO_BORDER[WIN_BORDER_CHARS] = {};
constexpr double BOX_SECONDS = 4.0;

// A borderless box of the width centred on the screen in the row.
win_record* open_box(int width, int row, int height) {
    // Integer division rounds the left column down: a width of 47 gives (80 - 47) / 2 = 16.
    if (!win_open(0, int16_t((80 - width) / 2), int16_t(row), uint8_t(width), uint8_t(height), BOX_ATTR, BOX_ATTR,
                  BOX_SHADOW, NO_BORDER, 0, "")) {
        return nullptr;
    }
    win_record* window = win_top;
    win_set_visible(1, window);
    win_refresh(window);
    return window;
}

std::string index_line(int index) {
    char number[8];
    std::snprintf(number, sizeof number, "%2d", index);
    return std::string(FIX_TEXT_DUPLICATE) + " " + number;
}
std::string key_line(const char* key) {
    return std::string("Key Value - ") + std::string(key).substr(0, FIX_KEY_SHOWN);
}
// Fits the wider of the two lines; the 3 is the blank and the two-digit index number that
// index_line appends.
int duplicate_width() {
    return static_cast<int>(std::max(std::strlen("Key Value -") + 36, std::strlen(FIX_TEXT_DUPLICATE) + 3));
}

}  // namespace

void fix_duplicate_box(fix_file_run& run, int index, const char* key) {
    snd_beep(1);
    win_record* window = open_box(duplicate_width(), 8, 3);
    if (window != nullptr) {
        win_write(index_line(index).c_str(), 0, 1, 1, window);
        win_write(key_line(key).c_str(), 0, 1, 3, window);
    }
    if (run.purge) {
        // The box stays open behind the resolution, so the refused key can still be read while the
        // operator chooses.
        fix_resolve_duplicate(run, index, key);
    } else {
        msg_show("", FIX_TEXT_ANY_KEY, BOX_SECONDS);
    }
    if (window != nullptr) win_close(&window);
}

void fix_refused_again_box(fix_file_run& run, int index, const char* key) {
    (void)run;
    snd_beep(1);
    const int width = std::max(duplicate_width(), static_cast<int>(std::strlen(FIX_TEXT_ANY_KEY)));
    win_record* window = open_box(width, 12, 3);
    // Without a box there is no wait for a key either, and the run simply goes on.
    if (window == nullptr) return;
    win_write(index_line(index).c_str(), 0, 1, 1, window);
    win_write(key_line(key).c_str(), 0, 1, 2, window);
    win_write(FIX_TEXT_ANY_KEY, 0, 1, 3, window);
    kbd_read_hook();
    win_close(&window);
}

bool fix_abort_box(fix_file_run& run, int32_t record, int32_t records) {
    (void)run;
    (void)record;
    (void)records;
    // Polling keeps the pass moving while no key is pressed.
    if (!kbd_poll_hook()) return false;
    snd_beep(2);
    // Takes the interrupting key out of the way, so that an Esc pressed to interrupt does not also
    // answer the question.
    kbd_read_hook();
    const int width =
        static_cast<int>(std::max(std::strlen(FIX_TEXT_CONTINUE_OR_ABORT), std::strlen(FIX_TEXT_ONLY_COMPLETED)));
    win_record* window = open_box(width, 5, 3);
    if (window != nullptr) {
        win_write(FIX_TEXT_CONTINUE_OR_ABORT, 0, 1, 1, window);
        win_write(FIX_TEXT_ONLY_COMPLETED, 0, 1, 3, window);
    }
    uint8_t key = 0;
    while (key != KEY_F10 && key != KEY_ESC) key = kbd_read_hook();
    if (window != nullptr) win_close(&window);
    return key == KEY_ESC;
}

// Leaves the progress and pass_done hooks as they are.
void fix_install_screens() {
    fix_run_hooks.duplicate = fix_duplicate_box;
    fix_run_hooks.ask_duplicate = fix_ask_duplicate;
    fix_run_hooks.refused_again = fix_refused_again_box;
    fix_run_hooks.abort_requested = fix_abort_box;
}
