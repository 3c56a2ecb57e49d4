/*
 * Runs the operator-password program from start-up to shutdown. pw_main starts the modules, ties
 * the record list to the record commands, turns back a start without the menu or with a bad path,
 * and opens the file set, which it closes again once pw_main_loop returns. The loop reads a key
 * and either moves through the menus or runs an item, whose numeric target pw_run_command turns
 * into a record command. pw_quit ends the loop; the quit question sets it, and so does a command
 * that leaves pw_quit_now set.
 */
#include "apps/operators/operator_main.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apps/entry/common/entry_texts.h"
#include "apps/entry/common/idle_display.h"
#include "apps/entry/common/menu_steps.h"
#include "apps/entry/common/quit_question.h"
#include "apps/operators/operator_commands.h"
#include "apps/operators/operator_set.h"
#include "base/keyboard.h"
#include "base/shared_block.h"
#include "base/sound.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "forms/field_editor.h"
#include "forms/logon.h"
#include "forms/record_list.h"
#include "forms/screen_saver.h"
#include "forms/startup.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/base/start_up.h"
#include "utilrt/engine/engine_start.h"
#include "utilrt/forms/message_boxes.h"
#include "utilrt/forms/password_change.h"
#include "utilrt/forms/record_list.h"
#include "utilrt/forms/settings_writer.h"
#include "utilrt/forms/start_up.h"
#include "utilrt/menus/choose_box.h"
#include "utilrt/menus/manual_viewer.h"
#include "utilrt/menus/menu_engine.h"

mnu_context pw_menus;
bool pw_quit = false;

namespace {

constexpr int MAIN_MENU = 1;
constexpr uint8_t BANNER_ATTR = 31;
constexpr uint8_t SHADOW = 8;
ut::settings_values saved_settings;
void (*idle_before)() = nullptr;

// While a key is awaited: the clock and the lock lights, then what ran
// before (the screen saver).
void idle() {
    dep_idle_while_editing();
    if (idle_before != nullptr) idle_before();
}

win_record* open_banner(int column, int width, const char* text) {
    const uint8_t no_border[WIN_BORDER_CHARS] = {};
    if (!win_open(0, int16_t(column), 12, uint8_t(width), 1, BANNER_ATTR, BANNER_ATTR, SHADOW, no_border, 255,
                  "")) {
        return nullptr;
    }
    // win_open gives back just success or failure; the new window's record is win_top, taken
    // before another window can become the top one.
    win_record* banner = win_top;
    win_write(text, BANNER_ATTR, 1, 1, banner);
    win_set_visible(1, banner);
    return banner;
}

void close_banner(win_record* banner) {
    if (banner != nullptr) win_close(&banner);
}

void clear_screen() {
    vid_reset_background();
    win_redraw_all();
}

mnu_menu* main_menu() { return pw_menus.menus[MAIN_MENU]; }

// The data directory and the program's name in the footer (no "\\" after a
// drive root), today's date in the header.
void show_status() {
    std::string path = cfg_data_path;
    // A drive root such as "C:\" has three characters and ends in a backslash already; "C:\DATA"
    // becomes "C:\DATA\QK_PASW".
    if (path.size() != 3) path += '\\';
    path += PW_PROGRAM_NAME;
    dep_show_date_and_path(pw_menus, path.c_str());
}

int item_command(const mnu_item* item) {
    return item->type == 'P' ? std::atoi(item->target.c_str()) : 0;
}

// Tests availability again because the loop checked the item that was current before the key, and
// a hot key may have selected another.
void run_item(mnu_item* item) {
    if (item == nullptr || !mnu_available(item)) return;
    if (item->type == 'P') pw_run_command(item_command(item));
    if (item->type == 'Q' && dep_ask_quit()) pw_quit = true;
}

void show_dropped(const std::vector<pw_dropped>& dropped) {
    if (dropped.empty()) return;
    ut::msg_alert(ut::pstr(std::string(PW_TEXT_DROPPED_TITLE) + ": " + pw_dropped_text(dropped)));
}

void load_settings() {
    uint8_t block[ut::UT_SETTINGS_BLOCK_SIZE];
    // Default values are encoded first, so the block still decodes to them if the load leaves it
    // untouched.
    ut::exe_encode_settings(ut::settings_values{}, block);
    ut::exe_load_block_from(sec_settings_file_name().c_str(), block, sizeof block);
    saved_settings = ut::exe_decode_settings(block);
    // The count drives the dep_cycle_layout loop in pw_main_loop; 3 is kept, while 4 falls back to
    // 0 and not to 3.
    if (saved_settings.layout_count > 3) saved_settings.layout_count = 0;
    ssv_delay = saved_settings.saver_delay;
}

void store_settings() {
    // No layout command: only a changed saver delay is stored.
    if (ssv_delay == saved_settings.saver_delay) return;
    // The block is stored whole, so the new delay goes into a copy of the loaded values and the
    // other settings go back with it.
    ut::settings_values values = saved_settings;
    values.saver_delay = ssv_delay;
    uint8_t block[ut::UT_SETTINGS_BLOCK_SIZE];
    ut::exe_encode_settings(values, block);
    ut::exe_store_block(block, sizeof block);
}

}  // namespace

