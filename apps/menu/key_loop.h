// ZN's key loop: status fields while a key is awaited, the security rule,
// movement, hot keys and hot letters, the operations behind Alt keys, and
// the dispatch of a chosen item by its type letter.
#pragma once

#include "menus/menu_file.h"

// Runs until the operator quits (or an item ends the program).
void run_key_loop();

// Performs the item's action by its type letter.
void run_item(mnu_context* ctx, mnu_item* item);

namespace zn {

// The "Path To Data Files" prompt: the data directory, until the answer is
// an existing directory or Esc.
void cfg_ask_data_path();

} // namespace zn
