// The operator-password program's main routine: the utility runtime's
// start-up, the from-menu and data-path checks, the opening and closing of
// the operator file set, the menu-driven command loop and the settings
// block (layout count and screen-saver delay) kept in the program's
// settings file.
#pragma once

#include "menus/menu_file.h"

constexpr char PW_PROGRAM_NAME[] = "QK_PASW";
constexpr char PW_MENU_FILE[] = "QK_PASW.QMU";
constexpr char PW_MANUAL_FILE[] = "QKMANUAL.MAN";
constexpr char PW_MANUAL_FALLBACK[] = "UTILITY.MAN";

// Command codes of the menu's 'P' items.
enum : int {
    PW_CMD_NEXT = 1,
    PW_CMD_PREVIOUS = 2,
    PW_CMD_FIND = 3,
    PW_CMD_FIRST = 4,
    PW_CMD_LAST = 5,
    PW_CMD_EDIT = 6,
    PW_CMD_ADD = 7,
    PW_CMD_DELETE = 8,
    PW_CMD_REBUILD = 9,
    PW_CMD_PASSWORD = 10,
};

extern mnu_context pw_menus;
extern bool pw_quit;

// The utility runtime's modules, each once, in their order.
void pw_start_modules();
// The whole program; returns the exit code.
int pw_main();
void pw_main_loop();
void pw_run_command(int code);
