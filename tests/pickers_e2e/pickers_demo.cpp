// A small program for end-to-end runs of the screen saver and the Choose
// box: a window that shows every key it is given; "c" opens a Choose box
// (Esc not allowed), "q" ends. The saver starts after 5 idle seconds (or
// as many as the first argument gives); the
// screen is dumped as "saver" at its first poll for a key and as "moved"
// sixty polls later.
#include <cstdio>
#include <cstdlib>

#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/screen_saver.h"
#include "menus/choose_box.h"
#include "platform/headless.h"

namespace {

// The keyboard's poll, with the dumps made while the saver runs (it polls
// from inside the idle hook).
int poll_and_dump() {
    static int saver_polls = 0;
    const int ready = kbd_poll();
    if (kbd_idle_busy && !ready) {
        if (saver_polls == 0) headless_dump("saver");
        if (saver_polls == 60) headless_dump("moved");
        ++saver_polls;
    }
    return ready;
}

}  // namespace

int main(int argc, char** argv) {
    vid_init();
    cur_init();
    kbd_init();
    ssv_init();
    ssv_delay = static_cast<int16_t>(argc > 1 ? std::atoi(argv[1]) : 5);
    kbd_poll_hook = poll_and_dump;
    static const uint8_t border[8] = {0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xC9};
    if (!win_open(0, 5, 3, 40, 10, 0x1F, 0x1E, 8, border, 1, "Keys")) return 1;
    win_record* w = win_top;
    win_set_visible(1, w);
    int line = 1;
    for (;;) {
        cur_record where{};
        where.column = 10;
        where.row = 16;
        cur_control(CUR_MOVE, &where);
        const uint8_t key = kbd_read_hook();
        if (key == 'q') break;
        char text[48];
        if (key == 'c') {
            char out[CHS_MESSAGE_SIZE];
            char result[CHS_LIST_MAX + 1];
            chs_choose(out, "RED|GREEN|BLUE", "", result, sizeof result);
            std::snprintf(text, sizeof text, "chose %-10.20s", result);
        } else {
            std::snprintf(text, sizeof text, "key %3u", key);
        }
        win_write(text, 0, 2, line, w);
        line = line % 10 + 1;
    }
    win_close(&w);
    return 0;
}
