// A small program for end-to-end tests of the terminal side: it frames the
// screen, shows the code of every key read (and whether it is extended),
// sounds the error beep on F2, waits 4 seconds for a key on F3, toggles
// insert mode on Ins and ends on Esc.
#include <cstdio>
#include <cstring>

#include "base/cursor.h"
#include "base/critical.h"
#include "base/keyboard.h"
#include "base/sound.h"
#include "platform/clock.h"
#include "platform/video.h"

namespace {

void put_text(int row, int column, const char* text, uint8_t attribute) {
    uint8_t* screen = bios_screen_memory();
    for (int i = 0; text[i] != '\0' && column + i < BIOS_COLUMNS; ++i) {
        uint8_t* cell = &screen[(row * BIOS_COLUMNS + column + i) * 2];
        cell[0] = static_cast<uint8_t>(text[i]);
        cell[1] = attribute;
    }
}

void frame() {
    const int rows = bios_screen_rows();
    uint8_t* screen = bios_screen_memory();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < BIOS_COLUMNS; ++c) {
            uint8_t ch = ' ';
            if (r == 0 || r == rows - 1) ch = 0xCD;
            if (c == 0 || c == BIOS_COLUMNS - 1) ch = 0xBA;
            if (r == 0 && c == 0) ch = 0xC9;
            if (r == 0 && c == BIOS_COLUMNS - 1) ch = 0xBB;
            if (r == rows - 1 && c == 0) ch = 0xC8;
            if (r == rows - 1 && c == BIOS_COLUMNS - 1) ch = 0xBC;
            screen[(r * BIOS_COLUMNS + c) * 2] = ch;
            screen[(r * BIOS_COLUMNS + c) * 2 + 1] = 0x1F;
        }
    }
    put_text(0, 30, " Key codes ", 0x1E);
    put_text(rows - 1, 3, " Esc - End, F2 - Beep, F3 - Wait, Ins - Insert ", 0x1E);
}

} // namespace

int main() {
    cur_init();
    crit_init();
    kbd_init();
    frame();
    cur_record cursor{0, 0, 3, 4};
    cur_control(CUR_MOVE, &cursor);
    int line = 0;
    for (;;) {
        const uint8_t key = kbd_read_hook();
        const bool extended = kbd_last_extended != 0;
        char text[64];
        std::snprintf(text, sizeof text, "key %3u %s        ", key, extended ? "extended" : "plain");
        put_text(2 + line, 3, text, 0x1F);
        line = (line + 1) % (bios_screen_rows() - 4);
        if (key == KEY_ESC && !extended) {
            break;
        }
        if (key == KEY_F2 && extended) {
            snd_beep(0);
        }
        if (key == KEY_F3 && extended) {
            put_text(1, 50, "Waiting 4 seconds", 0x4F);
            const uint8_t got = kbd_wait_seconds(4.0);
            clock_wall_time now{};
            clock_wall(&now);
            std::snprintf(text, sizeof text, "got %3u at %02d:%02d:%02d", got, now.hour, now.minute,
                          now.second);
            put_text(1, 50, text, 0x1F);
        }
        if (key == KEY_INS && extended) {
            cur_toggle_insert(&cursor);
        }
    }
    put_text(bios_screen_rows() - 2, 3, "Bye", 0x1F);
    return 0;
}
