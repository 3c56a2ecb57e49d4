// What the window and screen-file tests share: a headless console (the
// cursor services talk to it), a fixture with a screen of our own inside
// guard bytes, and a from-scratch composition of the visible windows.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/windows.h"

// The platform's console goes headless, with no keys, and dumps into a
// directory of this test program's own.
inline void windows_test_headless() {
    setenv("QK_KEYS", "/dev/null", 0);
    struct dump_dir {
        std::string path;
        pid_t owner = getpid();  // a forked child that exits leaves it be
        dump_dir() {
            char dir[] = "/tmp/qk-win-dumps-XXXXXX";
            path = mkdtemp(dir) != nullptr ? dir : ".";
        }
        ~dump_dir() {
            std::error_code ec;
            if (path != "." && getpid() == owner) std::filesystem::remove_all(path, ec);
        }
    };
    static dump_dir dumps;
    setenv("QK_SCREEN", dumps.path.c_str(), 0);
}

inline constexpr uint8_t SINGLE[8] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
inline constexpr uint8_t NONE[8] = {};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        windows_test_headless();
        start(25);
    }
    void TearDown() override { win_close_all(); }

    void start(int rows) {
        win_close_all();
        // The screen lies inside a larger block so that a write past its end
        // shows up in the guard bytes.
        screen.assign(80 * rows * 2 + GUARD, GUARD_BYTE);
        vid_setup_state(3, 80, rows, screen.data(), 0);
        vid_fill_cells(static_cast<size_t>(80) * rows, ' ', 0x07, screen.data());
        vid_background_char = 0xB0;
        win_setup_stack();
        win_background.fill_attr = 0x17;
        win_redraw_all();
    }
    void expect_guard_intact() {
        for (size_t i = vid_screen_bytes; i < screen.size(); ++i)
            ASSERT_EQ(screen[i], GUARD_BYTE) << "screen memory overrun at " << i;
    }
    uint8_t ch(int column, int row) const { return screen[((row - 1) * 80 + column - 1) * 2]; }
    uint8_t attr(int column, int row) const { return screen[((row - 1) * 80 + column - 1) * 2 + 1]; }
    std::string text(int column, int row, int count) const {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>(ch(column + i, row));
        return s;
    }
    win_record* open(int x, int y, int w, int h, uint8_t fill = 0x1E, const uint8_t* border = SINGLE,
                     uint8_t shadow = 0, const char* title = "", uint8_t title_pos = 1) {
        EXPECT_EQ(win_open(1, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint8_t>(w),
                           static_cast<uint8_t>(h), fill, 0x1F, shadow, border, title_pos, title),
                  1);
        return win_top;
    }

    static constexpr size_t GUARD = 64;
    static constexpr uint8_t GUARD_BYTE = 0xAA;
    std::vector<uint8_t> shown() const {
        return std::vector<uint8_t>(screen.begin(), screen.begin() + static_cast<long>(vid_screen_bytes));
    }
    std::vector<uint8_t> screen;
};

// A from-scratch composition: the background, then each visible window in
// stack order with its frame and shadow, cut to the screen.
inline std::vector<uint8_t> compose() {
    const int columns = vid_columns, rows = vid_rows;
    std::vector<uint8_t> out(static_cast<size_t>(columns) * rows * 2);
    for (size_t i = 0; i < out.size(); i += 2) {
        out[i] = vid_background_char;
        out[i + 1] = win_background.fill_attr;
    }
    auto put = [&](int c, int r, int character, int attribute) {
        if (c < 1 || c > columns || r < 1 || r > rows) return;
        uint8_t* p = &out[((r - 1) * columns + c - 1) * 2];
        if (character > 0) p[0] = static_cast<uint8_t>(character);
        if (attribute > 0) p[1] = static_cast<uint8_t>(attribute);
    };
    for (win_record* w = win_bottom; w != nullptr; w = w->next) {
        if (!w->visible) continue;
        for (int r = 0; r < w->view_height; ++r)
            for (int c = 0; c < w->view_width; ++c) {
                const int bc = w->view_x - w->x + c, br = w->view_y - w->y + r;
                const uint8_t* cell = w->cells + 2 * (br * w->width + bc);
                put(w->view_x + c, w->view_y + r, cell[0], cell[1]);
            }
        int ox = w->view_x, oy = w->view_y, ow = w->view_width, oh = w->view_height;
        if (w->border[0] != 0) {
            char top[WIN_FRAME_TOP], bottom[WIN_FRAME_TOP], right[WIN_FRAME_LINE], left[WIN_FRAME_LINE];
            win_frame_strings(w, top, bottom, right, left);
            --ox, --oy, ow += 2, oh += 2;
            for (int i = 0; i < oh; ++i) {
                put(ox, oy + i, static_cast<uint8_t>(left[i]), w->border_attr);
                put(ox + ow - 1, oy + i, static_cast<uint8_t>(right[i]), w->border_attr);
            }
            for (int i = 0; i < ow; ++i) {
                put(ox + i, oy, static_cast<uint8_t>(top[i]), w->border_attr);
                put(ox + i, oy + oh - 1, static_cast<uint8_t>(bottom[i]), w->border_attr);
            }
        }
        if (w->shadow != 0) {
            for (int i = 1; i <= oh; ++i) put(ox + ow, oy + i, -1, w->shadow);
            for (int i = 1; i <= ow; ++i) put(ox + i, oy + oh, -1, w->shadow);
        }
    }
    return out;
}

