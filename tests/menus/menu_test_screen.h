// A screen of our own for the menu tests, menu files written to a scratch
// directory, and keys fed to the key-read hook.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "base/keyboard.h"
#include "base/shared_block.h"
#include "base/windows.h"
#include "menus/menu_engine.h"
#include "tests/menus/menu_fixture.h"
#include "tests/menus/menu_screen_cells.h"

namespace menu_fixture {

// The queue is a function-local static because kbd_read_hook is a plain function pointer and
// cannot reach fixture members. What a test finds left in it shows how many keys the engine did
// not read.
inline std::deque<uint8_t>& scripted_keys() {
    static std::deque<uint8_t> keys;
    return keys;
}

inline uint8_t read_scripted_key() {
    std::deque<uint8_t>& keys = scripted_keys();
    // Once the script runs out, each further read gives 27 (Esc), so a command loop can back out
    // instead of waiting for ever. kbd_last_extended keeps its last value then.
    if (keys.empty()) return 27;
    uint8_t k = keys.front();
    keys.pop_front();
    // Codes from 128 up count as extended: 'Q' (81) gives 0.
    kbd_last_extended = k >= 128 ? 1 : 0;
    return k;
}

class MenuScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        start(25);
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/qk_menu_XXXXXX";
        dir = mkdtemp(tmpl);
        saved_read_hook = kbd_read_hook;
        kbd_read_hook = read_scripted_key;
        scripted_keys().clear();
        kbd_from_mouse = 0;
        kbd_last_extended = 0;
        mnu_module = mnu_settings{};
        saved_block = gv_current;
        gv_current = block;
        // Starts high; set_level(3), for example, puts an item of security 5 out of reach.
        set_level(9);
    }
    // The logged-on operator's security level, as the shared block holds it.
    void set_level(uint8_t level) { block[GV_LEVEL] = level; }
    void TearDown() override {
        mnu_free(&ctx);
        win_close_all();
        kbd_read_hook = saved_read_hook;
        kbd_from_mouse = 0;
        // block dies with the fixture, so the global pointer must not stay on it.
        gv_current = saved_block;
        std::system(("rm -rf " + dir).c_str());
    }
    void start(int rows) { screen.start(rows); }
    std::string write_file(const std::vector<uint8_t>& bytes, const std::string& name = "TEST.MEN") {
        std::string path = dir + "/" + name;
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Frees the previous menus first, so one test can load several files in turn.
    void load(const std::vector<uint8_t>& bytes, int first = 0, int max = 0, int mode = 0) {
        mnu_free(&ctx);
        ctx.path = write_file(bytes);
        mnu_load(&ctx, first, max, mode);
    }
    // Replaces the script, dropping unread keys; push_back on scripted_keys() adds to it.
    void keys(std::initializer_list<uint8_t> k) { scripted_keys().assign(k.begin(), k.end()); }
    uint8_t ch(int column, int row) const { return screen.ch(column, row); }
    uint8_t attr(int column, int row) const { return screen.attr(column, row); }
    std::string text(int column, int row, int count) const { return screen.text(column, row, count); }
    const char* current_text() const { return ctx.current_item ? ctx.current_item->text.c_str() : ""; }

    screen_cells screen;
    std::string dir;
    mnu_context ctx;
    uint8_t (*saved_read_hook)() = nullptr;
    uint8_t block[GV_RECORD_SIZE] = {};
    uint8_t* saved_block = nullptr;
};

}  // namespace menu_fixture
