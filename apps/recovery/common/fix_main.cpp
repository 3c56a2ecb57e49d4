/*
 * Runs a recovery program from start-up to exit code. fix_main starts the modules, refuses a wrong
 * start, lets the operator choose files, opens the chosen set into a hold and passes that hold to
 * fix_run_set. The outcome then picks the ending: a closing message, the open-failure boxes, or a
 * completion line that waits for a key. While the run works, the fatal hook and the screen saver
 * delay are changed, and each path out of the run must put both back.
 */
#include "apps/recovery/common/fix_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/memo/memo_field.h"
#include "apps/recovery/common/file_choice.h"
#include "apps/recovery/common/recovery_screens.h"
#include "apps/recovery/common/set_run.h"
#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/shared_block.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "forms/help_windows.h"
#include "forms/logon.h"
#include "forms/message_boxes.h"
#include "forms/screen_saver.h"
#include "forms/startup.h"
#include "menus/manual_viewer.h"
#include "menus/menu_engine.h"

namespace {

constexpr uint8_t BANNER_ATTR = 31;
constexpr uint8_t BANNER_SHADOW = 8;
constexpr int BANNER_ROW = 12;
constexpr int HINT_ROW = 23;
constexpr double BOX_SECONDS = 4.0;

void start_modules(const fix_set& set) {
    // The handle table needs no extending: the platform's holds 255 handles.
    cur_init();
    str_init();
    mem_init();
    gv_attach();
    kbd_init();
    sec_init();
    vid_init();
    lib_init();
    eng_init();
    mnu_init();
    man_init();
    // The memo module starts just for sets that ask for it; the patient set does, the doctor and
    // family sets do not.
    if (set.memo_module) memo_init();
}

void clear_screen() {
    vid_reset_background();
    win_redraw_all();
}

// Hands back the failure code, so a refusal in fix_main is a single return statement.
int stop(const char* text) {
    snd_beep(1);
    msg_show(FIX_TEXT_ERROR, text, BOX_SECONDS);
    clear_screen();
    return FIX_EXIT_NOT_DONE;
}

win_record* open_banner(const char* text) {
    const int width = static_cast<int>(std::strlen(text));
    const uint8_t no_border[WIN_BORDER_CHARS] = {};
    // Centres the text on an 80-column screen: the 37 characters of FIX_TEXT_INITIALIZING start at
    // column (80 - 37) / 2 = 21. A null return is no error for the caller, which goes on without a
    // banner.
    if (!win_open(0, int16_t((80 - width) / 2), BANNER_ROW, uint8_t(width), 1, BANNER_ATTR, BANNER_ATTR, BANNER_SHADOW,
                  no_border, 255, "")) {
        return nullptr;
    }
    win_record* banner = win_top;
    win_write(text, BANNER_ATTR, 1, 1, banner);
    win_set_visible(1, banner);
    return banner;
}

int open_failed() {
    snd_beep(1);
    msg_show(FIX_TEXT_OPEN_FAILED_TITLE, FIX_TEXT_OPEN_FAILED, BOX_SECONDS);
    msg_show("", FIX_TEXT_DENIED, BOX_SECONDS);
    clear_screen();
    return FIX_EXIT_NOT_DONE;
}

// Returns FIX_EXIT_DONE, which suits an operator's abort; the create_failed case shows the same
// message but drops this value and returns its own code.
int closing(win_record* window) {
    msg_show("", FIX_TEXT_CLOSING, BOX_SECONDS);
    if (window != nullptr) win_set_visible(0, window);
    clear_screen();
    return FIX_EXIT_DONE;
}

void retitle(win_record* window, const fix_set& set) {
    std::snprintf(window->title, sizeof window->title, "%s%s", FIX_TEXT_TITLE, set.title);
    win_clear(window);
    win_set_visible(1, window);
    win_refresh(window);
}

// With files A and B left out, the line reads "Process Completed - Not Processed: A, B - Press Any
// Key to Continue".
std::string completed_text() {
    if (fix_not_processed.empty()) return FIX_TEXT_COMPLETED;
    std::string text = FIX_TEXT_COMPLETED_EXCEPT;
    for (size_t n = 0; n < fix_not_processed.size(); ++n) text += (n == 0 ? "" : ", ") + fix_not_processed[n].file;
    return text + FIX_TEXT_PRESS_ANY_KEY;
}

}  // namespace

