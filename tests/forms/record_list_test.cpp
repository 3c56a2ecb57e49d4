#include "forms/record_list.h"

#include <gtest/gtest.h>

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
#include <fstream>
#include <unistd.h>

namespace {

// The list runs headless on a virtual clock; its beeps go to a tone log.
std::string tone_log_path() {
    // One log for the whole test program: another file's tests may have
    // named it first.
    static const std::string path = [] {
        if (const char* set = std::getenv("QK_TONES")) return std::string(set);
        char tmpl[] = "/tmp/qk-brw-tones-XXXXXX";
        const int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        setenv("QK_TONES", tmpl, 1);
        return std::string(tmpl);
    }();
    return path;
}
const bool headless_console = [] {
    static char keys_path[] = "/tmp/qk-brw-keys-XXXXXX";
    const int fd = mkstemp(keys_path);
    if (fd >= 0) close(fd);
    setenv("QK_KEYS", keys_path, 0);
    setenv("QK_NOW", "2026-12-31 00:00:00", 0);
    setenv("QK_TONES", tone_log_path().c_str(), 0);
    return true;
}();

// The tones logged so far of the given frequency.
int tones_of(unsigned hz) {
    std::ifstream in(tone_log_path());
    int count = 0;
    unsigned f = 0, ms = 0;
    while (in >> f >> ms) count += f == hz;
    return count;
}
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
        return brw_list_records(1, 1, "", &index, placement);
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

TEST_F(RecordList, PlacementIsClampedToTheScreen) {
    fill(30);
    const struct {
        uint8_t width, height;
        int view_width, list_rows;
    } cases[] = {{50, 10, 50, 9}, {50, 3, 50, 5}, {50, 30, 50, 21}, {20, 9, 44, 9}, {100, 9, 78, 9}};
    for (const auto& c : cases) {
        position_on("K0100");
        int width = 0, rows = 0;
        on_key = [&] {
            width = win_top->view_width;
            rows = win_top->view_height - 2;
        };
        run({ESC}, 2, 2, c.width, c.height);
        EXPECT_EQ(width, c.view_width) << int(c.width);
        EXPECT_EQ(rows, c.list_rows) << int(c.height);
    }
}

TEST(RecordListHeight, FullHeightNeverOutgrowsTheRing) {
    EXPECT_EQ(brw_full_height(25), 21);
    EXPECT_EQ(brw_full_height(50), 45);
    EXPECT_EQ(brw_full_height(43), 39);
    EXPECT_EQ(brw_full_height(26), 21);
    EXPECT_EQ(brw_full_height(60), 45);
}

TEST_F(RecordList, FewRecordsCentreOnTheHighlightedOne) {
    fill(3);
    position_on("K0020");
    const int beeps = tones_of(REFUSED_HZ);
    std::vector<std::vector<int>> seen;
    uint8_t highlight = 0, other = 0;
    on_key = [&] {
        seen.push_back(shown(10, 3, 9));
        highlight = screen_attr(10, 3 + 5);
        other = screen_attr(10, 3 + 4);
    };
    EXPECT_EQ(run({UP, UP, ESC}), 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::vector<int>{0, 0, 0, 1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(seen[1], (std::vector<int>{0, 0, 0, 0, 1, 2, 3, 0, 0}));
    EXPECT_EQ(seen[2], seen[1]);  // the second Up beeps
    EXPECT_EQ(tones_of(REFUSED_HZ) - beeps, 1);
    // The highlighted row is in EV, the others in AV.
    EXPECT_EQ(highlight, cfg_attributes.edit);
    EXPECT_EQ(other, cfg_attributes.active);
}

TEST_F(RecordList, PagesAndStopsAtTheEnds) {
    fill(300);
    int beeps = tones_of(REFUSED_HZ);
    position_on("K2920");  // record 292
    EXPECT_EQ(run({PGDN}), 300);  // ten steps asked, eight records left: one beep at the end
    EXPECT_EQ(tones_of(REFUSED_HZ) - beeps, 1);
    beeps = tones_of(REFUSED_HZ);
    position_on("K0030");
    EXPECT_EQ(run({PGUP, DOWN, DOWN}), 3);
    EXPECT_EQ(tones_of(REFUSED_HZ) - beeps, 1);
    beeps = tones_of(REFUSED_HZ);
    position_on("K1000");
    EXPECT_EQ(run({PGDN, PGDN, PGUP, UP}), 109);
    EXPECT_EQ(tones_of(REFUSED_HZ) - beeps, 0);
}

TEST_F(RecordList, TypedSearchJumpsToTheFirstKeyNotBelow) {
    fill(300, {{"SMITH", 301}, {"ZZZ", 302}});
    position_on("K0010");
    EXPECT_EQ(run({'S', 'M', ENTER}), 301);
    position_on("K0010");
    EXPECT_EQ(run({'K', '1', '0', '0', '5', ENTER}), 101);  // first key not below K1005 is K1010
    position_on("K0010");
    EXPECT_EQ(run({'Z', 'Z', 'Z', 'Z', ENTER}), 302);  // beyond the last key: the last record
    // Backspace takes the last typed character back.
    position_on("K0010");
    EXPECT_EQ(run({'K', '2', 'X', 8, '0', '0', '0', ENTER}), 200);
}

TEST_F(RecordList, TypedTextHoldsAtMost41Characters) {
    fill(5);
    position_on("K0010");
    std::vector<uint8_t> script(45, 'A');
    std::string border;
    script.push_back(DOWN);
    on_key = [&] {
        if (!keys.empty() && keys.front() == DOWN) border = screen_row(3 + 9 + 2, 11, 45);
    };
    keys.clear();
    run(script);
    // On the bottom border after the 45th key: 41 typed characters and the border.
    EXPECT_EQ(border.substr(0, 42), std::string(41, 'A') + "\xC4");
}

TEST_F(RecordList, RowReadAroundALockIsMarkedAndReturnedPositive) {
    fill(20);
    // Another station holds record 5.
    rec_open_file(&other, "D:\\LIST.DAT", RECORD_LENGTH);
    ASSERT_EQ(eng_error, 0);
    ASSERT_EQ(rec_lock_region(&other, 5, 0), 0);
    position_on("K0050");
    uint8_t marked = 0, plain = 0;
    on_key = [&] {
        marked = screen_attr(10, 3 + 5);
        plain = screen_attr(10, 3 + 4);
    };
    EXPECT_EQ(run({ENTER}), 5);
    EXPECT_EQ(marked, cfg_attributes.edit | 0x80);
    EXPECT_EQ(plain, cfg_attributes.active);
}

TEST_F(RecordList, RefusedEscOnlyBeeps) {
    fill(20);
    position_on("K0050");
    brw_esc_refused = 1;
    const int beeps = tones_of(ESC_HZ);
    EXPECT_EQ(run({ESC, ESC, DOWN, ENTER}), 6);
    EXPECT_EQ(tones_of(ESC_HZ) - beeps, 2);
    position_on("K0050");
    brw_esc_refused = 0;
    EXPECT_EQ(run({ESC}), 0);
}

TEST_F(RecordList, MissingHooksGiveMinusOne) {
    fill(5);
    brw_read_hook = nullptr;
    EXPECT_EQ(run({ENTER}), -1);
}

TEST_F(RecordList, ZoomOnATallScreenStaysWithinTheRing) {
    start(50);
    fill(300);
    position_on("K1000");
    int rows = 0, middle_record = 0;
    on_key = [&] {
        rows = win_top->view_height - 2;
        if (rows == 45) middle_record = shown(2, 2, 45)[22];
    };
    EXPECT_EQ(run({ALT_Z, DOWN, ENTER}), 101);
    EXPECT_EQ(rows, 45);
    EXPECT_EQ(middle_record, 101);
    // Zoom again goes back to the placement it came from.
    position_on("K1000");
    EXPECT_EQ(run({ALT_Z, ALT_Z}, 10, 3, 50, 9), 100);
    EXPECT_EQ(rows, 9);
}

TEST_F(RecordList, BriefShowsTheBareKeys) {
    fill(20);
    position_on("K0050");
    std::string middle;
    on_key = [&] { middle = screen_row(3 + 5, 10, 6); };
    EXPECT_EQ(run({ALT_B, ENTER}), 5);
    EXPECT_EQ(middle, "K0050 ");
}

TEST(RecordListLine, SummaryLineCutsAt255AndHidesWhatTheOperatorMayNotSee) {
    uint8_t block[GV_BLOCK_SIZE] = {};
    gv_init_block(block, "KINREC");
    gv_current = block + GV_HEADER_SIZE;
    std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
    char memo[] = "memo text";
    char secret[] = "SECRET";
    fld_descriptor fields[] = {
        {'C', 0, "100X", a.data(), "A"},   {'M', 0, "9X", memo, "MEMO"},
        {'C', 5, "6X", secret, "LEVEL5"},  {'C', 0, "100X", b.data(), "B"},
        {'C', 0, "100X", c.data(), "C"},
    };
    const fld_table table{0, 5, fields};
    const std::string bar = " \xB3 ";
    const struct {
        uint8_t level;
        std::string expected;
    } cases[] = {
        {4, bar + a + bar + b + bar + c.substr(0, 46)},
        {5, bar + a + bar + "SECRET" + bar + b + bar + c.substr(0, 37)},
    };
    for (const auto& k : cases) {
        gv_current[GV_LEVEL] = k.level;
        char text[BRW_TEXT_SIZE];
        brw_format_line(text, &table);
        EXPECT_EQ(std::string(text), k.expected) << int(k.level);
        EXPECT_LE(std::strlen(text), 255u);
    }
    gv_current = nullptr;
}

TEST_F(RecordList, ResizeAndMoveFollowTheArrowsWithinTheirLimits) {
    fill(50);
    enum : uint8_t { ALT_R = 147, ALT_M = 178, LEFT = 203, RIGHT = 205 };
    const struct {
        std::vector<uint8_t> script;  // ends with the key that closes the box, then Enter
        int view_x, view_y, width, rows;
    } cases[] = {
        {{ALT_R, UP, ENTER, ENTER}, 10, 3, 50, 7},
        {{ALT_R, UP, UP, UP, ENTER, ENTER}, 10, 3, 50, 5},        // not below 5 rows
        {{ALT_R, DOWN, DOWN, ENTER, ENTER}, 10, 3, 50, 13},
        {{ALT_R, LEFT, LEFT, RIGHT, ENTER, ENTER}, 10, 3, 49, 9},
        {{ALT_R, LEFT, LEFT, LEFT, LEFT, LEFT, LEFT, LEFT, ENTER, ENTER}, 10, 3, 44, 9},  // not below 44
        {{ALT_M, RIGHT, DOWN, DOWN, ENTER, ENTER}, 11, 5, 50, 9},
        {{ALT_M, UP, UP, UP, LEFT, ENTER, ENTER}, 9, 2, 50, 9},   // not above row 2
    };
    for (const auto& c : cases) {
        position_on("K0100");
        int x = 0, y = 0, width = 0, rows = 0;
        on_key = [&] {
            if (keys.size() == 1) {  // the list's last key
                x = win_top->view_x;
                y = win_top->view_y;
                width = win_top->view_width;
                rows = win_top->view_height - 2;
            }
        };
        EXPECT_EQ(run(c.script), 10);
        EXPECT_EQ(x, c.view_x) << int(c.script[0]) << " " << c.script.size();
        EXPECT_EQ(y, c.view_y) << int(c.script[0]) << " " << c.script.size();
        EXPECT_EQ(width, c.width) << int(c.script[0]) << " " << c.script.size();
        EXPECT_EQ(rows, c.rows) << int(c.script[0]) << " " << c.script.size();
    }
}

TEST_F(RecordList, AnEmptyIndexShowsNoRecordAndEnterGivesNone) {
    fill(0);
    record_numbers[1] = 7;  // what an earlier search left
    position_on("K0010");
    std::vector<int> rows;
    on_key = [&] { rows = shown(10, 3, 9); };
    EXPECT_EQ(run({DOWN, UP, ENTER}), 0);
    EXPECT_EQ(rows, std::vector<int>(9, 0));
}
