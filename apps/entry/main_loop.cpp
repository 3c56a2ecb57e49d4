/*
 * Runs the data-entry program from start to end. app_main starts the modules, sets the engine and
 * list hooks, checks that the start is allowed, opens the file set and loads the settings, then
 * hands over to app_main_loop. The loop loads the menus and windows and turns each key into a
 * record command, a menu move or a question to quit. Keys and menu items meet in app_run_command,
 * which hides the menus while a command works. Hooks are set only once what they use exists, and
 * are cleared before it is freed.
 */
#include "apps/entry/main_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/entry/common/idle_display.h"
#include "apps/entry/common/menu_steps.h"
#include "apps/entry/common/quit_question.h"
#include "apps/entry/file_set.h"
#include "apps/entry/start_modules.h"
#include "apps/entry/record_commands.h"
#include "base/cursor.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/shared_block.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/record_list.h"
#include "forms/screen_saver.h"
#include "forms/settings_block.h"
#include "forms/settings_file.h"
#include "forms/startup.h"
#include "menus/manual_viewer.h"
#include "menus/menu_engine.h"

const app_program_constants app_program = {"KINREC", "VOXA.MEN", "KINREC.MAN", true};

mnu_context app_menus;
scr_set app_screens;
scr_set app_help_screens;
// Layout steps taken from the menu file's own layout, 0 to 3; stored at the end so the next start
// can repeat them.
uint8_t app_layout_counter = 0;
bool app_quit = false;
int app_last_command = 0;

namespace {

constexpr int MAIN_MENU = 1;
exe_settings saved_settings;  // as loaded at start
// The idle hook that was in place before the main loop. idle() calls it on, and the loop puts it
// back at its end.
void (*idle_before)() = nullptr;

void clear_screen() {
    vid_reset_background();
    win_redraw_all();
}

// A one-line window centred on row 12 holding the text; none when it could
// not be opened.
win_record* open_banner(const char* text) {
    // The window is as wide as the text, and half of what is left of 80 columns goes before it: a
    // text of 20 characters starts at column 30.
    const int width = int(std::strlen(text));
    const uint8_t no_border[WIN_BORDER_CHARS] = {};
    if (!win_open(0, int16_t((80 - width) / 2), APP_BANNER_ROW, uint8_t(width), 1, APP_BANNER_ATTR,
                  APP_BANNER_ATTR, 0, no_border, 255, "")) {
        return nullptr;
    }
    // The new window is on top now, and this pointer is the caller's only hold on it. The text is
    // written before the window is made visible, so it appears complete.
    win_record* banner = win_top;
    win_write(text, APP_BANNER_ATTR, 1, 1, banner);
    win_set_visible(1, banner);
    return banner;
}

// Accepts the null of a banner that could not be opened, so callers need not test for it.
void close_banner(win_record* banner) {
    if (banner != nullptr) win_close(&banner);
}

win_record* file_window(int file) {
    return scr_window(&app_screens, app_file(file).screen_page);
}

win_record* help_window(int screen_field) { return scr_window(&app_help_screens, screen_field); }

void idle() {
    app_idle_while_editing();
    if (idle_before != nullptr) idle_before();
}

// Null until mnu_load has filled the context, which is how app_main_loop finds out that the menu
// file could not be used.
mnu_menu* main_menu() { return app_menus.menus[MAIN_MENU]; }


void set_current(mnu_menu* menu, mnu_item* item) { dep_set_current(&app_menus, menu, item); }

void skip_protected() { dep_skip_protected(&app_menus); }

void show_menus(int visible) { dep_show_menus(&app_menus, visible); }

void show_status() {
    mnu_context& ctx = app_menus;
    char text[100];
    // The data path ends in a backslash since the files were opened.
    std::snprintf(text, sizeof text, "%s%s", app_data_path, app_program.name);
    dep_show_date_and_path(ctx, text);
    dep_place_clock_and_locks(ctx);
}

void open_main_menu() {
    mnu_menu* menu = main_menu();
    if (menu == nullptr) return;
    mnu_open(&app_menus, menu);
    // A menu opened before comes back on the item it was left on; a fresh one starts on its first.
    set_current(menu, menu->current != nullptr ? menu->current : menu->first);
    mnu_highlight(&app_menus);
}

// A number out of range, a menu that was not loaded or a menu naming itself is ignored. The
// parent's number is noted in the submenu, and Esc in the main loop relies on it to find the way
// back.
void open_submenu(int number) {
    mnu_menu* parent = app_menus.current_menu;
    mnu_menu* menu = number >= 1 && number <= MNU_MAX_MENUS ? app_menus.menus[number] : nullptr;
    if (menu == nullptr || parent == nullptr || menu == parent) return;
    menu->parent = parent->number;
    mnu_open(&app_menus, menu);
    set_current(menu, menu->current != nullptr ? menu->current : menu->first);
    skip_protected();
    mnu_highlight(&app_menus);
}

void close_submenu() { dep_close_submenu(&app_menus); }

// Only items of type 'P' carry a command, as decimal digits in their target text. The others give
// 0, which is no command code.
int item_command(const mnu_item* item) {
    return item->type == 'P' ? std::atoi(item->target.c_str()) : 0;
}

// For commands that come from a key. Menu items have had their own availability tested in
// app_run_menu_item.
void run_gated(int code) {
    if (!app_command_allowed(code)) {
        snd_beep(2);
        return;
    }
    app_run_command(code);
}

}  // namespace

