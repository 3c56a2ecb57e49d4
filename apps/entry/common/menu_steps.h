// The menu steps the command loops of the data-entry programs share: the
// current item, protected items passed over, the menus shown or hidden
// around a command, a sub-menu closed back to its parent, and the date
// and path on the status lines.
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
