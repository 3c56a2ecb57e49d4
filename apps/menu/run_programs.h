// Running programs: ZN starts nothing itself. It writes the program, its
// command tail and its own restart command into the shared block (and a
// note for the outer loop) and ends with 98 or 99; the outer loop runs the
// program and starts ZN again. Items B, C, D, E and O.
#pragma once

#include <string>

#include "menus/menu_file.h"

// The block argument ZN was started with: "QKGV" and 8 characters.
std::string run_block_argument();

// Registers, before the screen's own exit routine, the writing of a text
// left for the console, so that it follows the screen's return.
void run_console_text_init();

// Closes every open menu window and clears the screen.
void run_close_menus();

// Hands program and tail over and ends ZN: 98 when the current item's wait
// flag is 'Y', else 99. kind: the loop's run kind (platform/loop_area.h);
// wanted: the program the item asked for, for the loop's message when it
// cannot be started. Program over 79 or tail over 128 characters are
// refused by the callers before.
// no_wait: 99 whatever the item's wait flag.
[[noreturn]] void run_by_exit(const std::string& program, const std::string& tail, uint8_t kind,
                              const std::string& wanted, bool no_wait = false);

// The restart command for the current menu and item.
std::string run_restart_command();

// The program of an item looked for along the search list and the data
// directory; empty when not found.
std::string run_find_program(const std::string& name);

// The items that run something. Each returns when nothing is run (the
// operator abandoned a prompt, the text did not fit, nothing to run).
void run_item_b(mnu_item* item);
void run_item_cde(mnu_item* item);
[[noreturn]] void run_item_o();
