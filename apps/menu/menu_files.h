// ZN's menu files: choosing and loading the first one, reselecting the
// item ZN was left from, the manual named after the menu file, and the
// chain of menu files that R items load and quitting takes back.
#pragma once

#include <cstdint>
#include <string>

// Chooses and loads the menu file (parameter 1, the chain file, "-AE",
// the data directory's .MEN files); true when it has a current menu.
bool run_choose_menu_file();

// Loads run.menu_file into run.menus (help windows kept on disk).
bool run_load_menu_file();

// Opens the menu path down to menu n and makes the item with the text
// current, searching from the item after the current one round to the
// menu's first item (which stays current when none has the text). A
// number that names no menu opens the current menu as it is.
void run_reselect(uint8_t menu, const std::string& text);

// Opens the on-line manual of the menu file: its path without blanks with
// the last three characters "MAN".
void run_open_manual();

// R item: loads the menu file, keeping the current one on the chain. The
// texts are copies: the item they come from is freed with its menu file.
void run_push_menu_file(std::string file, std::string directory);
// Quitting a menu file an R item loaded: the previous one comes back; true
// when it did (no quit question then).
bool run_pop_menu_file();