void pw_start_modules() {
    ut::start_up_common();
    ut::dos_extend_handles();
    ut::eng_init();
    ut::lib_init();
    ut::sec_init();
    ut::chs_init();
    ut::brw_init();
    ut::mnu_init();
    ut::man_init();
}

// A code without a case, such as the 0 that item_command gives for a target that is not a number,
// just hides and shows the menus.
void pw_run_command(int code) {
    dep_show_menus(&pw_menus, 0);
    switch (code) {
    case PW_CMD_NEXT: pw_step_record('N'); break;
    case PW_CMD_PREVIOUS: pw_step_record('P'); break;
    case PW_CMD_FIND: pw_find(); break;
    case PW_CMD_FIRST: pw_go_first(); break;
    case PW_CMD_LAST: pw_go_last(); break;
    case PW_CMD_EDIT: pw_edit_record(); break;
    case PW_CMD_ADD: pw_add_record(); break;
    case PW_CMD_DELETE: pw_delete_record(); break;
    case PW_CMD_REBUILD: pw_rebuild_command(); break;
    case PW_CMD_PASSWORD: pw_change_password(); break;
    default: break;
    }
    // The loop tests pw_quit, not pw_quit_now; without this copy it would go on after a rebuild
    // that lost its files.
    if (pw_quit_now) pw_quit = true;
    dep_show_menus(&pw_menus, 1);
    if (pw_menus.current_menu != nullptr) {
        pw_menus.current_menu->last_highlighted = nullptr;
        mnu_highlight(&pw_menus);
    }
}

void pw_main_loop() {
    set_add(&fld_exit_keys, KEY_ALT_X);
    pw_quit = false;
    pw_menus = mnu_context{};
    pw_menus.path = PW_MENU_FILE;
    ut::mnu_load(&pw_menus, 0, 0, 1);
    if (main_menu() == nullptr) {
        ut::msg_alert(ut::pstr(std::string(DEP_TEXT_NO_MENU) + " [" + PW_MENU_FILE + "]"));
        mnu_free(&pw_menus);
        return;
    }
    // The saved layout of the main menu (no command changes it here).
    for (int i = 0; i < saved_settings.layout_count; ++i) dep_cycle_layout(&pw_menus, main_menu());
    if (!pw_open_windows()) {
        mnu_free(&pw_menus);
        return;
    }
    mnu_menu* menu = main_menu();
    // A menu placed on row 25 belongs on the bottom line: with 50 rows it moves to row 50. This
    // has to happen before mnu_open draws it.
    if (menu->y == 25 && vid_rows > 25) menu->y = int16_t(vid_rows);
    show_status();
    dep_place_clock_and_locks(pw_menus);
    // The old hook is saved before idle replaces it. idle calls the saved one, so in the reverse
    // order it would call itself without end.
    idle_before = kbd_idle_hook;
    kbd_idle_hook = idle;
    win_redraw_all();
    pw_go_first();
    mnu_open(&pw_menus, menu);
    dep_set_current(&pw_menus, menu, menu->current != nullptr ? menu->current : menu->first);
    mnu_highlight(&pw_menus);

    while (!pw_quit) {
        dep_skip_protected(&pw_menus);
        mnu_item* item = pw_menus.current_item;
        mnu_menu* current = pw_menus.current_menu;
        mnu_highlight(&pw_menus);
        uint8_t key = kbd_read_hook();
        const bool extended = kbd_last_extended != 0;
        // Extended keys carry scan codes that overlap plain characters, so they must not be
        // upcased: on the PC keyboard Alt-F1 is 104, the code of 'h', and would become 72, the Up
        // arrow.
        if (!extended) key = kbd_upcase(key);
        const bool protected_item = item == nullptr || !mnu_available(item);
        // With no available item selected, Alt-X, Alt-L and a plain Esc still get through, so the
        // operator can leave; other keys bring the refusal message.
        if (protected_item && !(extended && (key == KEY_ALT_X || key == KEY_ALT_L)) && !(!extended && key == KEY_ESC)) {
            ut::msg_alert(DEP_TEXT_PROTECTED);
            continue;
        }
        if (!extended) {
            if (key == KEY_ENTER) {
                run_item(item);
            } else if (key == KEY_ESC) {
                // A parent of 0 marks a top menu. Esc closes a submenu whose parent is loaded, and
                // otherwise asks whether to quit.
                if (current != nullptr && current->parent != 0 && pw_menus.menus[current->parent] != nullptr) {
                    dep_close_submenu(&pw_menus);
                } else if (dep_ask_quit()) {
                    pw_quit = true;
                }
            } else if (mnu_hot_key(key, &pw_menus) == 1) {
                run_item(pw_menus.current_item);
            }
            continue;
        }
        switch (key) {
        case KEY_ALT_X:
            if (dep_ask_quit()) pw_quit = true;
            break;
        case KEY_ALT_V: ssv_ask_delay(); break;
        case KEY_F1: mnu_item_help(&pw_menus); break;
        case KEY_HOME: mnu_first_item(&pw_menus); break;
        case KEY_END: mnu_last_item(&pw_menus); break;
        case KEY_UP: mnu_step(&pw_menus, 0); break;
        case KEY_DOWN: mnu_step(&pw_menus, 1); break;
        case KEY_LEFT: mnu_step_across(&pw_menus, 0); break;
        case KEY_RIGHT: mnu_step_across(&pw_menus, 1); break;
        default: break;
        }
    }
    // The early returns above come before the hook is installed, so this is the one place that has
    // to put it back.
    kbd_idle_hook = idle_before;
    store_settings();
    mnu_free(&pw_menus);
    pw_close_windows();
    win_close_all();
}

