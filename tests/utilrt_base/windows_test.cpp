/*
 * Checks the utility runtime's coded text writes, window opening, screen files, line-mode switch
 * and common start-up. Coded texts are counted, so a byte 0 is data that leaves the cell's
 * character alone, while FFh begins a code that sets the attribute or repeats a character. Tests
 * in this process look at window cells or a plain cell area. Those that set up the screen or the
 * whole runtime work in a child process, which sends back one line of text for the parent to
 * compare.
 */
#include "utilrt/base/windows.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/dos_memory.h"
#include "platform/dos_program.h"
#include "platform/video.h"
#include "tests/base/windows_test_support.h"
#include "tests/platform/dos_test_dir.h"
#include "tests/utilrt_base/child_output.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/base/base_rules.h"

namespace {

using ut::pstr;

// Goes through a std::string, whose length counts zero bytes, so that a 0 in the list does not end
// the text.
pstr bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return pstr(s);
}

class UtilityWindows : public WindowTest {
protected:
    profile_guard<ut::base_rules_install> profile;
};

TEST_F(UtilityWindows, CountedCodedTextKeepsZeroBytes) {
    win_record* w = open(5, 3, 20, 3, 0x1E, NONE);
    win_set_visible(1, w);
    struct row {
        const char* what;
        pstr text;
        int column;
        const char* chars;
        std::vector<uint8_t> attrs;
    };
    // The attribute passed to win_write, 0x70, holds until a code changes it: in the second row A
    // gets 0x70 and B 0x4F. In the first row the code comes before X, which therefore gets 0x1E +
    // 0x20 = 0x3E.
    const row rows[] = {
        {"FFh 00h a sets the attribute", bytes({0xFF, 0x00, 0x1E + 0x20, 'X'}), 1, "X", {0x3E}},
        {"FFh 02h a as before", bytes({'A', 0xFF, 0x02, 0x4F, 'B'}), 1, "AB", {0x70, 0x4F}},
        {"a character 0 keeps the cell's", bytes({'Q', 0, 'R'}), 1, "QXR", {0x70, 0x70, 0x70}},
        {"repeat", bytes({0xFF, 0x01, 3, '*'}), 1, "***", {0x70, 0x70, 0x70}},
        {"a code cut short stops", bytes({'Z', 0xFF, 0x00, 0x1E}), 1, "Z", {0x70}},
    };
    for (const row& r : rows) {
        // Every row starts from twenty X, so a cell whose character is kept shows as X: Q, 0, R
        // reads back as QXR, with the new attribute on all three cells.
        ut::win_write("XXXXXXXXXXXXXXXXXXXX", 0x1E, 1, 1, w);
        ut::win_write(r.text, 0x70, r.column, 1, w);
        const int n = static_cast<int>(std::strlen(r.chars));
        pstr c, a;
        EXPECT_EQ(ut::win_read_cells(1, 1, n, &c, &a, w), n) << r.what;
        EXPECT_EQ(c.str(), r.chars) << r.what;
        // bytes[0] holds the length, so the attributes begin at bytes + 1.
        EXPECT_EQ(std::vector<uint8_t>(a.bytes + 1, a.bytes + 1 + a.size()), r.attrs) << r.what;
        // The window has no border and starts at column 5, row 3, so its first cell lies exactly
        // there on the screen.
        EXPECT_EQ(text(5, 3, n), r.chars) << r.what << ": shown on the screen as well";
    }
    // Codes take no cells themselves: A and B make 2, C makes 3, and the repeat adds 5, which
    // gives 8.
    EXPECT_EQ(ut::win_visible_length(bytes({'A', 'B', 0xFF, 0x00, 0x1E, 'C', 0xFF, 0x01, 5, 'x'})), 8u);
    expect_guard_intact();
}

TEST_F(UtilityWindows, AttributeRunIsACodedWriteThatKeepsCharacters) {
    std::vector<uint8_t> area(80 * 2 * 2, 0);
    vid_fill_cells(160, 'k', 0x07, area.data());
    EXPECT_EQ(ut::vid_put_attr_run(78, 1, 0x2F, VID_ACROSS, 80, area.size(), area.data(), 4), 4u);
    for (int c : {78, 79, 80, 81}) {
        // A cell is a character byte followed by its attribute byte, so cell c starts at (c - 1) *
        // 2.
        EXPECT_EQ(area[(c - 1) * 2], 'k');
        EXPECT_EQ(area[(c - 1) * 2 + 1], 0x2F) << "across the end of the line onto the next: " << c;
    }
    EXPECT_EQ(area[(82 - 1) * 2 + 1], 0x07);
    EXPECT_EQ(ut::vid_put_coded_text(1, 2, 0x07, VID_ACROSS, 80, area.size(), area.data(), bytes({0xFF, 0, 0x1E, 'X'})),
              1u);
    EXPECT_EQ(area[80 * 2], 'X');
    EXPECT_EQ(area[80 * 2 + 1], 0x1E);
}