int fix_main(const fix_set& set) {
    // The refusals below beep and show message boxes, so the modules must be started before the
    // first check.
    start_modules(set);
    clear_screen();
    if (!gv_from_menu) return stop(FIX_TEXT_NOT_FROM_MENU);
    if (!cfg_check_path_argument()) return stop(FIX_TEXT_INVALID_PATH);
    char directory[FIX_PATH_BUFFER];
    str_remove_blanks(directory, cfg_data_path);
    // A path that is not empty gets its closing backslash, so C:\DATA becomes C:\DATA\; an empty
    // one stays empty.
    if (directory[0] != '\0' && directory[std::strlen(directory) - 1] != '\\') std::strcat(directory, "\\");
    rpt_field_setup();
    eng_shared_mode = 0;  // the run has the files to itself

    man_open(FIX_MANUAL_FILE);
    fix_grid_help = man_available() ? man_view : nullptr;
    win_record* window = hlp_file_recovery();
    if (window == nullptr) return stop(FIX_TEXT_OPEN_FAILED_TITLE);
    win_set_visible(1, window);
    fix_choice choice;
    // The choice ends with Esc or F10 alone, so anything but Esc means go on. Nothing has been
    // opened yet, and leaving here counts as done.
    if (fix_choose_files(set, choice, window) == KEY_ESC) {
        win_set_visible(0, window);
        clear_screen();
        return FIX_EXIT_DONE;
    }

    win_record* banner = open_banner(FIX_TEXT_INITIALIZING);
    fix_set_hold hold;
    const fix_open_result opened = fix_open_files(set, choice, directory, hold);
    // The banner goes before the result is looked at, so it is off the screen on both paths.
    if (banner != nullptr) win_close(&banner);
    if (opened != fix_open_result::opened) {
        win_set_visible(0, window);
        return open_failed();
    }

    // From here a fatal engine stop removes the temporary files of the file being repaired.
    // fix_fatal_cleanup does nothing when no file is in work or a replacement is under way, so
    // leaving it registered for exit does no harm after a normal end.
    eng_fatal_hook = fix_fatal_cleanup;
    // Any other way out (a memory stop, a key script used up) goes through
    // exit: the temporary files go then as well.
    static const bool at_exit = std::atexit(fix_fatal_cleanup) == 0;
    (void)at_exit;
    // The delay is zero while the run works; the saved value goes back on each path below, and a
    // new outcome case must restore it too.
    const int16_t saver_delay = ssv_delay;
    ssv_delay = 0;
    retitle(window, set);
    fix_install_screens();
    const fix_set_outcome outcome = fix_run_set(set, choice, directory, window, hold);
    // Taken from the list of files not processed, not from the outcome: replace_failed shares the
    // ending of completed, and a file on that list makes the exit code 1.
    int code = fix_not_processed.empty() ? FIX_EXIT_DONE : FIX_EXIT_NOT_DONE;
    switch (outcome) {
    case fix_set_outcome::completed:
    case fix_set_outcome::replace_failed:
        break;
    case fix_set_outcome::aborted:
        eng_fatal_hook = nullptr;
        ssv_delay = saver_delay;
        return closing(window);
    case fix_set_outcome::create_failed:
        eng_fatal_hook = nullptr;
        ssv_delay = saver_delay;
        closing(window);
        return FIX_EXIT_NOT_DONE;
    case fix_set_outcome::open_failed:
        eng_fatal_hook = nullptr;
        ssv_delay = saver_delay;
        win_set_visible(0, window);
        return open_failed();
    }
    eng_fatal_hook = nullptr;
    win_write(std::string(78, ' ').c_str(), 0, 1, HINT_ROW, window);
    snd_beep(2);
    win_message_line(window, completed_text().c_str());
    // Restored before the key wait, so the operator's own delay applies again while the completion
    // line stands.
    ssv_delay = saver_delay;
    kbd_read_hook();
    win_message_line(window, "");
    win_set_visible(0, window);
    clear_screen();
    return code;
}