int pw_main() {
    pw_start_modules();
    eng_shared_mode = 0;
    // The list reads and formats operators through these hooks and steps pw_record_numbers itself,
    // so pw_current follows the list without copying.
    brw_read_hook = pw_read_current;
    brw_line_hook = pw_list_line;
    brw_record_numbers = pw_record_numbers;
    clear_screen();

    if (!gv_from_menu) {
        snd_beep(1);
        ut::msg_show(DEP_TEXT_ERROR, DEP_TEXT_NOT_FROM_MENU, 4);
        clear_screen();
        return 0;
    }
    if (!ut::cfg_check_path_argument()) {
        snd_beep(1);
        ut::msg_show(DEP_TEXT_ERROR, CFG_INVALID_PATH_TEXT, 4);
        clear_screen();
        return 0;
    }
    win_record* banner = open_banner(21, 37, PW_TEXT_INITIALIZING);
    const std::string program = ut::gv_text(GV_PROGRAM, GV_PROGRAM_WIDTH).str();
    std::vector<pw_dropped> dropped;
    // Starts as failed, so names refused by pw_set_names end in the same message as files that
    // cannot be opened.
    pw_open_result opened = PW_OPEN_FAILED;
    if (pw_set_names(cfg_data_path, program.c_str())) opened = pw_open_files(&dropped);
    close_banner(banner);
    if (opened != PW_OPEN_OK) {
        snd_beep(1);
        if (opened == PW_OPEN_IN_USE) {
            ut::msg_show(DEP_TEXT_ERROR, PW_TEXT_IN_USE, 5);
        } else {
            ut::msg_show(DEP_TEXT_OPEN_FAILED_TITLE, DEP_TEXT_OPEN_FAILED, 5);
        }
        clear_screen();
        return 0;
    }
    // Installed once the files are open and removed after they are closed, so a fatal engine error
    // in between still closes them.
    eng_fatal_hook = pw_fatal_hook;
    pw_current = 0;
    pw_quit_now = false;
    show_dropped(dropped);
    ut::man_open(PW_MANUAL_FILE);
    if (ut::man_state == MAN_FAILED) ut::man_open(PW_MANUAL_FALLBACK);
    load_settings();

    pw_main_loop();

    banner = open_banner(22, 35, DEP_TEXT_CLOSING);
    pw_close_files();
    eng_fatal_hook = nullptr;
    close_banner(banner);
    clear_screen();
    return 0;
}
