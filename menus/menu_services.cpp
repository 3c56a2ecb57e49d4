/*
 * Thin adapters between the menu module and the base and forms modules. Both window readers, one
 * for an open handle and one for bytes in memory, give back the window pointer the screen-file
 * code fills in, and mnu_services_init has to run before the others are relied on.
 */
#include "menus/menu_services.h"

#include "base/buffered_reader.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/paths.h"
#include "base/screen_files.h"
#include "base/shared_block.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/context_help.h"
#include "platform/dos_file.h"

int mnu_services_operator_level() { return gv_level(); }

bool mnu_services_find_file(const std::string& name, std::string* path) {
    char found[PATH_MAX_TEXT + 1] = {};
    path_search(found, name.c_str(), path_search_list);
    // An empty result means not found; path is then left untouched.
    if (found[0] == 0) return false;
    *path = found;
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
    // Starts null, so a read that sets nothing is reported as no window.
    win_record* window = nullptr;
    scr_read_window_from(&source, &window);
    return window;
}

void mnu_services_context_help(win_record* window) { hlp_context_help(window); }

void mnu_services_init() {
    // The string module's start-up is left to the program: it only adds the
    // field editor's exit keys, which the field editor defines for itself.
    gv_attach();
    mem_init();
    dt_init();
    kbd_init();
    vid_init();
}
