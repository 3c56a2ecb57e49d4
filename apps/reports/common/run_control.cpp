/*
 * Takes a report program from start-up to its end: rpt_main calls rpt_init, then rpt_run if that
 * succeeded, and rpt_close in either case. rpt_init opens the files and shows the options dialog;
 * rpt_run asks about the device, opens it as rpt_output_handle and starts the report loop. The
 * report's own steps are reached through hooks, and call() skips those that are null.
 * rpt_abort_hook holds a function that leads to rpt_check_abort, which ends the program once
 * dev_print_status is no longer DEV_STATUS_OK.
 */
#include "apps/reports/common/run_control.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/level_walk.h"
#include "apps/reports/common/run_options.h"
#include "apps/reports/common/sort_index.h"
#include "base/cursor.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/screen_files.h"
#include "base/shared_block.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "forms/field_editor.h"
#include "forms/help_windows.h"
#include "forms/message_boxes.h"
#include "forms/output_device.h"
#include "forms/record_list.h"
#include "forms/screen_saver.h"
#include "forms/startup.h"
#include "menus/choose_box.h"
#include "platform/dos_file.h"

win_record* rpt_print_window = nullptr;
bool rpt_pause_each_page = false;
bool rpt_no_print_window = false;
int16_t rpt_saved_saver_delay = 0;
char rpt_message[128] = "";

void (*rpt_build_bands_hook)() = nullptr;
void (*rpt_run_report_hook)() = nullptr;
void (*rpt_load_printer_codes_hook)() = nullptr;
void (*rpt_opening_codes_hook)() = nullptr;
void (*rpt_closing_codes_hook)() = nullptr;
void (*rpt_reset_totals_hook)() = nullptr;
void (*rpt_start_modules_hook)() = nullptr;
// Called without a null check, so it must stay set. A replacement may return, and rpt_check_abort
// then returns true.
void (*rpt_exit_hook)(int code) = [](int code) { std::exit(code); };

