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

#include <bitset>
#include <cstdint>
#include <string>

#include "menus/menu_file.h"

// Sub-menu marks drawn at the end of 'M' and 'J' items.
constexpr char MNU_MARK_BOXED = 16;
constexpr char MNU_MARK_BAR = 25;

// A mouse step along a bar stops at the bar's end: its last item, or while
// this is set its last item that is not of type 'I' (trailing 'I' items are
// passed over).
extern bool mnu_bar_end_passes_info;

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

// ---- What a program's command loop calls ----------------------------------
//
// A program with menus runs them like this:
//
//     mnu_init();
//     mnu_context menus;
//     if (!mnu_load_file(&menus, "VOXA.MEN", 0)) { ... no menus ... }
//     mnu_show(&menus);
//     std::bitset<256> exits;
//     exits.set(KEY_ALT_X);
//     for (;;) {
//         mnu_choice c = mnu_read_choice(&menus, exits);
//         if (c.item != nullptr) { run the item by its type and target; continue; }
//         if (c.protected_menu && c.key != KEY_ESC && ...) msg_alert(...);
//         act on c.key (Esc in the top menu, Alt-X, Home, PgDn, ...);
//     }
//     mnu_free(&menus);
//
// The operator's security level is read from the shared block each time an
// item is drawn or chosen, so after a logon the program calls
// mnu_redraw_open and the items open to the new level are drawn and
// chosen. Items above the operator's level or the menu level, and items of
// type 'I', are never chosen.

// Loads a menu file found along the search list (the current directory,
// then QKPATH, PATH and the program's own directory) into an empty
// context; true when at least one menu was loaded. load_mode as mnu_load.
bool mnu_load_file(mnu_context* ctx, const std::string& name, int load_mode);

// Opens the current menu's window (drawing its items) and highlights the
// current item.
void mnu_show(mnu_context* ctx);

// Closes and opens again the current menu and the menus above it, so that
// every item is drawn for the operator's present level; the current menu
// and item stay.
void mnu_redraw_open(mnu_context* ctx);

// True when the current item is out of the operator's reach: after
// mnu_read_choice has stepped past unavailable items this means that no
// item of the current menu is open to the operator.
bool mnu_all_protected(const mnu_context* ctx);

// The status fields the file places (a field with column 0 is not shown):
// today's date in the header window (date option 0: the long date, any
// other: the short date in the country's order) and the text (the data path
// and program name) in the footer window, both in the window's own colours.
void mnu_show_status(mnu_context* ctx, const std::string& path_text);
// The clock (in the clock option's time form) and the lock-key indicators
// ("CAPS", " NUM ", "SCROLL"), written straight on the screen at their
// places, keeping the colours there; for the idle work while a key is
// awaited.
void mnu_show_clock(const mnu_context* ctx);

// What one call of mnu_read_choice ended with.
struct mnu_choice {
    mnu_item* item = nullptr;     // an item to run: available and not 'M', 'J' or 'I'
    uint8_t key = 0;              // otherwise the key the menus did not use, upper-cased
    bool extended = false;        // the key was an extended key (kbd_last_extended)
    bool protected_menu = false;  // no item of the current menu was open to the operator
};

// Reads keys through the key-read hook (upper-cased) and moves through the
// menus until an item is chosen or a key comes that the menus do not use.
// Before each key an unavailable current item is stepped past and the
// current item is highlighted. Keys, in this order:
//   - a key of exit_keys: handed back at once;
//   - Down (from the keyboard, not the mouse) on an 'M' item of a bar: as Enter;
//   - Alt + the first character of an item's key code: the key-code
//     sequence (mnu_run_hot_key); an 'M' or 'J' item opens the path to its
//     menu, any other available item is chosen;
//   - Esc: back to the menu a key code jumped from, else out of a sub-menu
//     into its parent; in a menu without parent it is handed back;
//   - Up, Down: the previous, next available item of a boxed menu; in a bar
//     they are handed back;
//   - Left, Right: along a bar and from pull-down to pull-down (mnu_step_across);
//   - Enter: the current item, when available: an 'M' item opens its menu
//     as a sub-menu (pull-down below a bar), a 'J' item opens the path to
//     its menu, any other item is chosen;
//   - F1: the current item's help (mnu_item_help);
//   - a plain character: the item of the current menu with that hot letter
//     (mnu_hot_key); it is chosen, as with Enter, when no other available
//     item shares the letter; a letter no item has is handed back;
//   - any other key is handed back.
// Without a current menu the first key is handed back. A program that keeps
// Down and Up of a bar for commands of its own makes them exit keys while
// the current menu is a bar (exits.set(KEY_DOWN, ctx->current_menu->bar != 0)).
mnu_choice mnu_read_choice(mnu_context* ctx, const std::bitset<256>& exit_keys);
