#include "menus/menu_services.h"

#include "base/buffered_reader.h"
#include "base/keyboard.h"
#include "base/screen_files.h"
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

win_record* mnu_services_read_window(int16_t handle) {
    win_record* window = nullptr;
    rd_switch_off();
    scr_read_window(handle, &window);
    return window;
}

win_record* mnu_services_read_window(const uint8_t* data, size_t size) {
    scr_memory memory{data, size, 0};
    scr_source source = scr_memory_source(&memory);
    win_record* window = nullptr;
    scr_read_window_from(&source, &window);
    return window;
}

void mnu_services_context_help(win_record*) {}

void mnu_services_init() {
    kbd_init();

}
