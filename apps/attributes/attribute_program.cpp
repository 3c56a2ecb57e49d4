/*
 * Runs a menu-driven editor over global state: the three colours in cfg_attributes and the flag
 * vid_snow. app_attr_main brings the library up, loads the menus and gives them to run_menus; once
 * the user agrees to quit, it asks for a file name and has the settings written. Each key passes
 * through run_menus, where the item's type leads to a sub-menu, an action or the quit question,
 * and a true result travels back up to end the loop. Actions change the globals directly, and the
 * next pass of the loop redraws the samples from them.
 */
#include "apps/attributes/attribute_program.h"

#include <cstring>

#include "apps/attributes/program_space.h"
#include "base/keyboard.h"
#include "base/shared_block.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/attribute_file.h"
#include "forms/colour_chooser.h"
#include "forms/field_editor.h"
#include "menus/menu_engine.h"
#include "utilrt/base/counted_string.h"
#include "utilrt/base/helpers.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/base/start_up.h"
#include "utilrt/base/windows.h"
#include "utilrt/forms/attribute_file.h"
#include "utilrt/forms/message_boxes.h"
#include "utilrt/forms/screen_saver.h"
#include "utilrt/forms/start_up.h"
#include "utilrt/menus/choose_box.h"
#include "utilrt/menus/manual_viewer.h"
#include "utilrt/menus/menu_engine.h"

namespace {

constexpr int LOAD_HELP_ON_DISK = 1;
constexpr uint8_t NOT_FOUND_COLOUR = 15;
constexpr int NOT_FOUND_ROW = 25;
constexpr double NOT_FOUND_SECONDS = 2;

void clear_screen() {
    vid_reset_background();
    ut::win_redraw_all();
}

// An extended key's code is not a character, so it bypasses the table; a lookup could turn it into
// another key.
uint8_t upper(uint8_t key) { return kbd_last_extended ? key : kbd_upper_table[key]; }

// A one-letter question (picture "U", default "Y"); true for Y, not after Esc.
bool answer_yes(const char* question) {
    ut::pstr answer;
    ut::msg_prompt_value(&answer, 'C', ut::pstr(question), ut::pstr("Y"), ut::pstr("U"), ut::pstr(""), nullptr,
                         nullptr);
    return fld_exit_key != KEY_ESC && answer.str().substr(0, 1) == "Y";
}

// The way back is kept in parent: a closed menu records the current one as it opens, while one
// already open keeps its earlier parent.
void open_submenu(mnu_context* menus, int number) {
    // atoi gives 0 for a target without digits, which this range test turns away, as menus count
    // from 1.
    if (number < 1 || number > MNU_MAX_MENUS) return;
    mnu_menu* menu = menus->menus[number];
    if (menu == nullptr || menu == menus->current_menu) return;
    // Open already: mnu_open brings it forward.
    if (menu->window == nullptr && menus->current_menu != nullptr) menu->parent = menus->current_menu->number;
    menus->current_menu = menu;
    // The menu comes up on the item it last stood on, not necessarily its first.
    menus->current_item = menu->current;
    ut::mnu_open(menus, menu);
    ut::mnu_highlight(menus);
}

// Esc in a sub-menu: closed, its parent current again with the item that
// was current there. False in a menu without parent.
bool close_submenu(mnu_context* menus) {
    mnu_menu* menu = menus->current_menu;
    if (menu == nullptr || menu->parent == 0 || menus->menus[menu->parent] == nullptr) return false;
    mnu_menu* parent = menus->menus[menu->parent];
    // 0 stands for "no parent", so the parent has to be fetched before this.
    menu->parent = 0;
    ut::mnu_close(menus, menu);
    menus->current_menu = parent;
    menus->current_item = parent->current;
    ut::mnu_highlight(menus);
    return true;
}

void show_not_found(const std::string& name) {
    const std::string text = name + " - " + APP_ATTR_NOT_FOUND;
    ut::win_write(ut::str_centre(ut::pstr(text), 80), NOT_FOUND_COLOUR, 1, NOT_FOUND_ROW, nullptr);
    // The pause keeps the line readable, because app_attr_main clears the screen soon after.
    ut::kbd_wait_seconds(NOT_FOUND_SECONDS);
}

// The menu loop; returns when the user has agreed to quit.
void run_menus(mnu_context* menus) {
    for (;;) {
        app_attr_show_samples(menus);
        ut::mnu_highlight(menus);
        const uint8_t key = upper(kbd_read_hook());
        // A code can mean one thing as a character and another as an extended key, so
        // kbd_last_extended is tested along with it.
        if (key == KEY_ESC && !kbd_last_extended) {
            // Esc backs out one level at a time; the quit question comes only when no sub-menu
            // could be closed, and a refusal keeps the loop going.
            if (!close_submenu(menus) && app_attr_ask_quit()) return;
            continue;
        }
        if (!kbd_last_extended && key == KEY_ENTER) {
            if (app_attr_menu_item(menus, menus->current_item)) return;
            continue;
        }
        // Every extended key finishes its pass in this block, so its code is never taken for a hot
        // key below.
        if (kbd_last_extended) {
            switch (key) {
            case KEY_ALT_X:
                if (app_attr_ask_quit()) return;
                continue;
            case KEY_ALT_V:
                ut::ssv_ask_delay();
                continue;
            case KEY_F1:
                ut::mnu_item_help(menus);
                continue;
            case KEY_HOME:
                ut::mnu_first_item(menus);
                continue;
            case KEY_END:
                ut::mnu_last_item(menus);
                continue;
            case KEY_UP:
                ut::mnu_step(menus, 0);
                continue;
            case KEY_DOWN:
                ut::mnu_step(menus, 1);
                continue;
            default:
                continue;
            }
        }
        // A hot key chooses and runs its item without Enter; the item run is current_item, which
        // mnu_hot_key is relied on to have set.
        if (ut::mnu_hot_key(key, menus) == 1) {
            ut::mnu_highlight(menus);
            if (app_attr_menu_item(menus, menus->current_item)) return;
        }
    }
}

}  // namespace