TEST_F(UtilityWindows, OpenWithoutEnoughFreeMemoryMakesNothing) {
    const uint32_t budget = dos_memory_budget();
    // 80 x 50 cells of two bytes are 8000, and with the 105 on top the window needs 8105 bytes;
    // one byte less has to make the opening fail.
    const uint32_t need = 80 * 50 * 2 + 105;
    start(50);
    // Opened first so that win_top shows whether the failed opening has touched the window stack.
    win_record* below = open(1, 1, 10, 3);
    dos_memory_set_budget(dos_memory_in_use() + need - 1);
    EXPECT_EQ(ut::win_open(1, 1, 1, 80, 50, 0x1E, 0x1F, 0, SINGLE, 1, "Big"), 0);
    EXPECT_EQ(win_top, below) << "the stack is unchanged";
    dos_memory_set_budget(dos_memory_in_use() + need + 4096);
    EXPECT_EQ(ut::win_open(1, 1, 1, 80, 50, 0x1E, 0x1F, 0, SINGLE, 1, pstr(std::string(60, 'T'))), 1);
    EXPECT_EQ(std::string(win_top->title), std::string(40, 'T')) << "the title keeps 40 characters";
    win_close_all();
    dos_memory_set_budget(budget);
}

TEST_F(UtilityWindows, RenamedOperations) {
    win_record* w = open(10, 5, 20, 6, 0x1E);
    ut::win_write("AB", 0x1E, 1, 1, w);
    ut::win_set_fill_attr(0x4F, w);
    EXPECT_EQ(w->fill_attr, 0x4F);
    // cells holds character and attribute in turn, so cells[1] belongs to the A written above with
    // 0x1E: the new fill attribute also reaches cells already written.
    EXPECT_EQ(w->cells[1], 0x4F);
    ut::win_set_view(0, 0, -10, -3, w);
    EXPECT_EQ(w->view_width, 10);
    EXPECT_EQ(w->view_height, 3);
}

TEST_F(UtilityWindows, ScreenFileWindowWithCountedRuns) {
    scratch_dir dir{"qk-ut-scr"};
    ASSERT_FALSE(dir.path.empty());
    std::vector<uint8_t> file = {7, 10, 0, 8, 0, 20, 4, 0x1E, 0x1F, 0,
                                 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA, 1, 5};
    const std::string title = "Menus";
    file.insert(file.end(), title.begin(), title.end());
    // The title field is 40 bytes wide whatever the title's length; the five letters of "Menus"
    // are followed by 35 zeros.
    file.resize(file.size() + 40 - title.size(), 0);
    const std::vector<uint8_t> runs = {1, 0x1E, 2, 1, 4, 0xFF, 0x00, 0x4E, 'X', // FFh 00h code
                                       1, 0x1E, 3, 2, 3, 'A', 0, 'B',           // a 0 byte: cell kept
                                       0};
    file.insert(file.end(), runs.begin(), runs.end());
    const std::string path = dir.path + "/zn.qsw";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                 static_cast<std::streamsize>(file.size()));
    dos_path_reset(("C=" + dir.path).c_str());
    int16_t handle = -1;
    ASSERT_EQ(dos_open("C:\\ZN.QSW", 0, &handle), 0);
    win_record* w = nullptr;
    ut::scr_read_window(handle, &w);
    dos_close(handle);
    // Handle and drive mapping are given back before the ASSERT below, which leaves the test at
    // once if no window was made.
    dos_path_reset(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->id, 7);
    EXPECT_EQ(w->x, 10);
    EXPECT_EQ(w->width, 20);
    EXPECT_STREQ(w->title, "Menus");
    pstr c, a;
    ut::win_read_cells(2, 1, 1, &c, &a, w);
    EXPECT_EQ(c.str(), "X");
    // 0x4E comes from the FFh 00h code inside the run's text.
    EXPECT_EQ(a.at(0), 0x4E);
    ut::win_read_cells(3, 2, 3, &c, &a, w);
    EXPECT_EQ(c.str(), "A B") << "the 0 byte kept the blank";
}

