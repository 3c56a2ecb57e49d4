/*
 * Runs the menu program from start-up to orderly end. run_main starts the runtime modules, refuses
 * to go on unless it was started from the loop, loads the settings into run, has a menu file
 * chosen and then stays in the key loop until the operator quits. Both ways out after the settings
 * are loaded pass through finish(), which stores a changed screen-saver delay and leaves a blank
 * screen. An item that hands a program over ends the process in run_by_exit and so does not reach
 * finish().
 */
#include "apps/menu/start_up.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/menu/batch_file.h"
#include "apps/menu/directories.h"
#include "apps/menu/key_loop.h"
#include "apps/menu/menu_files.h"
#include "apps/menu/program_state.h"
#include "apps/menu/run_programs.h"
#include "apps/menu/zn_hand_off.h"
#include "apps/menu/zn_settings.h"
#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/shared_block.h"
#include "base/video.h"
#include "forms/field_editor.h"
#include "forms/file_chooser.h"
#include "forms/screen_saver.h"
#include "utilrt/base/helpers.h"
#include "utilrt/base/keyboard.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/base/start_up.h"
#include "utilrt/base/windows.h"
#include "utilrt/forms/password_change.h"
#include "utilrt/forms/rules.h"
#include "utilrt/forms/start_up.h"
#include "utilrt/menus/choose_box.h"
#include "utilrt/menus/manual_viewer.h"
#include "utilrt/menus/menu_engine.h"

namespace {

constexpr char NOT_FROM_LOOP[] = "Please Start The Menu via STARTZN.BAT";
constexpr char NO_MENU[] = "No Menu Selected";
constexpr uint8_t NO_MENU_COLOUR = 15;
constexpr int NO_MENU_ROW = 25;
constexpr double NO_MENU_SECONDS = 2;

void clear_screen() {
    vid_reset_background();
    ut::win_redraw_all();
}

// A file the chooser picked: its directory is the data directory.
void take_chooser_directory(const char* directory) { run.data_directory = directory; }

void no_menu_selected() {
    const ut::pstr text = ut::str_centre(ut::pstr(NO_MENU), 80);
    ut::win_write(text, NO_MENU_COLOUR, 1, NO_MENU_ROW, nullptr);
    ut::kbd_wait_seconds(NO_MENU_SECONDS);
}

void finish() {
    run_delete_batch_file();
    // The saver's own variable holds the delay in force, so it is copied back before the
    // comparison. The settings file is rewritten only when the value differs from the one loaded.
    run.saver_delay = ::ssv_delay;
    if (run.saver_delay != run.stored_saver_delay) {
        zn_store_saver_delay(zn_settings_file(), static_cast<uint16_t>(run.saver_delay));
    }
    ut::win_close_all();
    clear_screen();
    cur_record cursor{};
    // The record is read first, so that moving the cursor changes nothing in it but column and
    // row.
    cur_control(CUR_READ, &cursor);
    cursor.column = 1;
    cursor.row = 25;
    cur_control(CUR_MOVE, &cursor);
}

} // namespace

void run_start_modules() {
    ut::start_up_common();
    ut::lib_init();
    ut::mnu_init();
    ut::chs_init();
    ut::man_init();
    ut::sec_init();
    // Lets a file picked in the chooser set run.data_directory.
    fch_data_path_hook = take_chooser_directory;
}

int run_main() {
    // Must stay ahead of the module start-up: exit handlers run last registered first, and this
    // text has to come out after the screen is given back.
    run_console_text_init();
    run_start_modules();
    if (!ut::gv_from_menu) {
        clear_screen();
        std::printf("%s\n", NOT_FROM_LOOP);
        std::fflush(stdout);
        return 0;
    }
    // Done before anything in this run can write a note of its own.
    zn_clear_note();
    run.stored_saver_delay = static_cast<int16_t>(zn_load_saver_delay(zn_settings_file()));
    // The loaded delay is kept twice: stored_saver_delay stays as it was read, for the comparison
    // in finish().
    run.saver_delay = run.stored_saver_delay;
    ::ssv_delay = run.saver_delay;
    run.status_redraw = true;
    run.saved_directory.clear();
    run.work_directory = run_find_work_directory();
    run.batch_file = "_" + run_station_prefix() + "LOOP.BAT";
    // Makes Alt-X one of the keys that end the editing of a field.
    set_add(&ut::fld_exit_keys, KEY_ALT_X);
    if (!run_choose_menu_file()) {
        no_menu_selected();
        finish();
        return 0;
    }
    run_open_manual();
    ut::win_redraw_all();
    run.quit = false;
    run_reselect(run.reselect_menu, run.reselect_text);
    run_key_loop();
    ut::mnu_free(&run.menus);
    finish();
    return 0;
}