namespace {

const uint8_t single_border[WIN_BORDER_CHARS] = {196, 191, 179, 217, 196, 192, 179, 218};

void call(void (*hook)()) {
    if (hook != nullptr) hook();
}

void start_modules() {
    // The handle table needs no extending: the platform's holds 255 handles.
    cur_init();
    dt_init();
    str_init();
    mem_init();
    gv_attach();
    kbd_init();
    vid_init();
    lib_init();
    chs_init();
    eng_init();
    brw_init();
    hlp_init();
}

// The console screen blank and the background with it, the cursor at the
// top left, where the screen device's first line goes.
void clear_screen() {
    vid_reset_background();
    cur_record home{};
    // Read first, so that the move changes the row and column and keeps the rest of the cursor
    // record.
    cur_control(CUR_READ, &home);
    home.row = 1;
    home.column = 1;
    cur_control(CUR_MOVE, &home);
}

bool screen_device() {
    // Finds CON anywhere in the name, so the blank-padded form matches as well as the trimmed one.
    return std::strstr(rpt_device, "CON") != nullptr;
}

// Opens the device named by rpt_device as the output handle (closing the
// one before); false when it cannot be opened.
bool open_output(const char* device) {
    // A handle of 0 means none is open. It is reset before the new device is created, so a failed
    // open does not leave the closed handle behind.
    if (rpt_output_handle > 0) {
        dos_close(rpt_output_handle);
        rpt_output_handle = 0;
    }
    int16_t handle = 0;
    if (dos_create(device, 0, &handle) != DOS_OK) return false;
    rpt_output_handle = handle;
    return true;
}

void close_print_window() {
    if (rpt_print_window != nullptr) win_close(&rpt_print_window);
}

void open_print_window() {
    char first[80];
    std::snprintf(first, sizeof first, "%s %s ***", RPT_TEXT_PRINTING, rpt_device);
    const int longer = int(std::max(std::strlen(RPT_TEXT_PRINTING), std::strlen(RPT_TEXT_KEY_TO_ABORT)));
    // The longer text has 41 characters, so the box is 43 wide and starts at column (80 - 43) / 2
    // = 18.
    const int width = longer + 2;
    if (!win_open(0, int16_t((80 - width) / 2), RPT_BOX_ROW, uint8_t(width), 2, RPT_BOX_ATTR,
                  RPT_BOX_ATTR, RPT_SHADOW, single_border, 255, "")) {
        return;
    }
    rpt_print_window = win_top;
    auto centred = [&](const char* text, int row) {
        const int length = int(std::strlen(text));
        // The 41-character text starts at column (43 - 41) / 2 + 1 = 2; a text as wide as the box
        // or wider starts at 1.
        const int column = length >= width ? 1 : (width - length) / 2 + 1;
        win_write(text, RPT_BOX_ATTR, column, row, rpt_print_window);
    };
    centred(first, 1);
    centred(RPT_TEXT_KEY_TO_ABORT, 2);
    win_set_visible(1, rpt_print_window);
}

// Shows the closing message while the files close.
void close_files_with_message() {
    win_record* wait = nullptr;
    const bool shown = rpt_wait_window(&wait, RPT_TEXT_CLOSING);
    // The files are closed whether or not the message window could be opened.
    rpt_close_files();
    if (shown) win_close(&wait);
}

// One question of the device check: the upper-case answer, or NUL after Esc.
char ask(const char* question, const char* initial, msg_check check) {
    char answer[4] = "";
    msg_prompt_value(answer, 'C', question, initial, "U", "", check, nullptr);
    // Esc gives NUL whatever the field holds; an empty field gives NUL too, and rpt_device_ready
    // treats both as a refusal.
    if (fld_exit_key == KEY_ESC) return '\0';
    return answer[0];
}

// The parallel port of the device: LPT2 and LPT3 their own, PRN and
// LPT1 the first.
int printer_port() {
    const char* lpt = std::strstr(rpt_device, "LPT");
    // A bare LPT has the closing NUL at lpt[3] and falls through to port 1, as LPT4 does.
    if (lpt != nullptr && lpt[3] >= '1' && lpt[3] <= '3') return lpt[3] - '0';
    return 1;
}

int check_yes_no(const char* text) {
    return text[0] == 'Y' || text[0] == 'N';
}

// A fatal report closes the files (a reader has nothing to write back)
// and drops the sort index.
void fatal_close() { rpt_close_files(); }

void abort_run_hook() {
    rpt_check_abort();
}

// While the sort index is built nothing is printed yet: a key the operator
// presses stops the run.
void abort_sort_hook() {
    if (kbd_poll_hook() != 0) {
        // The key is taken out of the keyboard so that it does not answer a later question; the
        // status set next makes rpt_check_abort end the run.
        kbd_read_hook();
        dev_print_status = DEV_STATUS_ABORTED;
    }
    rpt_check_abort();
}

}  // namespace

void rpt_restore_screen() {
    vid_background_char = ' ';
    vid_clear_background();
}

void rpt_error_box(const char* message) {
    snd_beep(1);
    rpt_restore_screen();
    msg_show(RPT_TEXT_ERROR_TITLE, message, RPT_ERROR_SECONDS);
}

// On true the caller owns the window and must close it with win_close; on false the pointer is
// null and there is nothing to close.
bool rpt_wait_window(win_record** window, const char* message) {
    const int length = int(std::strlen(message));
    if (!win_open(0, int16_t((80 - length) / 2), RPT_BOX_ROW, uint8_t(length), 1, RPT_BOX_ATTR,
                  RPT_BOX_ATTR, RPT_SHADOW, single_border, 255, "")) {
        *window = nullptr;
        return false;
    }
    *window = win_top;
    win_write(message, RPT_BOX_ATTR, 1, 1, *window);
    win_set_visible(1, *window);
    return true;
}