bool app_ask_quit() { return dep_ask_quit(); }

// Searches every loaded menu for items carrying the code. One available item is enough to allow
// it. If items carry it but each is unavailable, the key is refused as well, so a shortcut cannot
// get round a protected menu. A code that no menu carries is allowed.
bool app_command_allowed(int code) {
    bool carried = false;
    for (mnu_menu* menu : app_menus.menus) {
        if (menu == nullptr || menu->first == nullptr) continue;
        mnu_item* item = menu->first;
        do {
            if (item_command(item) == code) {
                if (mnu_available(item)) return true;
                carried = true;
            }
            item = item->next;
        } while (item != menu->first);
    }
    return !carried;
}

// Gives 0 for a key that is no command, which leaves it to the menu. Up and Down step through
// records only while a menu bar is current; in a pull-down menu they give 0 and move the highlight
// instead.
int app_key_command(uint8_t key, bool extended, bool bar) {
    if (!extended) {
        switch (key) {
        case 3: return APP_CMD_COPY;
        case KEY_CTRL_ENTER: return APP_CMD_EDIT;
        default: return 0;
        }
    }
    switch (key) {
    case KEY_CTRL_PGUP: return APP_CMD_PREVIOUS_PAGE;
    case KEY_ALT_S: return APP_CMD_SEARCH;
    case KEY_ALT_V: return APP_CMD_SAVER_DELAY;
    case KEY_HOME: return APP_CMD_FIRST;
    case KEY_UP: return bar ? APP_CMD_PREVIOUS : 0;
    case KEY_PGUP: return APP_CMD_PREVIOUS_FILE;
    case KEY_END: return APP_CMD_LAST;
    case KEY_DOWN: return bar ? APP_CMD_NEXT : 0;
    case KEY_PGDN: return APP_CMD_NEXT_FILE;
    case KEY_INS: return APP_CMD_ADD;
    case KEY_DEL: return APP_CMD_DELETE;
    case KEY_CTRL_LEFT: return APP_CMD_PREVIOUS;
    case KEY_CTRL_RIGHT: return APP_CMD_NEXT;
    case KEY_CTRL_PGDN: return APP_CMD_NEXT_PAGE;
    default: return 0;
    }
}

// Everything that changes or steps records passes through here. Commands that need a current
// record are refused with a beep, before the menus are hidden, when the file has none. The range
// test depends on the numeric order of the APP_CMD constants, so a new code must not be put
// between NEXT and EDIT unless it needs records too.
void app_run_command(int code) {
    if (code >= 1 && code <= 12) app_last_command = code;
    const bool needs_records = (code >= APP_CMD_NEXT && code <= APP_CMD_EDIT) || code == APP_CMD_COPY;
    if (needs_records && !app_has_records(app_current_file)) {
        snd_beep(2);
        return;
    }
    show_menus(0);
    switch (code) {
    case APP_CMD_NEXT: app_step_record('N'); break;
    case APP_CMD_PREVIOUS: app_step_record('P'); break;
    case APP_CMD_SEARCH: app_search(); break;
    case APP_CMD_FIRST: app_go_first(); break;
    case APP_CMD_LAST: app_go_last(); break;
    case APP_CMD_EDIT: app_edit_record(); break;
    case APP_CMD_ADD: app_add_record('A'); break;
    case APP_CMD_COPY: app_add_record('C'); break;
    case APP_CMD_DELETE: app_delete_record(); break;
    case APP_CMD_NEXT_FILE: app_switch_file('N', 0); break;
    case APP_CMD_PREVIOUS_FILE: app_switch_file('P', 0); break;
    case APP_CMD_SAVER_DELAY: ssv_ask_delay(); break;
    case APP_CMD_LAYOUT: app_cycle_layout(); break;
    case APP_CMD_NEXT_PAGE: app_page_step('N'); break;
    case APP_CMD_PREVIOUS_PAGE: app_page_step('P'); break;
    default:
        // Codes just above APP_CMD_SHOW_FILE pick a file by number. A number beyond the set falls
        // back to file 1: with one file, APP_CMD_SHOW_FILE + 3 shows file 1.
        if (code > APP_CMD_SHOW_FILE && code <= APP_CMD_SHOW_FILE + 16) {
            app_switch_file(0, code - APP_CMD_SHOW_FILE <= APP_FILE_COUNT ? code - APP_CMD_SHOW_FILE : 1);
        }
        break;
    }
    if (code == APP_CMD_EDIT || code == APP_CMD_ADD || code == APP_CMD_COPY) app_refind_current();
    show_menus(1);
    if (app_menus.current_menu != nullptr) {
        // The menus were hidden and shown again, so the remembered highlight no longer holds;
        // forgetting it makes mnu_highlight start afresh.
        app_menus.current_menu->last_highlighted = nullptr;
        mnu_highlight(&app_menus);
    }
}

