// The family-member file set opened in this process, as one station, with
// a screen of our own and scripted keys; a second open of the same files
// stands for another station (region locks are held per open file, so the
// two refuse each other as two machines would).
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "apps/entry/file_set.h"
#include "apps/entry/record_commands.h"
#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "engine/file_check.h"
#include "engine/locks.h"
#include "forms/attribute_file.h"
#include "forms/field_editor.h"
#include "forms/pictures.h"
#include "tests/support/scratch.h"

namespace kinrec_test {

// Headless and on the virtual clock before the platform starts. The
// platform's own script only waits (the keys come from the tests' hooks),
// so that timed waits run out instead of ending the run.
inline const bool command_headless = [] {
    setenv("QK_KEYS", test_support::program_file("qk_kinrec_keys", test_support::LASTING_KEY_SCRIPT).c_str(), 1);
    setenv("QK_NOW", "2026-12-31 10:00:00", 1);
    return true;
}();

// Thrown by the abandon hook, so that an abandoned change ends the test's
// command instead of the process.
struct abandoned {};
// Thrown when a command asks for more keys than the test gave.
struct script_ran_out {};

// Another station: its own opens of the data file and the index.
struct other_station {
    rec_file_block data{};
    idx_file_block index{};

    void open(const std::string& data_path) {
        rec_open_file(&data, (data_path + "KINREC1.DAT").c_str(), 32);
        ASSERT_TRUE(eng_ok);
        idx_open(&index, (data_path + "KINREC1.K1").c_str(), 20, 0);
        ASSERT_TRUE(eng_ok);
    }
    void close() {
        rec_close_file(&data);
        idx_close(&index);
    }
    static std::string key_of(const std::string& name) {
        std::string key = name;
        key.resize(20, ' ');
        return key;
    }
    int32_t add(const std::string& name, const std::string& date) {
        uint8_t record[32] = {};
        std::memcpy(record + 4, date.c_str(), 6);
        std::string key = key_of(name);
        std::memcpy(record + 11, key.c_str(), 20);
        int32_t number = 0;
        rec_add(&data, &number, record);
        char k[42];
        std::snprintf(k, sizeof k, "%s", key.c_str());
        idx_add_key(&index, number, k);
        EXPECT_TRUE(eng_ok) << name;
        return number;
    }
    void remove(const std::string& name, int32_t number) {
        rec_delete(&data, number);
        char k[42];
        std::snprintf(k, sizeof k, "%s", key_of(name).c_str());
        int32_t stored = number;
        idx_delete_key(&index, &stored, k);
    }
};

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/qk_kinrec_cmd.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        data_path_ = "C:";
        for (char c : dir_) data_path_ += c == '/' ? '\\' : c;
        data_path_ += '\\';

        win_close_all();
        screen.assign(80 * 25 * 2, 0);
        vid_setup_state(3, 80, 25, screen.data(), 0);
        vid_fill_cells(80 * 25, ' ', 0x07, screen.data());
        win_setup_stack();
        cfg_attributes = cfg_attribute_defaults;
        pic_skip_check = true;
        pic_blank_empty = true;
        fld_default_attr_after = cfg_attributes.active;
        pic_build_template_set();
        const uint8_t border[WIN_BORDER_CHARS] = {0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0xC9};
        ASSERT_TRUE(win_open(1, 21, 5, 34, 10, 0x1E, 0x1E, 0, border, 1, " Family Members "));
        window() = win_top;
        win_set_visible(1, window());
        app_file_window_hook = [](int) { return window(); };
        app_help_window_hook = [](int) -> win_record* { return nullptr; };
        app_abandon_exit_hook = [] { throw abandoned{}; };
        app_before_lock_hook = nullptr;

