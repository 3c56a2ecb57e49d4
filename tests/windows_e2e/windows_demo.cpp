// Drives the window manager over a screen file, for the end-to-end tests.
//
//   qk_windows_demo NAME          loads the screen set NAME, shows its
//                                 windows, waits for a key, moves window 2
//                                 and raises window 1, waits again
//   qk_windows_demo -exit NAME    loads windows 1 and 2 of NAME or ends the
//                                 program with the "FILE NOT FOUND" line
//
// The screen is dumped as "exit" when the program ends in headless mode.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "base/screen_files.h"
#include "base/video.h"
#include "base/windows.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/video.h"

namespace {

void dump_at_exit() {
    if (console_headless()) headless_dump("exit");
}

int run_set(const char* name) {
    static scr_set set{};
    std::strncpy(set.file_path, name, sizeof set.file_path - 1);
    const int result = scr_load_set(&set);
    if (result != SCR_OK) {
        char line[64];
        std::snprintf(line, sizeof line, "scr_load_set: %d\r\n", result);
        bios_console_write(line, std::strlen(line));
        return 10 + result;
    }
    win_redraw_all();
    win_set_visible(1, set.background_window);
    for (int id = 1; id < SCR_SLOTS; ++id) win_set_visible(1, scr_window(&set, id));
    kbd_read_hook();

    win_record* second = scr_window(&set, 2);
    for (int i = 0; i < 3; ++i) win_move_step(WIN_RIGHT, second);
    win_move_step(WIN_DOWN, second);
    win_to_top(scr_window(&set, 1));
    win_message_line(scr_window(&set, 1), "Window 1 raised");
    kbd_read_hook();
    scr_free_set(&set);
    return 0;
}

int run_or_exit(const char* name) {
    win_record* windows[2];
    scr_load_windows_or_exit(name, 1, 2, windows);
    for (win_record* w : windows) win_set_visible(1, w);
    kbd_read_hook();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    vid_init();
    std::atexit(dump_at_exit);
    if (argc == 2) return run_set(argv[1]);
    if (argc == 3 && std::strcmp(argv[1], "-exit") == 0) return run_or_exit(argv[2]);
    std::fprintf(stderr, "usage: qk_windows_demo NAME | -exit NAME\n");
    return 2;
}