// Runs the line-mode switch in a child whose screen memory has 50 rows.
TEST(UtilityLines, ToggleBetween25AndTallerAndRedraw) {
    int code = -1;
    const std::string text = child_output(
        [] {
            bios_screen_rows(); // the console starts first
            video_setup(50);
            ut::vid_init();
            std::string seen = std::to_string(vid_rows);
            // This window lies at row 40, beyond a 25-line screen, and the second one at row 5
            // stays within it. The switch down and back thus shows whether both are drawn again.
            win_open(1, 5, 40, 10, 3, 0x1E, 0x1F, 0, NONE, 0, "");
            win_record* low = win_top;
            ut::win_write("LOW", 0x1E, 1, 1, low);
            win_set_visible(1, low);
            win_open(2, 5, 5, 10, 3, 0x2E, 0x1F, 0, NONE, 0, "");
            ut::win_write("TOP", 0x2E, 1, 1, win_top);
            win_set_visible(1, win_top);
            // Snow flag and cursor shape are set before the switch, to show in the result that
            // they come through it unchanged.
            vid_snow = 1;
            bios_set_cursor_shape(6, 7);
            ut::vid_toggle_lines();
            // Screen memory has 80 cells of two bytes to a row: column 5, row 40 is at (39 x 80 +
            // 4) x 2 = 6248.
            auto cell = [](int c, int r) { return static_cast<char>(bios_screen_memory()[((r - 1) * 80 + c - 1) * 2]); };
            uint8_t s = 0, e = 0;
            bios_cursor_shape(&s, &e);
            seen += " " + std::to_string(vid_rows) + " " + cell(5, 5) + " snow" + std::to_string(vid_snow) +
                    " shape" + std::to_string(s) + "/" + std::to_string(e) + " attr" +
                    std::to_string(bios_text_attribute());
            ut::vid_toggle_lines();
            seen += " " + std::to_string(vid_rows) + " " + cell(5, 5) + cell(6, 5) + cell(7, 5) + " " + cell(5, 40) +
                    cell(6, 40) + cell(7, 40);
            child_say(seen);
        },
        &code);
    EXPECT_EQ(code, 0);
    // In order: 50 rows at the start, 25 after the first switch with the T still in place, then
    // the snow flag, cursor shape and text attribute, and 50 rows again with both window texts
    // back.
    EXPECT_EQ(text, "50 25 T snow1 shape6/7 attr7 50 TOP LOW");
}

TEST(UtilityLines, WithoutATallerScreenTheRowsStay) {
    int code = -1;
    const std::string text = child_output(
        [] {
            bios_screen_rows();
            video_setup(25);
            ut::vid_init();
            ut::vid_toggle_lines();
            child_say(std::to_string(vid_rows) + " " + std::to_string(ut::vid_font8x8));
        },
        &code);
    // The rows stay at 25 although vid_font8x8 reads 1.
    EXPECT_EQ(text, "25 1");
}

} // namespace

#include "base/keyboard.h"
#include "utilrt/base/heap.h"
#include "utilrt/base/keyboard.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/base/start_up.h"

namespace {

TEST(UtilityStartUp, EveryServiceIsReadyInOrder) {
    int code = -1;
    const std::string text = child_output(
        [] {
            // The switches mix both switch characters; -lcd selects the mono attribute table and
            // /cs turns vid_snow on.
            const char* argv[] = {"prog", "/noidle", "-lcd", "/cs"};
            dos_set_arguments(4, argv);
            ut::start_up_common();
            // Each word is added only if its service is in the expected state, so a word absent
            // from the text names the one that is not ready. The words follow the order of these
            // checks, which run after start-up has finished.
            child_say(std::string(ut::heap_error_hook == ut::mem_heap_error ? "heap " : "") +
                      (ut::gv_current != nullptr && ut::gv_current[GV_FORM] == 'P' ? "block " : "") +
                      (kbd_poll_hook == ut::kbd_poll ? "keys " : "") + (ut::kbd_dos_idle == 0 ? "noidle " : "") +
                      (win_image != nullptr && vid_screen == bios_screen_memory() ? "video " : "") +
                      (vid_attr_table == vid_mono_table.data() ? "lcd " : "") + (vid_snow ? "cs" : ""));
        },
        &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text, "heap block keys noidle video lcd cs") << "switches in any letter case";
}

} // namespace
