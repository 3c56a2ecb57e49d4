#include "menus/menu_services.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "platform/dos_file.h"

int mnu_services_operator_level() { return 9; }

bool mnu_services_find_file(const std::string& name, std::string* path) {
    int16_t handle = -1;
    if (dos_open(name.c_str(), DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) != 0) return false;
    dos_close(handle);
    *path = name;
    return true;
}

win_record* mnu_services_read_window(int16_t) { return nullptr; }

void mnu_services_context_help(win_record*) {}

void mnu_services_init() {
    kbd_init();

}
