// QKATTR, the display-attribute set-up program: the user chooses the
// colours of the whole suite (AV for fields, IV for inactive fields, EV for
// the field being edited) and snow avoidance, sees them at once in the
// samples of the menu file's header window, and saves them to QKATTR.SET,
// which every program reads at start-up.
//
// Its screens are the menu file QKATTR.QMU in the program's own directory:
// items of type M open a sub-menu (the item's target is its number), P
// items act (target 1 to 3 choose AV, IV, EV on the palette chart; 4 and
// 5 switch snow avoidance on and off) and Q asks to quit.
#pragma once

#include <cstdint>
#include <string>

struct mnu_context;
struct mnu_item;

constexpr char APP_ATTR_MENU_FILE[] = "QKATTR.QMU";
constexpr int APP_ATTR_MENU_NAME_MAX = 79;
constexpr char APP_ATTR_MANUAL[] = "QKMANUAL.MAN";
constexpr char APP_ATTR_SPARE_MANUAL[] = "UTILITY.MAN";
constexpr char APP_ATTR_SAMPLE[] = "This is a test";
constexpr char APP_ATTR_SNOW_ON[] = "On............";
constexpr char APP_ATTR_SNOW_OFF[] = "Off...........";
constexpr int APP_ATTR_SAMPLE_COLUMN = 43;
constexpr int APP_ATTR_SAMPLE_ROW = 17;  // AV; IV, EV and snow on the rows below
constexpr char APP_ATTR_QUIT[] = "Quit Program [Y/N]";
constexpr char APP_ATTR_RETURN[] = "Return to Main Menu (Y/N)";
constexpr char APP_ATTR_SAVE_TITLE[] = "Save Changes ?";
constexpr char APP_ATTR_NAME_PICTURE[] = "72U";
constexpr char APP_ATTR_NOT_FOUND[] = "FILE NOT FOUND";

enum : int {
    APP_ATTR_CHOOSE_AV = 1,
    APP_ATTR_CHOOSE_IV = 2,
    APP_ATTR_CHOOSE_EV = 3,
    APP_ATTR_SNOW_ON_ACTION = 4,
    APP_ATTR_SNOW_OFF_ACTION = 5,
};

// The program: start-up in its order, the menu loop, the save question,
// the end. The program's exit code.
int app_attr_main();
// Loads the menu file, the manual and the settings file; true when the
// menu loaded.
bool app_attr_start(mnu_context* menus);
// The samples in the header window.
void app_attr_show_samples(mnu_context* menus);
// Enter on an item: 'M' opens its sub-menu, 'P' acts, 'Q' asks to quit.
// True when the program is to end.
bool app_attr_menu_item(mnu_context* menus, mnu_item* item);
// The 'P' actions.
void app_attr_action(int action);
// The quit question; true when the answer is Y.
bool app_attr_ask_quit();
// The save question and, unless Esc, the file writer.
void app_attr_save();
// The name the save question offers: the settings path and QKATTR.SET.
std::string app_attr_settings_file();
