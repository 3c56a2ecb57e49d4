// The menu engine: opens menu windows and draws their items, keeps one menu
// and one item current, moves inside a menu and along a bar with its
// pull-downs, opens the chain of menus down to a menu, selects items by hot
// letter and by key code, shows item help and frees a context.
//
// It reads no keys in a loop and runs no items: the program's command loop
// reads a key, calls the engine and runs the chosen item itself. None of the
// moving operations redraws by itself except where said: the caller calls
// mnu_highlight after mnu_step, mnu_first_item, mnu_last_item and a bar step
// that opens no pull-down.
//
// An item is available when its security level is within the operator's
// (shared block), its menu level within the module's and it is not of type
// 'I'. Unavailable items are drawn in the menu's unavailable attribute and
// never made current by stepping, hot letters or key codes.
#pragma once

#include "menus/menu_file.h"

// Sub-menu marks drawn at the end of 'M' and 'J' items.
constexpr char MNU_MARK_BOXED = 16;
constexpr char MNU_MARK_BAR = 25;

// Runs a chosen item (the program's work).
using mnu_item_handler = void (*)(mnu_context* ctx, mnu_item* item);

// Module start-up, once: the modules the engine needs, then the settings
// (load mode 2, no jumped-from menu, menu level 9).
void mnu_init();

bool mnu_available(const mnu_item* item);

void mnu_open(mnu_context* ctx, mnu_menu* menu);
void mnu_close(mnu_context* ctx, mnu_menu* menu);
void mnu_highlight(mnu_context* ctx);
// Direction 1 next, 0 previous; boxed menus only.
void mnu_step(mnu_context* ctx, int direction);
// Direction 1 right, 0 left: along a bar, or from a pull-down to the bar's
// next pull-down.
void mnu_step_across(mnu_context* ctx, int direction);
void mnu_open_path(mnu_context* ctx, int menu_number);
void mnu_first_item(mnu_context* ctx);
void mnu_last_item(mnu_context* ctx);
// Selects the item whose hot letter is the (upper-cased) key; 1 when
// exactly one available item has it.
int mnu_hot_key(uint8_t key, mnu_context* ctx);
// Matches a typed key-code sequence starting with first_key (further keys
// are read through the key-read hook) and opens ('M', 'J') or runs the item.
void mnu_run_hot_key(uint8_t first_key, mnu_context* ctx, mnu_item_handler handler);
// The first item of the menu whose target is menu n, or the ring's last.
mnu_item* mnu_find_submenu_item(mnu_context* ctx, mnu_menu* menu, int n);
void mnu_item_help(mnu_context* ctx);
void mnu_free(mnu_context* ctx);
