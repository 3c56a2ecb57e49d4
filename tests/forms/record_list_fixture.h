// The record list on a data file and an index of a scratch drive, with
// scripted keys and the rows read back from the screen.
#pragma once

#include <gtest/gtest.h>

#include "forms/record_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/video.h"
#include "base/windows.h"
#include "base/keyboard.h"
#include "engine/data_file.h"
#include "base/shared_block.h"
#include "engine/locks.h"
#include "forms/attribute_file.h"
#include "tests/engine/engine_fixture.h"
#include "tests/forms/headless_tones.h"
#include <fstream>
#include <unistd.h>

namespace {

// The list runs headless on a virtual clock; its beeps go to a tone log.
using forms_headless::tones_of;
constexpr unsigned REFUSED_HZ = 200;   // beep kind 2
constexpr unsigned ESC_HZ = 3500;      // beep kind 3

rec_file_block data_file;
int32_t record_numbers[4] = {};

// The engine raises a record length below its least to that least, so
// every buffer is as long as the file's own records.
constexpr int32_t RECORD_LENGTH = 16;
std::vector<uint8_t> record_buffer() {
    return std::vector<uint8_t>(static_cast<size_t>(rec_clamp_length(RECORD_LENGTH)), 0);
}

void read_record(int16_t file) {
    std::vector<uint8_t> buffer = record_buffer();
    rec_get(&data_file, record_numbers[file], buffer.data());
}
void line(char* text, char kind, int16_t file, int16_t) {
    if (kind == BRW_HEADING) std::snprintf(text, BRW_TEXT_SIZE, " Name      \xB3 No.");
    else std::snprintf(text, BRW_TEXT_SIZE, " REC%05d  \xB3 %d", record_numbers[file], record_numbers[file]);
}

std::deque<uint8_t> keys;
std::function<void()> on_key;
uint8_t scripted_key() {
    if (on_key) on_key();
    if (keys.empty()) {
        kbd_last_extended = 0;
        return 13;
    }
    const uint8_t k = keys.front();
    keys.pop_front();
    kbd_last_extended = k >= 128;
    return k;
}

enum : uint8_t { UP = 200, DOWN = 208, PGUP = 201, PGDN = 209, ESC = 27, ENTER = 13, ALT_Z = 172, ALT_B = 176 };

class RecordList : public EngineTest {
protected:
    // The list under test: the library's, or another runtime's over it.
    int32_t (*lister)(int16_t, int16_t, const char*, idx_file_block*, const uint8_t*) = brw_list_records;
    void SetUp() override {
        EngineTest::SetUp();
        reset_engine(true);
        start(25);
    }
    void TearDown() override {
        win_close_all();
        brw_esc_refused = 0;
        on_key = nullptr;
        if (index.file.handle > 0) idx_close(&index);
        if (data_file.handle > 0) rec_close_file(&data_file);
        if (other.handle > 0) rec_close_file(&other);
        data_file = {};
        other = {};
        EngineTest::TearDown();
    }
    void start(int rows) {
        win_close_all();
        screen.assign(80 * rows * 2, 0);
        vid_setup_state(3, 80, rows, screen.data(), 0);
        win_setup_stack();
        brw_init();
        brw_read_hook = read_record;
        brw_line_hook = line;
        brw_key_hook = nullptr;
        brw_record_numbers = record_numbers;
        kbd_read_hook = scripted_key;
    }
    // n records in a data file and an index over them: key "K" and ten
    // times the record number, four digits.
    void fill(int n, const std::vector<std::pair<std::string, int32_t>>& extra = {}) {
        rec_make_file(&data_file, "D:\\LIST.DAT", RECORD_LENGTH);
        ASSERT_EQ(eng_error, 0);
        idx_make(&index, "D:\\LIST.IDX", 8, 0);
        ASSERT_EQ(eng_error, 0);
        std::vector<uint8_t> buffer = record_buffer();
        ASSERT_EQ(static_cast<size_t>(data_file.record_length), buffer.size());
        for (int i = 1; i <= n + static_cast<int>(extra.size()); ++i) {
            int32_t record = 0;
            rec_add(&data_file, &record, buffer.data());
            char key[16];
            if (i <= n) std::snprintf(key, sizeof key, "K%04d", i * 10);
            else std::snprintf(key, sizeof key, "%s", extra[i - n - 1].first.c_str());
            idx_add_key(&index, record, key);
            ASSERT_EQ(eng_ok, 1);
        }
        // Made files are held exclusively; stations open them shared.
        rec_close_file(&data_file);
        rec_open_file(&data_file, "D:\\LIST.DAT", RECORD_LENGTH);
        ASSERT_EQ(eng_error, 0);
    }
    // Places the index on the key, as a caller does before opening the list.
    void position_on(const char* key) {
        char k[BRW_KEY_SIZE];
        std::snprintf(k, sizeof k, "%s", key);
        idx_search_key(&index, &record_numbers[1], k);
    }
    int32_t run(std::vector<uint8_t> script, uint8_t column = 10, uint8_t row = 3, uint8_t width = 50,
                uint8_t height = 9) {
        keys.assign(script.begin(), script.end());
        const uint8_t placement[4] = {column, row, width, height};
        return lister(1, 1, "", &index, placement);
    }
    std::string screen_row(int row, int column = 1, int count = 80) const {
        std::string text;
        for (int c = column; c < column + count; ++c) text += static_cast<char>(screen[((row - 1) * 80 + c - 1) * 2]);
        return text;
    }
    uint8_t screen_attr(int column, int row) const { return screen[((row - 1) * 80 + column - 1) * 2 + 1]; }
    // The record numbers the list rows show, read off the screen (0 for an
    // empty row), for a window whose buffer starts at (column, row).
    std::vector<int> shown(int column, int row, int rows) const {
        std::vector<int> out;
        for (int r = 1; r <= rows; ++r) {
            const std::string text = screen_row(row + r, column, 10);
            out.push_back(text.substr(0, 4) == " REC" ? std::stoi(text.substr(4, 5)) : 0);
        }
        return out;
    }
    std::vector<uint8_t> screen;
    idx_file_block index{};
    rec_file_block other{};
};

}  // namespace