int rpt_check_retry_answer(const char* text) {
    return text[0] == 'A' || text[0] == 'R' || text[0] == 'I';
}

// Asks until there is a decision. A printer is tested on each pass, the screen counts as Y without
// a question, and for another device the operator's word is taken. The printer codes are loaded
// only once the device is accepted.
bool rpt_device_ready() {
    char answer = '\0';
    for (;;) {
        if (std::strstr(rpt_device, "LPT") != nullptr || std::strstr(rpt_device, "PRN") != nullptr) {
            if (prn_ready(printer_port())) {
                answer = ask(RPT_TEXT_PRINTER_READY, "Y", check_yes_no);
            } else {
                snd_beep(1);
                answer = ask(RPT_TEXT_PRINTER_OFFLINE, "R", rpt_check_retry_answer);
            }
        } else if (screen_device()) {
            answer = 'Y';
        } else {
            answer = ask(RPT_TEXT_DEVICE_READY, "Y", check_yes_no);
        }
        // R is not in the list, so Retry goes round again and tests the printer anew.
        if (answer == '\0' || std::strchr("YNIA", answer) != nullptr) break;
    }
    if (answer == '\0' || answer == 'N' || answer == 'A') return false;
    call(rpt_load_printer_codes_hook);
    return true;
}

bool rpt_check_abort() {
    if (dev_print_status == DEV_STATUS_OK) return false;
    win_close_all();
    clear_screen();
    // win_close_all has closed this window, so the pointer must not be used again.
    rpt_print_window = nullptr;
    // Of the states that end a run, DEV_STATUS_STOPPED alone gets a closing line end, written
    // while the handle is still open.
    if (dev_print_status == DEV_STATUS_STOPPED && rpt_output_handle > 0) {
        uint32_t done = 0;
        dos_write(rpt_output_handle, "\r\n", 2, &done);
    }
    close_files_with_message();
    rpt_exit_hook(0);
    // Reached only when rpt_exit_hook returns, which std::exit does not do.
    return true;
}

bool rpt_prepare_run() {
    rpt_saved_saver_delay = ssv_delay;
    ssv_delay = 0;
    // abort_run_hook does not look at the keyboard, so another hook stands in while the index is
    // built. The run's own hook is back before the first output.
    void (*run_hook)() = rpt_abort_hook;
    rpt_abort_hook = abort_sort_hook;
    rpt_build_sort_index();
    rpt_abort_hook = run_hook;
    clear_screen();
    const char* message = nullptr;
    // The device is opened only after the operator has accepted it, and the two failures get
    // different messages.
    if (!rpt_device_ready()) {
        message = RPT_TEXT_ACCESS_DENIED;
    } else if (!open_output(rpt_device)) {
        message = RPT_TEXT_CANNOT_ACCESS;
    }
    if (message != nullptr) {
        rpt_error_box(message);
        return false;
    }
    clear_screen();
    if (!rpt_no_print_window) open_print_window();
    // Comes after open_output, because the codes need an open device.
    call(rpt_opening_codes_hook);
    return true;
}

void rpt_finish() {
    const int length = int(std::strlen(RPT_TEXT_NO_MORE_DATA));
    // On an 80-column screen the 40-character text starts at column (80 - 40) / 2 + 1 = 21.
    win_write(RPT_TEXT_NO_MORE_DATA, RPT_BOX_ATTR, (vid_columns - length) / 2 + 1, 25, nullptr);
    kbd_read_hook();
    call(rpt_closing_codes_hook);
    close_print_window();
    ssv_delay = rpt_saved_saver_delay;
}

void rpt_run() {
    // When preparation fails the report loop is left out, but rpt_finish still waits for a key.
    if (rpt_prepare_run()) call(rpt_run_report_hook);
    rpt_finish();
}

void rpt_close() {
    clear_screen();
    close_files_with_message();
    // The files are closed by now, so a later fatal error must not call fatal_close.
    eng_fatal_hook = nullptr;
}

