// A small program for end-to-end tests of the terminal side: it frames the
// screen, shows the code of every key read (and whether it is extended),
// sounds the error beep on F2, waits 4 seconds for a key on F3, toggles
// insert mode on Ins and ends on Esc. F4 shows a banner and then works
// without a look at the keyboard or the screen until the file named as its
// argument appears (20 s at most); F5 writes a farewell on the console and
// ends with exit code 4.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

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
    put_text(rows - 1, 3, " Esc - End, F2 - Beep, F3 - Wait, F4 - Work, F5 - Farewell, Ins - Insert ", 0x1E);
}

// A long step that touches nothing of the platform.
void work_until(const char* go_file) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    struct stat st {};
    while (go_file != nullptr && ::stat(go_file, &st) != 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

int main(int argc, char** argv) {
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
        if (key == KEY_F4 && extended) {
            put_text(12, 20, "*** Working, Please Wait ***", 0x4F);
            work_until(argc > 1 ? argv[1] : nullptr);
            put_text(12, 20, "*** Work done ***           ", 0x1F);
        }
        if (key == KEY_F5 && extended) {
            const char farewell[] = "\r\nFarewell from the console\r\n";
            bios_console_write(farewell, sizeof farewell - 1);
            return 4;
        }
        if (key == KEY_INS && extended) {
            cur_toggle_insert(&cursor);
        }
    }
    put_text(bios_screen_rows() - 2, 3, "Bye", 0x1F);
    return 0;
}
