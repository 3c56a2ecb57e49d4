// Walks a menu definition file, for the end-to-end tests.
//
//   qk_menu_walk [-level N] NAME
//
// Loads NAME (found along the search list; help read when asked for), shows
// its header, footer and first menu, and runs the menu key loop with the
// operator at level N (default: the shared block's), with the date, the
// text "C:\PRACTICE\WALK", the clock and the lock keys in the status fields
// the file places. A chosen item is
// reported on the footer's first row as "Ran TEXT (TYPE TARGET)". A 'Q'
// item or Esc in the top menu ends the program with code 0, Alt-X with
// code 4; a file without menus ends it with code 1. In headless mode the
// screen is dumped as "last" before the menus are freed, and as "exit" at
// the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/keyboard.h"
#include "base/shared_block.h"
#include "base/video.h"
#include "base/windows.h"
#include "menus/menu_engine.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/video.h"

namespace {

void dump_at_exit() {
    if (console_headless()) headless_dump("exit");
}

// The menus as they were, then freed.
void finish(mnu_context* ctx) {
    if (console_headless()) headless_dump("last");
    mnu_free(ctx);
}

void report(const mnu_context& ctx, const std::string& text) {
    win_record* footer = ctx.footer;
    if (footer == nullptr) return;
    std::string line = text;
    line.resize(footer->width > 2 ? footer->width - 2 : 0, ' ');
    win_write(line.c_str(), 0, 2, 1, footer);
}

int walk(const char* name, int level) {
    mnu_init();
    if (level >= 0 && gv_current != nullptr) gv_current[GV_LEVEL] = static_cast<uint8_t>(level);
    static mnu_context ctx;
    if (!mnu_load_file(&ctx, name, 1)) {
        const char text[] = "no menus\r\n";
        bios_console_write(text, std::strlen(text));
        mnu_free(&ctx);
        return 1;
    }
    win_redraw_all();  // the background the file gives
    mnu_show(&ctx);
    mnu_show_status(&ctx, "C:\\PRACTICE\\WALK");
    mnu_show_clock(&ctx);
    std::bitset<256> exits;
    exits.set(KEY_ALT_X);
    for (;;) {
        mnu_choice c = mnu_read_choice(&ctx, exits);
        if (c.item != nullptr) {
            report(ctx, "Ran " + c.item->text + " (" + c.item->type + " " + c.item->target + ")");
            if (c.item->type == 'Q') break;
            continue;
        }
        if (c.key == KEY_ESC && !c.extended) break;
        if (c.key == KEY_ALT_X && c.extended) {
            finish(&ctx);
            return 4;
        }
        report(ctx, "Key " + std::to_string(c.key) + (c.protected_menu ? " (all items protected)" : ""));
    }
    finish(&ctx);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    vid_init();
    std::atexit(dump_at_exit);
    int level = -1;
    int at = 1;
    if (argc == 4 && std::strcmp(argv[1], "-level") == 0) {
        level = std::atoi(argv[2]);
        at = 3;
    }
    if (at != argc - 1) {
        std::fprintf(stderr, "usage: qk_menu_walk [-level N] NAME\n");
        return 2;
    }
    return walk(argv[at], level);
}