// rpt_message doubles as the error flag: the first failure fills it, and the screen file is loaded
// only while it is empty. rpt_settings must be set beforehand. False means a failed start or Esc
// in the dialog.
bool rpt_init() {
    if (rpt_start_modules_hook != nullptr) {
        rpt_start_modules_hook();
    } else {
        start_modules();
    }
    rpt_install_list_hooks();
    rpt_abort_hook = abort_run_hook;
    // Other stations go on using the files while the report reads them.
    eng_shared_mode = 1;
    eng_fatal_hook = fatal_close;
    ssv_delay = 0;
    std::strcpy(rpt_device, "CON");
    open_output(rpt_device);
    call(rpt_reset_totals_hook);
    rpt_message[0] = '\0';
    rpt_pause_each_page = false;
    rpt_no_print_window = false;

    clear_screen();
    if (rpt_settings->from_menu_only && !gv_from_menu) {
        std::snprintf(rpt_message, sizeof rpt_message, "%s", RPT_TEXT_NOT_FROM_MENU);
    } else if (!cfg_check_path_argument()) {
        std::snprintf(rpt_message, sizeof rpt_message, "%s", RPT_TEXT_INVALID_PATH);
    } else {
        win_record* wait = nullptr;
        if (!rpt_wait_window(&wait, RPT_TEXT_INITIALIZING)) {
            std::snprintf(rpt_message, sizeof rpt_message, "%s", RPT_TEXT_NO_WINDOW);
        } else {
            rpt_open_files();
            win_close(&wait);
            if (!rpt_all_open) {
                std::snprintf(rpt_message, sizeof rpt_message, "%s", RPT_TEXT_CANNOT_OPEN);
            }
        }
    }
    static scr_set windows;
    static scr_set help;
    if (rpt_message[0] == '\0') {
        // Being static, the set keeps its contents between calls, so it is emptied before each
        // load.
        windows = scr_set{};
        std::snprintf(windows.file_path, sizeof windows.file_path, "%s.QSW",
                      rpt_settings->screen_file);
        if (scr_load_set(&windows) != SCR_OK) {
            std::snprintf(rpt_message, sizeof rpt_message, "%s%s.QSW", RPT_TEXT_NO_FILTER_WINDOW,
                          rpt_settings->screen_file);
        }
    }
    if (rpt_message[0] != '\0') {
        rpt_error_box(rpt_message);
        rpt_restore_screen();
        return false;
    }
    help = scr_set{};
    std::snprintf(help.file_path, sizeof help.file_path, "%s.QSH", rpt_settings->screen_file);
    // Unlike the filter window, the help file is optional: without it the help window pointer
    // stays null and the dialog still runs.
    const bool have_help = scr_load_set(&help) == SCR_OK;
    win_redraw_all();
    rpt_default_options();
    rpt_options_window = scr_window(&windows, 1);
    rpt_option_help_window = have_help ? scr_window(&help, 1) : nullptr;
    if (rpt_options_window != nullptr) win_set_visible(1, rpt_options_window);
    rpt_show_options();
    const uint8_t last = rpt_options_dialog();
    win_close_all();
    // Both windows went with win_close_all, so their pointers are cleared.
    rpt_options_window = nullptr;
    rpt_option_help_window = nullptr;
    clear_screen();
    if (last == KEY_ESC) return false;
    // Done after the dialog, so that the screen length replaces the length typed there, and before
    // the bands hook, which builds the page image from rpt_page_length.
    if (screen_device()) {
        rpt_page_length = RPT_SCREEN_LENGTH;
        rpt_pause_each_page = true;
        rpt_no_print_window = true;
    }
    call(rpt_build_bands_hook);
    rpt_restore_screen();
    return true;
}

int rpt_main() {
    if (rpt_init()) rpt_run();
    rpt_close();
    return 0;
}
