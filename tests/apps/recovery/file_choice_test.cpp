// The choice of files and purge in the start window, on a headless screen.

#include <string>
#include <vector>

#include "apps/recovery/common/file_choice.h"
#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "tests/engine/engine_fixture.h"

// Runs the chooser on a real window drawn into memory. Keys come from the test queue, results are
// read back from the window's buffer, and choice holds what the last run left.
class FileChoiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Two bytes per cell, character and attribute, make 4000. The buffer is sized before its
        // address is handed to the video state, and must not be resized afterwards, as that could
        // move it.
        screen.assign(80 * 25 * 2, 0);
        vid_setup_state(3, 80, 25, screen.data(), 0);
        win_setup_stack();
        static const uint8_t border[WIN_BORDER_CHARS] = {205, 187, 186, 188, 205, 200, 186, 201};
        ASSERT_EQ(win_open(0, 1, 1, 78, 23, 31, 31, 0, border, 0, ""), 1);
        window = win_top;
        win_set_visible(1, window);
        rpt_field_setup();
    }
    void TearDown() override {
        win_close_all();
        EngineTest::TearDown();
    }
    // Characters and attributes of count cells of the window's buffer.
    std::pair<std::string, std::string> cells(int column, int row, int count) const {
        // Both strings get their full length first, because the cells are written straight into
        // their storage.
        std::string characters(size_t(count), ' '), attributes(size_t(count), ' ');
        win_read_cells(column, row, count, characters.data(), attributes.data(), window);
        return {characters, attributes};
    }
    uint8_t run(const fix_set& set, const std::vector<uint8_t>& keys) {
        test_keys::queue().assign(keys.begin(), keys.end());
        test_keys::queue().push_back(KEY_ESC);  // a loop that would not end
        return fix_choose_files(set, choice, window);
    }
    std::vector<uint8_t> screen;
    win_record* window = nullptr;
    fix_choice choice;
};

TEST_F(FileChoiceTest, KeysToggleFilesSetThePurgeAndMoveBetweenCells) {
    // Each run starts from both files selected and purge Y. In the last case the second RIGHT
    // stays on cell 1, S clears file 2, the LEFTs stop at cell 0, S clears file 1, and x leaves
    // the purge at Y.
    struct scripted {
        std::vector<uint8_t> keys;
        uint8_t first, second;
        char purge;
        int cell;
    } cases[] = {
        {{KEY_F10}, 1, 1, 'Y', 0},
        {{KEY_RIGHT, 's', 'n', KEY_F10}, 1, 0, 'N', 1},
        {{KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_UP, 'S', 'y', KEY_LEFT, KEY_LEFT, 'S', 'x', KEY_F10}, 0, 0, 'Y', 0},
    };
    for (const scripted& c : cases) {
        SCOPED_TRACE(c.keys.size());
        EXPECT_EQ(run(fix_patient_set, c.keys), KEY_F10);
        EXPECT_EQ(choice.selected[1], c.first);
        EXPECT_EQ(choice.selected[2], c.second);
        // Files count from 1 and cells from 0; this set has two files, so places 3 and 4 stay
        // clear.
        EXPECT_EQ(choice.selected[3] + choice.selected[4], 0);
        EXPECT_EQ(choice.purge, c.purge);
        EXPECT_EQ(choice.cell, c.cell);
        // Just the Esc added by run() may remain: the script was read to its end and no key beyond
        // it.
        EXPECT_EQ(test_keys::queue().size(), 1u);
        EXPECT_EQ(cells(68, 21, 1).first, std::string(1, c.purge));
        auto [second, attributes] = cells(36, 12, 12);
        EXPECT_EQ(second, "PATIEN2.DAT ");
        // The cast matters where char is signed: an attribute above 127 would otherwise compare as
        // negative.
        EXPECT_EQ(uint8_t(attributes[0]), c.second ? FIX_CELL_SELECTED : FIX_CELL_PLAIN);
    }
    // RIGHT has no second cell to go to in this set, so the cell stays 0.
    EXPECT_EQ(run(fix_family_set, {KEY_RIGHT, KEY_ESC}), KEY_ESC);
    EXPECT_EQ(choice.cell, 0);
    EXPECT_EQ(cells(23, 12, 12).first, "KINREC1.DAT ");
}

TEST_F(FileChoiceTest, TheCursorMarksTheCurrentCellAndLeavesLinesBehind) {
    run(fix_patient_set, {KEY_RIGHT, KEY_F10});
    // Cell 1 marked, cell 0 back to lines.
    const std::string marked = {char(31), char(16), char(17), char(30)};
    const std::string plain = {char(196), char(179), char(179), char(196)};
    // Reads the marks above, left, right and below a cell; x is 0 for cell 0 and 13, the cell
    // spacing, for cell 1. Cell 0's right mark (35 + 0) and cell 1's left mark (22 + 13) are the
    // same column.
    auto around = [&](int x) {
        return cells(28 + x, 11, 1).first + cells(22 + x, 12, 1).first + cells(35 + x, 12, 1).first +
               cells(28 + x, 13, 1).first;
    };
    EXPECT_EQ(around(13), marked);
    EXPECT_EQ(uint8_t(cells(28 + 13, 11, 1).second[0]), FIX_CURSOR_ATTR);
    // Cell 0's right mark is cell 1's left one.
    EXPECT_EQ(around(0), plain.substr(0, 2) + char(16) + plain.substr(3));
}