void app_run_menu_item(mnu_context* ctx, mnu_item* item) {
    if (item == nullptr || !mnu_available(item)) return;
    switch (item->type) {
    case 'M': {
        mnu_menu* owner = item->owner != nullptr ? item->owner : ctx->current_menu;
        // The item's menu has to be current before the submenu opens, because open_submenu takes
        // the current menu as the parent.
        if (owner != nullptr) set_current(owner, item);
        open_submenu(mnu_target_number(item->target));
        break;
    }
    case 'P': app_run_command(item_command(item)); break;
    case 'Q':
        if (app_ask_quit()) app_quit = true;
        break;
    default: break;
    }
}

void app_cycle_layout() {
    // The counter moves only when the layout really changed, so it stays equal to the number of
    // steps to repeat at the next start. After 3 it returns to 0.
    if (!dep_cycle_layout(&app_menus, main_menu())) return;
    app_layout_counter = uint8_t((app_layout_counter + 1) % 4);
}

// Expects the file set open, the settings loaded and app_layout_counter at 0. Without a main menu
// it gives a message and returns. Without the window set it skips the key loop but still goes
// through the clean-up at the end.
void app_main_loop() {
    // Alt-X ends a field's edit as the other exit keys do, in every field
    // and prompt of the program, as it ends the program from the menu.
    set_add(&fld_exit_keys, KEY_ALT_X);
    app_quit = false;
    app_menus = mnu_context{};
    app_menus.path = app_program.menu_file;
    mnu_load(&app_menus, 0, 0, 0);
    if (main_menu() == nullptr) {
        char text[80];
        std::snprintf(text, sizeof text, "%s [%s]", APP_TEXT_NO_MENU, app_program.menu_file);
        msg_alert(text);
        mnu_free(&app_menus);
        return;
    }
    // Repeats the saved steps on the freshly loaded menus. A saved 2 cycles twice and leaves the
    // counter at 2, so an unchanged layout is not written again at the end.
    for (int i = 0; i < saved_settings.layout_count; ++i) app_cycle_layout();

    std::memset(&app_screens, 0, sizeof app_screens);
    std::snprintf(app_screens.file_path, sizeof app_screens.file_path, "%s.QKW", app_program.name);
    if (scr_load_set(&app_screens) != SCR_OK) {
        char text[80];
        std::snprintf(text, sizeof text, "%s [%s.QKW]", APP_TEXT_NO_MEMORY, app_program.name);
        msg_alert(text);
    } else {
        mnu_menu* menu = main_menu();
        // A menu laid out for the bottom line of a 25-row screen moves to the bottom line of a
        // taller one, for instance from row 25 to row 50.
        if (menu->y == 25 && vid_rows > 25) menu->y = int16_t(vid_rows);
        show_status();
        std::memset(&app_help_screens, 0, sizeof app_help_screens);
        std::snprintf(app_help_screens.file_path, sizeof app_help_screens.file_path, "%s.QKH",
                      app_program.name);
        scr_load_set(&app_help_screens);
        // From here on the file-set module can find its windows, which app_go_first below needs to
        // show the records.
        app_file_window_hook = file_window;
        app_help_window_hook = help_window;
        idle_before = kbd_idle_hook;
        kbd_idle_hook = idle;
        win_redraw_all();
        if (win_record* window = file_window(1)) win_set_visible(1, window);
        app_go_first();
        open_main_menu();

        while (!app_quit) {
            app_menus.pull_down_count = 0;
            skip_protected();
            mnu_item* item = app_menus.current_item;
            mnu_menu* current = app_menus.current_menu;
            const bool bar = current != nullptr && current->bar != 0;
            mnu_highlight(&app_menus);
            uint8_t key = kbd_read_hook();
            const bool extended = kbd_last_extended != 0;
            // Only plain characters are upcased. An extended key is a scan code, whose number may
            // happen to be that of a lower-case letter.
            if (!extended) key = kbd_upcase(key);
            const bool protected_item = item == nullptr || !mnu_available(item);
            // Esc and Alt-X still get through, so the operator can go back or leave even when no
            // item is available.
            if (protected_item && !(extended && (key == KEY_ALT_X || key == KEY_ALT_L)) &&
                !(!extended && key == KEY_ESC)) {
                // Nothing is acted on while every item is out of reach.
                msg_alert(APP_TEXT_PROTECTED);
                continue;
            }
            // Commands come before menu handling, so a key that has one never reaches the menu
            // switch below.
            if (int code = app_key_command(key, extended, bar); code != 0) {
                run_gated(code);
                continue;
            }
            if (!extended) {
                if (key == KEY_ENTER) {
                    app_run_menu_item(&app_menus, item);
                    continue;
                }
                if (key == KEY_ESC) {
                    // In a submenu Esc goes back one menu; in the main menu, which has no parent,
                    // it asks whether to quit.
                    if (current != nullptr && current->parent != 0 && app_menus.menus[current->parent]) {
                        close_submenu();
                    } else if (app_ask_quit()) {
                        app_quit = true;
                    }
                    continue;
                }
                // The item is read again from the context: `item` was fetched before the key was
                // read and is not the one the hot key has just chosen.
                if (mnu_hot_key(key, &app_menus) == 1) app_run_menu_item(&app_menus, app_menus.current_item);
                continue;
            }
            switch (key) {
            case KEY_ALT_X:
                if (app_ask_quit()) app_quit = true;
                break;
            case KEY_F1: mnu_item_help(&app_menus); break;
            case KEY_UP:
                mnu_step(&app_menus, 0);
                break;
            case KEY_DOWN:
                mnu_step(&app_menus, 1);
                break;
            case KEY_LEFT: mnu_step_across(&app_menus, 0); break;
            case KEY_RIGHT: mnu_step_across(&app_menus, 1); break;
            default: break;
            }
        }
        kbd_idle_hook = idle_before;
    }

    // Settings are stored only when one of the two differs from what was loaded, so an ordinary
    // run writes nothing.
    if (app_layout_counter != saved_settings.layout_count || ssv_delay != saved_settings.saver_delay) {
        exe_settings_block.layout_count = app_layout_counter;
        exe_settings_block.saver_delay = ssv_delay;
        exe_store_settings();
    }
    // These hooks look into the two window sets, so they are cleared before the sets are freed.
    app_file_window_hook = nullptr;
    app_help_window_hook = nullptr;
    mnu_free(&app_menus);
    scr_free_set(&app_help_screens);
    scr_free_set(&app_screens);
    win_close_all();
}

