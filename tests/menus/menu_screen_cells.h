// A screen memory of our own for tests, set up as the video state, with
// readers of its cells (column and row from 1).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/video.h"
#include "base/windows.h"
#include "tests/support/scratch.h"

namespace menu_fixture {

struct screen_cells {
    std::vector<uint8_t> bytes;

    // Closes every window and starts an empty stack on a blank screen. The
    // platform's console (behind the cursor and the console messages) runs
    // headless on a virtual clock, so a pause costs no time. The moment is
    // the one the forms fixtures set, which share this test program.
    void start(int rows) {
        // Keys come from the tests' hooks; a dump goes to a directory of the
        // program's own.
        static const std::string keys = test_support::program_file("qk-menu-keys", test_support::LASTING_KEY_SCRIPT);
        static const std::string dumps = test_support::program_dir("qk-menu-screens");
        setenv("QK_KEYS", keys.c_str(), 0);
        setenv("QK_SCREEN", dumps.c_str(), 0);
        setenv("QK_NOW", "2026-01-02 10:00:00", 0);
        win_close_all();
        bytes.assign(static_cast<size_t>(80 * rows * 2), 0);
        vid_setup_state(3, 80, rows, bytes.data(), 0);
        vid_background_char = ' ';
        win_setup_stack();
        win_redraw_all();
    }
    uint8_t ch(int column, int row) const { return bytes[((row - 1) * 80 + column - 1) * 2]; }
    uint8_t attr(int column, int row) const { return bytes[((row - 1) * 80 + column - 1) * 2 + 1]; }
    std::string text(int column, int row, int count) const {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>(ch(column + i, row));
        return s;
    }
};

}  // namespace menu_fixture