std::string app_attr_settings_file() { return app_attr_settings_path() + CFG_ATTRIBUTE_FILE; }

bool app_attr_start(mnu_context* menus) {
    std::string name = std::string(ut::gv_own_dir.str()) + APP_ATTR_MENU_FILE;
    // At most 79 characters are kept: a directory of 69 and the ten of the file name just fit.
    if (name.size() > size_t(APP_ATTR_MENU_NAME_MAX)) name.resize(APP_ATTR_MENU_NAME_MAX);
    menus->path = name;
    ut::mnu_load(menus, 0, 0, LOAD_HELP_ON_DISK);
    ut::man_open(ut::pstr(APP_ATTR_MANUAL));
    // When the spare manual fails too, start-up goes on, since only the menu decides the result.
    if (ut::man_state == MAN_FAILED) ut::man_open(ut::pstr(APP_ATTR_SPARE_MANUAL));
    ut::cfg_read_attributes(ut::pstr(app_attr_settings_file()));
    ut::win_redraw_all();
    return menus->current_menu != nullptr;
}

void app_attr_show_samples(mnu_context* menus) {
    win_record* header = menus->header;
    // The order fixes the rows: active on 17, inactive on 18, edit on 19, with the snow text on
    // 20.
    const uint8_t colours[3] = {cfg_attributes.active, cfg_attributes.inactive, cfg_attributes.edit};
    for (int n = 0; n < 3; ++n) {
        ut::win_write(ut::pstr(APP_ATTR_SAMPLE), colours[n], APP_ATTR_SAMPLE_COLUMN, APP_ATTR_SAMPLE_ROW + n, header);
    }
    // Both texts are filled with dots to one length, so either fully covers the other.
    ut::win_write(ut::pstr(vid_snow ? APP_ATTR_SNOW_ON : APP_ATTR_SNOW_OFF), 0, APP_ATTR_SAMPLE_COLUMN,
                  APP_ATTR_SAMPLE_ROW + 3, header);
}

bool app_attr_menu_item(mnu_context* menus, mnu_item* item) {
    if (item == nullptr || !ut::mnu_available(item)) return false;
    switch (item->type) {
    case 'M':
        open_submenu(menus, std::atoi(item->target.c_str()));
        return false;
    case 'P':
        // Target "2" arrives as action 2 and opens the chooser for the inactive colour; a number
        // without a case does nothing.
        app_attr_action(std::atoi(item->target.c_str()));
        return false;
    case 'Q':
        return app_attr_ask_quit();
    default:
        return false;
    }
}

void app_attr_action(int action) {
    switch (action) {
    case APP_ATTR_CHOOSE_AV:
        // The result is stored however the chooser was left, so its return value alone decides
        // whether the colour changes.
        cfg_attributes.active = cfg_choose_colour(CLR_BOTH, cfg_attributes.active, 0, 0);
        break;
    case APP_ATTR_CHOOSE_IV:
        cfg_attributes.inactive = cfg_choose_colour(CLR_BOTH, cfg_attributes.inactive, 0, 0);
        break;
    case APP_ATTR_CHOOSE_EV:
        cfg_attributes.edit = cfg_choose_colour(CLR_BOTH, cfg_attributes.edit, 0, 0);
        break;
    case APP_ATTR_SNOW_ON_ACTION:
        vid_snow = 1;
        break;
    case APP_ATTR_SNOW_OFF_ACTION:
        vid_snow = 0;
        break;
    default:
        break;
    }
}

// The wording follows the flag set when the space was attached; Y ends the program in both cases.
bool app_attr_ask_quit() { return answer_yes(app_attr_from_menu ? APP_ATTR_RETURN : APP_ATTR_QUIT); }

void app_attr_save() {
    ut::pstr name;
    ut::msg_prompt_value(&name, 'C', ut::pstr(APP_ATTR_SAVE_TITLE), ut::pstr(app_attr_settings_file()),
                         ut::pstr(APP_ATTR_NAME_PICTURE), ut::pstr(""), nullptr, nullptr);
    if (fld_exit_key == KEY_ESC) return;
    std::string file;
    // Blanks are dropped anywhere in the name, not just at the end: "MY FILE.SET" becomes
    // "MYFILE.SET".
    for (char c : name.str()) {
        if (c != ' ') file += c;
    }
    cfg_write_attributes(file.c_str());
}

int app_attr_main() {
    ut::start_up_common();
    // Has to precede app_attr_start, which takes the settings path from this space.
    app_attr_space_attach();
    ut::lib_init();
    ut::mnu_init();
    ut::chs_init();
    ut::man_init();
    clear_screen();
    mnu_context menus;
    if (app_attr_start(&menus)) {
        // The loop only highlights and steps, so the first menu must be open before it starts.
        ut::mnu_open(&menus, menus.current_menu);
        run_menus(&menus);
        app_attr_save();
        ut::mnu_free(&menus);
    } else {
        show_not_found(menus.path);
    }
    ut::win_close_all();
    clear_screen();
    return 0;
}