        kbd_init();
        eng_init();
        pending().clear();
        seen().clear();
        last_screen().clear();
        on_poll() = nullptr;
        kbd_read_hook = [] () -> uint8_t {
            snapshot();
            if (on_poll()) on_poll()();
            while (!pending().empty() && pending().front().first == PAUSE) pending().pop_front();
            if (pending().empty()) {
                ADD_FAILURE() << "the key script ran out; last screens:\n"
                              << seen().substr(seen().size() > 4000 ? seen().size() - 4000 : 0);
                throw script_ran_out{};
            }
            auto [code, extended] = pending().front();
            pending().pop_front();
            kbd_last_extended = extended ? 1 : 0;
            return uint8_t(code);
        };
        kbd_poll_hook = [] () -> int {
            snapshot();
            if (on_poll()) on_poll()();
            return !pending().empty() && pending().front().first != PAUSE;
        };

        eng_clear_error();
        eng_shared_mode = 1;
        eng_retry_pause_ms = 0;
        std::snprintf(app_data_path, sizeof app_data_path, "%s", data_path_.c_str());
        app_open_files();
        ASSERT_TRUE(app_all_files_open);
        app_reset_state();
        other.open(data_path_);
    }

    void TearDown() override {
        app_before_lock_hook = nullptr;
        app_abandon_exit_hook = nullptr;
        on_poll() = nullptr;
        if (app_all_files_open) app_close_files();
        other.close();
        app_file_window_hook = nullptr;
        win_close_all();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    static constexpr int PAUSE = -1;
    static std::deque<std::pair<int, bool>>& pending() {
        static std::deque<std::pair<int, bool>> keys;
        return keys;
    }
    // Every distinct screen seen while keys were awaited, one after another.
    static std::string& seen() {
        static std::string text;
        return text;
    }
    // Runs at every key poll and read (another station's work while this
    // one waits for keys).
    static std::function<void()>& on_poll() {
        static std::function<void()> hook;
        return hook;
    }
    static win_record*& window() {
        static win_record* w = nullptr;
        return w;
    }

    static std::string screen_text() {
        std::string text;
        for (int row = 0; row < vid_rows; ++row) {
            for (int column = 0; column < vid_columns; ++column) {
                text += char(vid_screen[size_t((row * vid_columns + column) * 2)]);
            }
            text += '\n';
        }
        return text;
    }
    static std::string& last_screen() {
        static std::string last;
        return last;
    }
    static void snapshot() {
        std::string now = screen_text();
        if (now != last_screen()) seen() += now;
        last_screen() = now;
    }

    // Plain characters and <Name> keys; <Pause> lets a message box run out
    // its time instead of taking the next key.
    static void keys(const std::string& script) {
        static const std::map<std::string, std::pair<int, bool>> names = {
            {"Enter", {KEY_ENTER, false}}, {"Esc", {KEY_ESC, false}}, {"F10", {KEY_F10, true}},
            {"Up", {KEY_UP, true}},        {"Down", {KEY_DOWN, true}}, {"Pause", {PAUSE, false}},
        };
        for (size_t i = 0; i < script.size(); ++i) {
            if (script[i] == '<') {
                size_t end = script.find('>', i);
                auto found = names.find(script.substr(i + 1, end - i - 1));
                ASSERT_NE(found, names.end()) << script.substr(i);
                pending().push_back(found->second);
                i = end;
            } else {
                pending().push_back({uint8_t(script[i]), false});
            }
        }
    }

    bool saw(const std::string& text) const { return seen().find(text) != std::string::npos; }

    chk_report check() {
        return chk_check_files(data_path_ + "KINREC1.DAT", 32, {{data_path_ + "KINREC1.K1", 20, false, 11}});
    }
    void expect_sound() {
        chk_report report = check();
        std::string problems;
        for (const chk_problem& p : report.problems) problems += p.text + "\n";
        EXPECT_TRUE(report.sound()) << problems;
    }
    int32_t status_of(int32_t record) {
        uint8_t bytes[32];
        rec_get(&other.data, record, bytes);
        return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                       uint32_t(bytes[3]) << 24);
    }

    std::string dir_;
    std::string data_path_;
    std::vector<uint8_t> screen;
    other_station other;
};

}  // namespace kinrec_test