// Each early return comes before the file set is open or after app_open_files has let go of it, so
// none has files to close.
int app_main() {
    app_start_modules();

    // Must be set before the files are opened: without it the lock functions of the file set do
    // nothing.
    eng_shared_mode = 1;
    brw_key_hook = app_key_post;
    brw_read_hook = app_read_current;
    brw_line_hook = app_list_heading;
    clear_screen();

    if (app_program.menu_start_required && !gv_from_menu) {
        snd_beep(1);
        msg_show(APP_TEXT_ERROR, APP_TEXT_NOT_FROM_MENU, 4);
        clear_screen();
        return 0;
    }
    if (!cfg_check_path_argument()) {
        snd_beep(1);
        msg_show(APP_TEXT_ERROR, CFG_INVALID_PATH_TEXT, 4);
        clear_screen();
        return 0;
    }
    // The path is copied because app_open_files may add a backslash to it; cfg_data_path stays as
    // given.
    std::snprintf(app_data_path, sizeof app_data_path, "%s", cfg_data_path);
    win_record* banner = open_banner(APP_TEXT_INITIALIZING);
    app_open_files();
    close_banner(banner);
    if (!app_all_files_open) {
        snd_beep(1);
        msg_show(APP_TEXT_OPEN_FAILED_TITLE, APP_TEXT_OPEN_FAILED, 5);
        clear_screen();
        return 0;
    }
    // Set only now that the files are open, and cleared after they are closed, so a fatal error in
    // between still closes the set.
    eng_fatal_hook = app_fatal_hook;
    app_reset_state();
    man_open(app_program.manual_file);
    exe_load_settings();
    // The layouts go round in four steps, so a stored count above 3 is taken as 0. This comes
    // before the copy to saved_settings, which the end of the main loop compares against.
    if (exe_settings_block.layout_count > 3) exe_settings_block.layout_count = 0;
    saved_settings = exe_settings_block;
    app_layout_counter = 0;
    ssv_delay = saved_settings.saver_delay;

    app_main_loop();

    banner = open_banner(APP_TEXT_CLOSING);
    app_close_files();
    eng_fatal_hook = nullptr;
    close_banner(banner);
    clear_screen();
    return 0;
}
