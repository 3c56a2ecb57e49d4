// The family-member program's main routine: the start-up order of the
// library, the from-menu and data-path checks, the opening and closing of
// the file set, and the menu-driven command loop with its key table, the
// layouts of the main menu and the settings kept from one run to the next.
#pragma once

#include <cstdint>

#include "apps/entry/common/entry_texts.h"

#include "base/screen_files.h"
#include "forms/settings_block.h"
#include "menus/menu_file.h"

struct app_program_constants {
    const char* name;           // screen files name + ".QKW" / ".QKH"
    const char* menu_file;
    const char* manual_file;
    bool menu_start_required;
};
extern const app_program_constants app_program;

constexpr const char* APP_TEXT_NOT_FROM_MENU = DEP_TEXT_NOT_FROM_MENU;
constexpr const char* APP_TEXT_INITIALIZING = DEP_TEXT_INITIALIZING;
constexpr const char* APP_TEXT_CLOSING = DEP_TEXT_CLOSING;
constexpr const char* APP_TEXT_OPEN_FAILED_TITLE = DEP_TEXT_OPEN_FAILED_TITLE;
constexpr const char* APP_TEXT_OPEN_FAILED = DEP_TEXT_OPEN_FAILED;
constexpr const char* APP_TEXT_NO_MENU = DEP_TEXT_NO_MENU;
constexpr char APP_TEXT_NO_MEMORY[] = "NOT ENOUGH MEMORY";
constexpr const char* APP_TEXT_PROTECTED = DEP_TEXT_PROTECTED;
constexpr const char* APP_TEXT_QUIT = DEP_TEXT_QUIT;
constexpr uint8_t APP_BANNER_ATTR = 31;
constexpr int APP_BANNER_ROW = 12;

// Command codes.
enum : int {
    APP_CMD_NEXT = 1,
    APP_CMD_PREVIOUS = 2,
    APP_CMD_SEARCH = 3,
    APP_CMD_FIRST = 4,
    APP_CMD_LAST = 5,
    APP_CMD_EDIT = 6,
    APP_CMD_ADD = 7,
    APP_CMD_COPY = 8,
    APP_CMD_DELETE = 9,
    APP_CMD_NEXT_FILE = 10,
    APP_CMD_PREVIOUS_FILE = 11,
    APP_CMD_SAVER_DELAY = 12,
    APP_CMD_LAYOUT = 13,
    APP_CMD_SHOW_FILE = 100,  // 101 to 116: file code - 100
    APP_CMD_NEXT_PAGE = 201,  // Ctrl-PgDn and Ctrl-PgUp (no menu code of their own)
    APP_CMD_PREVIOUS_PAGE = 202,
};

// Run-time state of the loop.
extern mnu_context app_menus;
extern scr_set app_screens;
extern scr_set app_help_screens;
extern uint8_t app_layout_counter;   // 0 to 3
extern bool app_quit;
extern int app_last_command;

// The whole program; returns the exit code.
int app_main();
// The command loop, between the opening and the closing of the files.
void app_main_loop();
void app_run_command(int code);
void app_run_menu_item(mnu_context* ctx, mnu_item* item);
void app_cycle_layout();
// True when the operator's level allows the command through the menu
// items that carry it (a command no item carries is not gated).
bool app_command_allowed(int code);
// The key table: the command a key runs (0 none), by its code and whether
// it is extended; bar tells a bar menu from a box.
int app_key_command(uint8_t key, bool extended, bool bar);
// The quit question; true when the operator answered Y.
bool app_ask_quit();
