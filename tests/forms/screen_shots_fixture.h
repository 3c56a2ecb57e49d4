// The edit-screen fixture with a copy of the screen kept each time a key is
// read, so a dialog's screens can be looked at after it has closed.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "edit_screen_fixture.h"

class ShotScreen : public EditScreen {
protected:
    void SetUp() override {
        EditScreen::SetUp();
        current_shots() = this;
        shots.clear();
        ctrl_reads.clear();
        reads_done = 0;
        kbd_read_hook = [] () -> uint8_t {
            ShotScreen* self = current_shots();
            self->shots.push_back(self->screen);
            kbd_ctrl_down = self->ctrl_reads.count(self->reads_done++) ? 1 : 0;
            kbd_from_mouse = 0;
            if (pending().empty()) {
                ADD_FAILURE() << "the key script ran out";
                return KEY_ESC;
            }
            auto [code, extended] = pending().front();
            pending().pop_front();
            kbd_last_extended = extended ? 1 : 0;
            return code;
        };
    }
    void TearDown() override {
        kbd_ctrl_down = 0;
        EditScreen::TearDown();
    }
    static ShotScreen*& current_shots() {
        static ShotScreen* self = nullptr;
        return self;
    }
    // The screen as it stood when key k (from 0) was read.
    uint8_t shot_ch(size_t k, int column, int row) const {
        return shots.at(k)[size_t(((row - 1) * 80 + column - 1) * 2)];
    }
    uint8_t shot_attr(size_t k, int column, int row) const {
        return shots.at(k)[size_t(((row - 1) * 80 + column - 1) * 2 + 1)];
    }
    std::string shot_text(size_t k, int column, int row, int count) const {
        std::string s;
        for (int i = 0; i < count; ++i) s += char(shot_ch(k, column + i, row));
        return s;
    }
    // Row r as it stood at key k, trailing blanks cut.
    std::string shot_line(size_t k, int row) const {
        std::string s = shot_text(k, 1, row, 80);
        return s.erase(s.find_last_not_of(' ') + 1);
    }

public:
    std::vector<std::vector<uint8_t>> shots;
    std::set<size_t> ctrl_reads;  // reads made with Ctrl held
    size_t reads_done = 0;
};
