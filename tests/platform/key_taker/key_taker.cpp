// A small program of the platform alone for tests of headless runs: it
// shows the time it started at on row 1, then takes keys, each shown on a
// row of its own as the character and the time it was read. "w" waits 4
// seconds of the clock; "e" waits for the next key to arrive and ends
// with exit code 0 without reading it; "q" ends it with exit code 0.
#include <cstdio>

#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/video.h"

namespace {

void put_row(int row, const char* text) {
    uint8_t* cells = bios_screen_memory() + row * BIOS_COLUMNS * 2;
    for (int c = 0; c < BIOS_COLUMNS; ++c) {
        cells[c * 2] = *text != '\0' ? uint8_t(*text++) : ' ';
        cells[c * 2 + 1] = 0x07;
    }
}

void put_time(int row, const char* what) {
    clock_wall_time now{};
    clock_wall(&now);
    char text[64];
    std::snprintf(text, sizeof text, "%s at %02d:%02d:%02d", what, now.hour, now.minute, now.second);
    put_row(row, text);
}

} // namespace

int main() {
    console_start();
    put_time(0, "start");
    for (int row = 1;; row = row % (bios_screen_rows() - 1) + 1) {
        const bios_key key = bios_read_key();
        const char text[] = {'k', 'e', 'y', ' ', char(key.ch), '\0'};
        put_time(row, text);
        if (key.ch == 'q') return 0;
        if (key.ch == 'w') clock_sleep_ms(4000);
        if (key.ch == 'e') {
            bios_wait_input(1000, false);
            return 0;
        }
    }
}
