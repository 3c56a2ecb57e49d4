// Attribute tables, coded text and the cell writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/video.h"

namespace {

// A width by height area of cells, each a character byte followed by its attribute byte. Columns
// and rows count from 1: in an area 10 wide, column 3 of row 2 is at cell offset 12, so its bytes
// are at 24 and 25.
struct cells_area {
    explicit cells_area(int width, int height, uint8_t ch = '.', uint8_t attr = 0x07)
        : width(width), bytes(static_cast<size_t>(width) * height * 2) {
        data.resize(bytes);
        vid_fill_cells(static_cast<size_t>(width) * height, ch, attr, data.data());
    }
    uint8_t ch(int column, int row) const { return data[((row - 1) * width + column - 1) * 2]; }
    uint8_t attr(int column, int row) const { return data[((row - 1) * width + column - 1) * 2 + 1]; }
    std::string row_text(int row) const {
        std::string s;
        for (int c = 1; c <= width; ++c) s += static_cast<char>(ch(c, row));
        return s;
    }
    int width;
    size_t bytes;
    std::vector<uint8_t> data;
};

const uint8_t* bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

// The cases show how colour attributes map to monochrome: equal nibbles such as 11h and 44h become
// 08h, though 00h and 77h stay; a zero foreground on a colour (10h) becomes 70h; the top bit is
// kept, so 90h gives F0h and 80h gives 88h. The colour table changes nothing.
TEST(VideoTables, MonochromeRule) {
    struct {
        uint8_t logical, mono;
    } cases[] = {{0x1E, 0x0F}, {0x11, 0x08}, {0x70, 0x70}, {0x77, 0x77}, {0x10, 0x70},
                 {0x00, 0x00}, {0x80, 0x88}, {0x90, 0xF0}, {0x07, 0x07}, {0x4F, 0x0F},
                 {0x7F, 0x70}, {0xF7, 0xF7}, {0x08, 0x0F}, {0x44, 0x08}};
    for (auto c : cases) EXPECT_EQ(vid_mono_table[c.logical], c.mono) << std::hex << int(c.logical);
    for (int a = 0; a < 256; ++a) EXPECT_EQ(vid_colour_table[a], a);
}

TEST(VideoTables, TableFollowsModeAndLcd) {
    uint8_t screen[80 * 25 * 2];
    struct {
        uint8_t mode, lcd;
        bool mono;
    } cases[] = {{3, 0, false}, {7, 0, true}, {0, 0, true}, {2, 0, true}, {3, 1, true}, {1, 0, false}};
    // Modes 0, 2 and 7 take the monochrome table, and a set lcd forces it even in mode 3, which is
    // otherwise in colour.
    for (auto c : cases) {
        vid_setup_state(c.mode, 80, 25, screen, c.lcd);
        EXPECT_EQ(vid_attr_table, c.mono ? vid_mono_table.data() : vid_colour_table.data())
            << int(c.mode) << " lcd " << int(c.lcd);
    }
    vid_setup_state(3, 80, 25, screen, 0);
}

TEST(VideoSwitches, LcdAndCsInAnyCaseAfterDashOrSlash) {
    const char* args[] = {"PROG", "-lcd", "/Cs", "CS", "-X"};
    vid_lcd = 0;
    vid_parse_switches(5, args);
    EXPECT_EQ(vid_lcd, 1);
    EXPECT_EQ(vid_snow, 1);
    const char* plain[] = {"-CS", "LCD"};  // the program's own name is not a switch
    // vid_lcd is cleared by hand but vid_snow is not: it is still 1 from the first call, so the 0
    // below shows that parsing sets it anew.
    vid_lcd = 0;
    vid_parse_switches(2, plain);
    EXPECT_EQ(vid_lcd, 0);
    EXPECT_EQ(vid_snow, 0);
}

// FFh starts a code: 01h, a count and a character repeat that character; 02h and a value change
// the attribute for what follows; FFh before another byte writes that byte.
TEST(CodedText, Cases) {
    struct {
        const char* text;
        const char* row;       // characters of row 1 after the write
        uint8_t attr_at_3;     // attribute of column 3
    } cases[] = {
        {"AB\xFF\x01\x05x", "ABxxxxx...", 0x1E},
        {"\xFF\x02\x1F" "C", "C.........", 0x07},
        {"\xFF" "Zqr", "Zqr.......", 0x1E},   // FFh x writes x
        {"AB\xFF\x02", "AB........", 0x07},  // a code cut by the end is not written
        {"AB\xFF", "AB........", 0x07},
    };
    for (auto c : cases) {
        cells_area area(10, 2);
        vid_put_coded_text(1, 1, 0x1E, VID_ACROSS, 10, area.bytes, area.data.data(), bytes(c.text));
        EXPECT_EQ(area.row_text(1), c.row) << c.text;
        EXPECT_EQ(area.attr(3, 1), c.attr_at_3) << c.text;
    }
    cells_area area(10, 2);
    // The literal is split because C is a hex digit and would be read as part of the \x1F escape.
    vid_put_coded_text(1, 1, 0x1E, VID_ACROSS, 10, area.bytes, area.data.data(), bytes("\xFF\x02\x1F" "C"));
    EXPECT_EQ(area.attr(1, 1), 0x1F);
}

TEST(CodedText, ZeroAttributeKeepsAttributes) {
    cells_area area(10, 1, '.', 0x35);
    // Attribute 0 leaves the cells' own attributes alone until a 02h code names one, so "hi" stays
    // 35h and "!" gets 40h.
    vid_put_coded_text(2, 1, 0, VID_ACROSS, 10, area.bytes, area.data.data(), bytes("hi\xFF\x02\x40!"));
    EXPECT_EQ(area.row_text(1), ".hi!......");
    EXPECT_EQ(area.attr(2, 1), 0x35);
    EXPECT_EQ(area.attr(3, 1), 0x35);
    EXPECT_EQ(area.attr(4, 1), 0x40);
}

TEST(CodedText, WrapsAcrossAndStopsAtLimitInsideARun) {
    cells_area area(4, 3);
    // Starts at column 3 of row 1: wraps to row 2; the limit (row 3) cuts
    // the repeat code in the middle.
    const size_t limit = 4 * 2 * 2;
    // The limit is in bytes: 16 is eight cells. Two lie before the start, so six are left: a, b
    // and four of the nine z's.
    const size_t n = vid_put_coded_text(3, 1, 0x1E, VID_ACROSS, 4, limit, area.data.data(),
                                        bytes("ab\xFF\x01\x09z"));
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(area.row_text(1), "..ab");
    EXPECT_EQ(area.row_text(2), "zzzz");
    EXPECT_EQ(area.row_text(3), "....");
}

TEST(CodedText, DownAColumnAndNothingBeforeTheArea) {
    cells_area area(3, 3);
    // Going down, one character takes one row; the fourth, w, falls past row 3 and is dropped.
    vid_put_coded_text(2, 1, 0x1E, VID_DOWN, 3, area.bytes, area.data.data(), bytes("xyzw"));
    EXPECT_EQ(area.row_text(1), ".x.");
    EXPECT_EQ(area.row_text(2), ".y.");
    EXPECT_EQ(area.row_text(3), ".z.");
    EXPECT_EQ(vid_put_coded_text(0, 1, 0x1E, VID_ACROSS, 3, area.bytes, area.data.data(), bytes("q")), 0u);
    EXPECT_EQ(vid_put_coded_text(1, 0, 0x1E, VID_ACROSS, 3, area.bytes, area.data.data(), bytes("q")), 0u);
}

TEST(CodedText, CellCountMatchesWhatIsWritten) {
    // Codes count by the cells they fill: two letters and a repeat of five make 7, while an
    // attribute code or a cut code adds none.
    EXPECT_EQ(vid_coded_cells(bytes("AB\xFF\x01\x05x")), 7u);
    EXPECT_EQ(vid_coded_cells(bytes("\xFF\x02\x1EOK")), 2u);
    EXPECT_EQ(vid_coded_cells(bytes("\xFFZab")), 3u);
    EXPECT_EQ(vid_coded_cells(bytes("AB\xFF\x02")), 2u);
}

TEST(AttrRun, KeepsCharactersAndStopsAtLimit) {
    cells_area area(4, 2);
    // Ten cells are asked for, but from column 3 of row 1 only 6 of the 8 are left.
    EXPECT_EQ(vid_put_attr_run(3, 1, 0x4F, VID_ACROSS, 4, area.bytes, area.data.data(), 10), 6u);
    EXPECT_EQ(area.row_text(1), "....");
    EXPECT_EQ(area.attr(2, 1), 0x07);
    EXPECT_EQ(area.attr(3, 1), 0x4F);
    EXPECT_EQ(area.attr(4, 2), 0x4F);
}

// Translation happens exactly once, on the way to screen memory.
TEST(ScreenWrites, TranslateOnlyInScreenMemory) {
    std::vector<uint8_t> screen(80 * 25 * 2, 0);
    vid_setup_state(7, 80, 25, screen.data(), 0);
    cells_area buffer(80, 25);
    vid_put_coded_text(1, 1, 0x1E, VID_ACROSS, 80, buffer.bytes, buffer.data.data(), bytes("ab"));
    // The buffer keeps the logical 1Eh; the same write to the address given to vid_setup_state
    // stores the monochrome value 0Fh.
    EXPECT_EQ(buffer.attr(1, 1), 0x1E);
    vid_put_coded_text(1, 1, 0x1E, VID_ACROSS, 80, screen.size(), screen.data(), bytes("ab"));
    EXPECT_EQ(screen[1], 0x0F);
    vid_put_attr_run(1, 2, 0x11, VID_ACROSS, 80, screen.size(), screen.data(), 1);
    EXPECT_EQ(screen[80 * 2 + 1], 0x08);
    // A rectangle and a run copied from a buffer are translated once.
    vid_put_rect(1, 3, 2, 1, 78, screen.data(), buffer.data.data());
    EXPECT_EQ(screen[2 * 80 * 2], 'a');
    EXPECT_EQ(screen[2 * 80 * 2 + 1], 0x0F);
    vid_put_run(1, 1, 2, VID_ACROSS, screen.data(), buffer.data.data());
    EXPECT_EQ(screen[1], 0x0F);
    vid_setup_state(3, 80, 25, screen.data(), 0);
}

TEST(ScreenWrites, RectangleIsCutToTheScreen) {
    std::vector<uint8_t> screen(80 * 25 * 2, 0);
    vid_setup_state(3, 80, 25, screen.data(), 0);
    cells_area source(10, 10, '#', 0x1E);
    // Hangs off every edge; nothing outside the 80 x 25 area is touched.
    std::vector<uint8_t> guarded(screen.size() + 64, 0xAA);
    vid_setup_state(3, 80, 25, guarded.data(), 0);
    vid_put_rect(75, 20, 10, 10, 0, guarded.data(), source.data.data());
    // Ten columns from -5 reach 4, so only columns and rows 1 to 4 are filled; column 5 of row 5
    // keeps its AAh.
    vid_put_rect(-5, -5, 10, 10, 0, guarded.data(), source.data.data());
    for (size_t i = screen.size(); i < guarded.size(); ++i) ASSERT_EQ(guarded[i], 0xAA);
    EXPECT_EQ(guarded[((19) * 80 + 74) * 2], '#');
    EXPECT_EQ(guarded[((24) * 80 + 79) * 2], '#');
    EXPECT_EQ(guarded[0], '#');
    EXPECT_EQ(guarded[(3 * 80 + 3) * 2], '#');
    EXPECT_EQ(guarded[(4 * 80 + 4) * 2], 0xAA);
    EXPECT_EQ(guarded[(5 * 80 + 0) * 2], 0xAA);
    vid_setup_state(3, 80, 25, screen.data(), 0);
}

}  // namespace
