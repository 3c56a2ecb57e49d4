// The menu steps the command loops of the data-entry programs share: the
// current item, protected items passed over, the menus shown or hidden
// around a command, a sub-menu closed back to its parent, and the date
// and path on the status lines, and the layout step of the main menu.
#pragma once

#include "menus/menu_file.h"

void dep_set_current(mnu_context* ctx, mnu_menu* menu, mnu_item* item);
// Moves the current item on to the next one the operator may use, when
// there is one.
void dep_skip_protected(mnu_context* ctx);
// Shows (1) or hides (0) every open menu.
void dep_show_menus(mnu_context* ctx, int visible);
// Closes the current sub-menu and makes its parent's item current again.
void dep_close_submenu(mnu_context* ctx);
// Today's date in the header (option 0 the long form, any other the short
// one) and the path text in the footer, where the menu file puts them (a
// column of 0: not shown).
void dep_show_date_and_path(const mnu_context& ctx, const char* path);
// The main menu's next layout: a box becomes a bar (one row, items side
// by side from column 2, two blanks between; on row 1 when the box stood
// at column 2, else on the last screen row) and a bar a box (an item a
// row at column 2; at the upper right below a bar of row 1, else at the
// lower left). False when there is no such menu or it has no items.
bool dep_cycle_layout(mnu_context* ctx, mnu_menu* menu);
