// A screen of our own, scripted keys and the forms settings at their
// start-up values, for the tests of the field editor and the boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/attribute_file.h"
#include "forms/field_editor.h"
#include "forms/pictures.h"
#include "tests/support/scratch.h"

class EditScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless and on the virtual clock before the platform starts: no
        // terminal is touched and waits cost no time. Set here, not when the
        // test program starts, so that the other tests of a program that
        // includes this fixture keep the real clock they may rely on.
        static const std::string lasting_keys =
            test_support::program_file("qk-forms-keys", test_support::LASTING_KEY_SCRIPT);
        setenv("QK_KEYS", lasting_keys.c_str(), 0);
        setenv("QK_NOW", "2026-12-31 00:00:00", 0);
        win_close_all();
        screen.assign(80 * 25 * 2, 0);
        vid_setup_state(3, 80, 25, screen.data(), 0);
        vid_fill_cells(80 * 25, ' ', 0x07, screen.data());
        win_setup_stack();
        cfg_attributes = cfg_attribute_defaults;
        pic_skip_check = true;
        pic_blank_empty = true;
        pic_last_mismatch = false;
        fld_counter = 1;
        fld_auto_exit_off = false;
        fld_default_attr_after = cfg_attributes.active;
        fld_character_picker = nullptr;
        fld_key_hook = nullptr;
        cur_insert_mode = 0;
        pending().clear();
        reads() = 0;
        kbd_read_hook = [] () -> uint8_t {
            ++reads();
            return scripted_key();
        };
        kbd_poll_hook = [] () -> int { return pending().empty() ? 0 : 1; };
        move_cursor(1, 10);
    }
    void TearDown() override { win_close_all(); }

    static std::deque<std::pair<uint8_t, bool>>& pending() {
        static std::deque<std::pair<uint8_t, bool>> keys;
        return keys;
    }
    // The next key of the script (Esc and a failure when it ran out).
    static uint8_t scripted_key() {
        if (pending().empty()) {
            ADD_FAILURE() << "the key script ran out";
            kbd_last_extended = 0;
            return KEY_ESC;
        }
        auto [code, extended] = pending().front();
        pending().pop_front();
        kbd_last_extended = extended ? 1 : 0;
        return code;
    }
    static int& reads() {
        static int count = 0;
        return count;
    }

    // Queues keys: plain characters, and names in angle brackets for the
    // extended keys and the control keys (<Lt> is "<").
    static void keys(const std::string& script) {
        static const std::map<std::string, std::pair<uint8_t, bool>> names = {
            {"Enter", {KEY_ENTER, false}},   {"Esc", {KEY_ESC, false}},
            {"Tab", {KEY_TAB, false}},       {"Shift-Tab", {KEY_SHIFT_TAB, true}},
            {"Ctrl-Enter", {KEY_CTRL_ENTER, false}}, {"BkSp", {KEY_BACKSPACE, false}},
            {"Left", {KEY_LEFT, true}},      {"Right", {KEY_RIGHT, true}},
            {"Home", {KEY_HOME, true}},      {"End", {KEY_END, true}},
            {"Up", {KEY_UP, true}},          {"Down", {KEY_DOWN, true}},
            {"PgDn", {KEY_PGDN, true}},      {"Ins", {KEY_INS, true}},
            {"Del", {KEY_DEL, true}},        {"F1", {KEY_F1, true}},
            {"F5", {KEY_F5, true}},          {"F10", {KEY_F10, true}},
            {"Alt-F1", {KEY_ALT_F1, true}},  {"Ctrl-Left", {KEY_CTRL_LEFT, true}},
            {"Ctrl-Right", {KEY_CTRL_RIGHT, true}}, {"Lt", {'<', false}},
            {"Char187", {187, false}},
        };
        for (size_t i = 0; i < script.size(); ++i) {
            if (script[i] == '<') {
                size_t end = script.find('>', i);
                auto found = names.find(script.substr(i + 1, end - i - 1));
                if (found == names.end()) {
                    ADD_FAILURE() << "unknown key " << script.substr(i);
                    return;
                }
                pending().push_back(found->second);
                i = end;
            } else {
                pending().push_back({uint8_t(script[i]), false});
            }
        }
    }

    static void move_cursor(int column, int row) {
        cur_record where{};
        where.column = uint8_t(column);
        where.row = uint8_t(row);
        cur_control(CUR_MOVE, &where);
    }

public:
    uint8_t ch(int column, int row) const { return screen[size_t(((row - 1) * 80 + column - 1) * 2)]; }
    uint8_t attr(int column, int row) const { return screen[size_t(((row - 1) * 80 + column - 1) * 2 + 1)]; }
    std::string text(int column, int row, int count) const {
        std::string s;
        for (int i = 0; i < count; ++i) s += char(ch(column + i, row));
        return s;
    }
    // Row r of the screen, trailing blanks cut.
    std::string line(int row) const {
        std::string s = text(1, row, 80);
        return s.erase(s.find_last_not_of(' ') + 1);
    }

    std::vector<uint8_t> screen;
};
