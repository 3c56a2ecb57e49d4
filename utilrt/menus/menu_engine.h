// The utility runtime's menu module: the main library's menu definition
// files and engine (menus/menu_file.h, menus/menu_engine.h) on the same
// records, under this runtime's rules (utilrt/menus/menus_rules.h), with
// these differences: a file that needs more than 25 lines
// switches a 25-line screen to its taller text mode (the "Unsupported Video
// Mode" console message follows only when the screen is still too short);
// a mouse step along a bar ends at the bar's last item that is not of type
// 'I'; item help shows in this runtime's context-help box. The key-code
// dispatcher and the sub-menu item search are not offered.
#pragma once

#include "menus/menu_engine.h"
#include "menus/menu_file.h"

namespace ut {

using ::mnu_context;
using ::mnu_item;
using ::mnu_menu;
using ::mnu_module;

// The operations that are the main library's as they are.
using ::mnu_available;
using ::mnu_build_key_list;
using ::mnu_close;
using ::mnu_first_item;
using ::mnu_free;
using ::mnu_highlight;
using ::mnu_hot_key;
using ::mnu_item_help;
using ::mnu_last_item;
using ::mnu_open;
using ::mnu_open_path;
using ::mnu_step;
using ::mnu_step_across;

// Module start-up: this runtime's rules for the main library's menus,
// choose boxes and manual (with the forms and base rules below them), for
// the whole process; then only the settings (load mode 2, no jumped-from
// menu, menu level 9); the program's start-up starts the other modules.
void mnu_init();

// As ::mnu_load, with the taller text mode switched on when the file needs
// more than 25 lines and the screen has 25; the buffered reader is emptied
// first and left off.
void mnu_load(mnu_context* ctx, int first_menu, int max_menus, int load_mode);

} // namespace ut
