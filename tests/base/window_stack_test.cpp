// The window stack over a screen of our own: painting, frames, shadows,
// clipping, moves, the message line, and a property test against a
// from-scratch composition of the visible windows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/keyboard.h"
#include "base/memory.h"
#include "base/windows.h"
#include "platform/bios_keyboard.h"
#include "platform/dos_memory.h"
#include "tests/base/windows_test_support.h"

namespace {

// compose() takes its frames from win_frame_strings, so a screen comparison relies on those
// strings; here they are held to fixed positions instead. In a line of 12 a centred title starts
// at (12 - length + 2) / 2, rounded down: 5 for both "ABCD" and "ABC". Position 0 starts at 2,
// just after the corner, and position 2 ends just before the other corner, so "AB" starts at 10.
TEST(WindowFrames, TitlePlacement) {
    struct {
        int view_width;  // border line length = view width + 2
        uint8_t pos;
        const char* title;
        int start;       // position of the title's first character, from 1
    } cases[] = {
        {10, 1, "ABCD", 5}, {10, 1, "ABC", 5}, {10, 1, "ABCDEFGHIJ", 2}, {10, 0, "AB", 2},
        {10, 2, "AB", 10},  {10, 4, "AB", 6},  {10, 1, "ABCDEFGHIJKLMN", 2},
    };
    for (auto c : cases) {
        win_record w{};
        w.view_width = static_cast<uint8_t>(c.view_width);
        w.view_height = 3;
        std::memcpy(w.border, SINGLE, 8);
        w.title_pos = c.pos;
        std::strncpy(w.title, c.title, WIN_TITLE_MAX);
        char top[WIN_FRAME_TOP], bottom[WIN_FRAME_TOP], right[WIN_FRAME_LINE], left[WIN_FRAME_LINE];
        win_frame_strings(&w, top, bottom, right, left);
        // Positions 0 to 2 put the title in the top line; the only larger one in the table, 4,
        // centres it in the bottom line.
        const std::string line = c.pos < 3 ? top : bottom;
        const int length = c.view_width + 2;
        ASSERT_EQ(static_cast<int>(line.size()), length);
        // A title may fill the line but not its corners: the 14 characters of the last case are
        // cut to 10 in a line of 12.
        const int shown = std::min<int>(static_cast<int>(std::strlen(c.title)), length - 2);
        EXPECT_EQ(line.substr(c.start - 1, shown), std::string(c.title, shown)) << c.title;
        // SINGLE runs clockwise from the top edge, with the top left corner last, so the top line
        // must run from 0xDA to 0xBF and the bottom line from 0xC0 to 0xD9.
        EXPECT_EQ(static_cast<uint8_t>(line[0]), c.pos < 3 ? 0xDA : 0xC0);
        EXPECT_EQ(static_cast<uint8_t>(line[length - 1]), c.pos < 3 ? 0xBF : 0xD9);
    }
}

// Side lines are view height + 2 long, here 8, and count their positions downwards with the
// corners included. Above position 11 the title is drawn nowhere.
TEST(WindowFrames, TitleOnTheSidesAndNoneAbove11) {
    win_record w{};
    w.view_width = 4;
    w.view_height = 6;
    std::memcpy(w.border, SINGLE, 8);
    std::strcpy(w.title, "XY");
    char top[WIN_FRAME_TOP], bottom[WIN_FRAME_TOP], right[WIN_FRAME_LINE], left[WIN_FRAME_LINE];
    w.title_pos = 7;
    win_frame_strings(&w, top, bottom, right, left);
    EXPECT_EQ(std::string(left).substr(3, 2), "XY");  // (8 - 2 + 2) / 2 = 4
    w.title_pos = 11;
    win_frame_strings(&w, top, bottom, right, left);
    // The title lies against the lower corner: it starts at position 8 - 2 = 6, index 5, and the
    // corner keeps index 7.
    EXPECT_EQ(std::string(right).substr(5, 2), "XY");
    w.title_pos = 12;
    win_frame_strings(&w, top, bottom, right, left);
    EXPECT_EQ(std::string(top).find("XY"), std::string::npos);
    EXPECT_EQ(std::string(right).find("XY"), std::string::npos);
}

// The low three bits of the foreground become the background and the background becomes the
// foreground: 0x1E gives 6 and 1, so 0x61. The foreground's bright bit is dropped, as 0x4F shows
// by giving 0x74. 0x70 is the exception to the plain swap: it gives 0x0F, not 0x07.
TEST(WindowAttrs, ReverseAndVisibleLength) {
    EXPECT_EQ(win_reverse_attr(0x1E), 0x61);
    EXPECT_EQ(win_reverse_attr(0x70), 0x0F);
    EXPECT_EQ(win_reverse_attr(0x4F), 0x74);
    EXPECT_EQ(win_reverse_attr(0x9E), 0xE1);  // blink stays
    // 0xFF starts a control sequence. 0xFF 0x01 takes a count and a character, so this is 2 + 5 =
    // 7 cells; 0xFF 0x02 takes an attribute and fills no cell, which leaves 2 for the next string.
    EXPECT_EQ(win_visible_length("AB\xFF\x01\x05x"), 7u);
    EXPECT_EQ(win_visible_length("\xFF\x02\x1EOK"), 2u);
}

TEST_F(WindowTest, OpenRefusesImpossibleSizesAndPlacesWindowsOffTheScreen) {
    EXPECT_EQ(win_open(1, 1, 1, 0, 5, 0x1E, 0x1F, 0, NONE, 0, ""), 0);
    EXPECT_EQ(win_open(1, 1, 1, 81, 5, 0x1E, 0x1F, 0, NONE, 0, ""), 0);
    EXPECT_EQ(win_open(1, 1, 1, 5, 26, 0x1E, 0x1F, 0, NONE, 0, ""), 0);
    // Ten columns from -20 end at -11, wholly off the screen, so the window is brought to column
    // 1. One that still shows some columns keeps its negative x.
    win_record* far_left = open(-20, 3, 10, 2);
    EXPECT_EQ(far_left->x, 1);
    win_record* partly = open(-3, 3, 10, 2, 0x2E, NONE);
    EXPECT_EQ(partly->x, -3);
    win_write("0123456789", 0x2E, 1, 1, partly);
    win_set_visible(1, partly);
    // Column -3 holds '0', so column 1 holds '4' and column 6 the final '9'. Without a border,
    // column 7 is background.
    EXPECT_EQ(text(1, 3, 7), "456789\xB0");
    expect_guard_intact();
}

TEST_F(WindowTest, HidingTheTopRestoresWhatLiesUnderItShadowIncluded) {
    win_record* below = open(5, 5, 20, 6, 0x1E, SINGLE, 0x08);
    win_write("below", 0x1E, 1, 1, below);
    win_set_visible(1, below);
    const std::vector<uint8_t> before(screen.begin(), screen.begin() + vid_screen_bytes);
    win_record* top = open(15, 8, 30, 8, 0x4F, SINGLE, 0x07, " Top ");
    win_set_visible(1, top);
    // Makes sure that the top window really changed the screen; otherwise the comparison after
    // hiding it would prove nothing.
    EXPECT_NE(shown(), before);
    // The view covers columns 15 to 44 and the frame 14 to 45, which puts the shadow in 46. The
    // background there is 0x17, so 0x07 can only come from the shadow.
    EXPECT_EQ(attr(46, 10), 0x07);  // the shadow's column right of the frame
    win_set_visible(0, top);
    EXPECT_EQ(shown(), before);
}

TEST_F(WindowTest, ClosingAMiddleWindowLeavesTheTopUntouched) {
    win_record* a = open(2, 2, 20, 5);
    win_set_visible(1, a);
    win_record* b = open(10, 4, 20, 5, 0x2F);
    win_set_visible(1, b);
    win_record* c = open(30, 6, 20, 5, 0x3F);
    win_write("top", 0x3F, 1, 1, c);
    win_set_visible(1, c);
    win_close(&b);
    EXPECT_EQ(b, nullptr);
    // b's right border ran down column 30, under the first letter of this text, so restoring what
    // lay under b must not reach into c.
    EXPECT_EQ(text(30, 6, 3), "top");
    EXPECT_EQ(compose(), shown());
}

// The window is one row high without a border, so a step up from row 1 would leave nothing of it
// on the screen.
TEST_F(WindowTest, MoveStepUpIsRefusedWhenOnlyRowOneIsLeft) {
    win_record* w = open(5, 1, 10, 1, 0x1E, NONE);
    win_set_visible(1, w);
    win_move_step(WIN_UP, w);
    EXPECT_EQ(w->view_y, 1);
    win_move_step(WIN_DOWN, w);
    EXPECT_EQ(w->view_y, 2);
    win_move_step(WIN_UP, w);
    win_move_step(WIN_UP, w);
    EXPECT_EQ(w->view_y, 1);
}

TEST_F(WindowTest, ResizeOutsideTheBufferChangesNothing) {
    win_record* w = open(5, 5, 10, 4);
    win_set_visible(1, w);
    // The view already spans the whole 10-column buffer, so growing its right edge by one is
    // refused.
    win_resize(0, 0, 1, 0, w);
    EXPECT_EQ(w->view_width, 10);
    // The amounts are per edge, left, top, right, bottom, and a negative one pulls the edge
    // inwards. The left edge goes from 5 to 7 and the top from 5 to 6; the width drops by 2 on
    // either side to 6, the height by 1 to 3.
    win_resize(-2, -1, -2, 0, w);
    EXPECT_EQ(w->view_x, 7);
    EXPECT_EQ(w->view_y, 6);
    EXPECT_EQ(w->view_width, 6);
    EXPECT_EQ(w->view_height, 3);
    EXPECT_EQ(compose(), shown());
}

TEST_F(WindowTest, WideBorderShowsTheMiddleAlignedWithTheWindow) {
    win_record* w = open(1, 3, 80, 3, 0x1E, SINGLE, 0, "Title");
    win_set_visible(1, w);
    // Both corners fall off the screen; the top line's middle stays aligned.
    EXPECT_EQ(ch(1, 2), 0xC4);
    EXPECT_EQ(ch(80, 2), 0xC4);
    EXPECT_EQ(ch(1, 3), ' ');
    EXPECT_EQ(text(38, 2, 5), "Title");  // (82 - 5 + 2) / 2 = 39 -> column 38
    expect_guard_intact();
}

// Text past a window's edge, partly off-screen windows and views smaller
// than the buffer: only the cells in the view and on the screen are shown.
TEST_F(WindowTest, WritesAreClippedToTheScreenAndTheView) {
    struct {
        int x, y, w, h;
        int col, row;
        const char* text;
    } cases[] = {
        {75, 3, 10, 3, 1, 1, "abcdefghijklmnopqrstuvwxyz"},  // off the right
        {-4, 3, 10, 3, 1, 1, "abcdefghijklmnopqrstuvwxyz"},  // off the left
        {10, 24, 10, 3, 1, 1, "abcdefghijklmnopqrstuvwxyz"}, // off the bottom
        {10, -1, 10, 3, 1, 1, "abcdefghijklmnopqrstuvwxyz"}, // off the top
        {70, 22, 20, 10, 5, 2, "\xFF\x01\xC8z"},             // off two edges at once
    };
    for (auto c : cases) {
        // A fresh screen and an empty stack for each case, so that no window of the case before
        // takes part in the composition.
        start(25);
        win_record* below = open(1, 1, 80, 25, 0x17, NONE);
        win_set_visible(1, below);
        win_record* w = open(c.x, c.y, c.w, c.h, 0x1E, SINGLE, 0x08);
        win_set_visible(1, w);
        // The last case asks for 0xC8 = 200 characters, but from column 5 of row 2 only 200 - 24 =
        // 176 cells of the 20 x 10 buffer are left, so the run goes past the buffer's end.
        win_write(c.text, 0x4E, c.col, c.row, w);
        win_set_attr_run(300, 0x5A, c.col, c.row, w);
        expect_guard_intact();
        EXPECT_EQ(compose(), shown())
            << c.x << "," << c.y;
        // A write into the window below lands in the image too.
        win_write(c.text, 0x4E, 1, 1, below);
        // compose() lays w over what was just written into the window below, so w is painted again
        // before the two are compared.
        win_refresh(w);
        EXPECT_EQ(compose(), shown());
    }
    // A view smaller than the buffer hides the rest of the buffer.
    start(25);
    win_record* w = open(10, 5, 20, 5, 0x1E, NONE);
    // The view shrinks to columns 15 to 24 and rows 6 to 8. The text's first character goes to
    // buffer cell 1,1, which would be screen cell 10,5, now outside the view, so the background
    // shows there.
    win_resize(-5, -1, -5, -1, w);
    win_set_visible(1, w);
    win_write("0123456789012345678901234567890123456789", 0x4E, 1, 1, w);
    EXPECT_EQ(ch(10, 5), 0xB0);
    EXPECT_EQ(compose(), shown());
    // No window: straight to the screen, cut at its end.
    win_write("\xFF\x01\xFFz\xFF\x01\xFFz", 0x1E, 70, 25, nullptr);
    // From column 70 of the last row 11 cells are left, for this run of 500 as for the 510
    // characters before it. The rest would land in the guard bytes.
    win_set_attr_run(500, 0x1E, 70, 25, nullptr);
    win_write("x", 0x1E, 0, 1, nullptr);
    expect_guard_intact();
}

TEST_F(WindowTest, ImageIsSizedForEveryScreenHeight) {
    for (int rows : {25, 43, 50}) {
        start(rows);
        // The view takes the last three rows at full width, so the bottom border, the side borders
        // and the shadow all fall off the screen at each height.
        win_record* w = open(1, rows - 2, 80, 3, 0x1E, SINGLE, 0x08);
        win_set_visible(1, w);
        win_record* t = open(3, rows - 1, 40, 2, 0x2E, SINGLE, 0x08);
        win_set_visible(1, t);
        win_to_top(w);
        expect_guard_intact();
        EXPECT_EQ(compose(), shown());
    }
}

TEST_F(WindowTest, OutOfMemoryEndsWithTheFatalBox) {
    char dir[] = "/tmp/qk-win-oom-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // The fatal box ends the process, so each attempt runs in a child and the parent judges it by
    // its exit status.
    const pid_t pid = fork();
    if (pid == 0) {
        // The fixture has already set QK_SCREEN, so it is overwritten to send the child's dump
        // where the parent looks for it.
        setenv("QK_SCREEN", dir, 1);
        // Sixteen bytes cannot hold the 20 x 5 window, whose cells alone take 200.
        dos_memory_set_budget(dos_memory_in_use() + 16);
        open(1, 1, 20, 5);
        // Should open return after all, the child must stop here and not run on through the
        // parent's tests; 99 tells this apart from the expected statuses.
        _exit(99);  // not reached
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the box waits for a key; the empty script has none";
    std::ifstream dump(std::string(dir) + "/final.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(dump, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_NE(lines[10].find("│ NOT ENOUGH MEMORY Press Any Key to Continue │"), std::string::npos) << lines[10];
    std::filesystem::remove_all(dir);

    // With the key pressed the program ends as a failure.
    const pid_t answered = fork();
    if (answered == 0) {
        bios_type_key(bios_key{'x', 0, 0});
        dos_memory_set_budget(dos_memory_in_use() + 16);
        open(1, 1, 20, 5);
        _exit(99);  // not reached
    }
    waitpid(answered, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), MEM_EXIT_FATAL);
}

// What the screen showed when the highlight first asked for a key.
std::string g_seen_at_poll;
// Stands in for the keyboard poll, a plain function pointer, so its finding goes through a global.
// It reads the 12 characters from column 11 of row 5, then the first cell's attribute, and returns
// 1 to report a waiting key. It appends, so a second poll would make the string too long for the
// test.
int capture_then_report_a_key() {
    for (int c = 11; c <= 22; ++c) g_seen_at_poll += static_cast<char>(vid_screen[((5 - 1) * 80 + c - 1) * 2]);
    g_seen_at_poll += static_cast<char>(vid_screen[((5 - 1) * 80 + 11 - 1) * 2 + 1]);
    return 1;
}

TEST_F(WindowTest, HighlightShowsUntilAKeyWaitsAndLeavesTheKey) {
    win_record* w = open(10, 5, 20, 3);
    win_write("Patient List", 0x1E, 2, 1, w);
    win_set_visible(1, w);
    const std::vector<uint8_t> before = shown();
    int (*saved_poll)() = kbd_poll_hook;
    kbd_poll_hook = capture_then_report_a_key;
    // Column 2 of a window at column 10 is screen column 11. Seven cells cover "Patient" and leave
    // " List" as it was.
    win_highlight_wait(2, 1, 7, 0x70, '*', w);
    kbd_poll_hook = saved_poll;
    EXPECT_EQ(g_seen_at_poll, "******* List\x70") << "the part in the attribute, the fill character over it";
    EXPECT_EQ(shown(), before) << "the cells are put back";
    bios_type_key(bios_key{'x', 0, 0});
    win_highlight_wait(2, 1, 7, 0x70, 0, w);
    EXPECT_EQ(shown(), before);
    // Reading the key also empties the keyboard for the child below, which must find none.
    EXPECT_EQ(kbd_read_hook(), 'x') << "the key stays unread";

    // Without a key a headless run whose script is used up ends there (the
    // wait blocks; it never spins), with the highlight shown.
    char dir[] = "/tmp/qk-win-hl-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QK_SCREEN", dir, 1);
        win_highlight_wait(2, 1, 7, 0x70, '*', w);
        _exit(99);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::filesystem::remove_all(dir);
    win_highlight_wait(2, 1, 7, 0x70, '*', nullptr);  // no window: nothing, no wait
}

// The box is the text plus 4 columns, two on each side for an arrow and a space, so 76 characters
// are the most that 80 columns hold. Longer text is cut.
TEST_F(WindowTest, MessageLinePlacementAndCut) {
    const std::string long_text(80, 'm');
    win_message_line(nullptr, long_text.c_str());
    ASSERT_NE(win_message_window, nullptr);
    EXPECT_EQ(win_message_window->width, 80);  // 76 characters + 4
    EXPECT_EQ(win_message_window->x, 1);
    EXPECT_EQ(ch(1, 1), 0x10);
    EXPECT_EQ(attr(1, 1), 0xCF);
    EXPECT_EQ(text(3, 1, 76), std::string(76, 'm'));
    EXPECT_EQ(ch(80, 1), 0x11);

    struct {
        int x, y, w, h;
        int column, row;  // 0: nothing shown
    } cases[] = {
        {1, 5, 10, 5, 80 - 2 - 3, 1},   // clear of row 1: top right
        {70, 1, 11, 5, 1, 1},           // covers the top right: top left
        {1, 1, 80, 5, 1, 25},           // covers all of row 1: bottom left
        {1, 1, 80, 25, 0, 0},           // covers everything: nothing
        {1, 1, 20, 25, 75, 1},          // clear of the top right corner: top right
    };
    for (auto c : cases) {
        // A bare record outside the stack is enough: only its position and size are set for the
        // placement. "Hi" makes a box 6 wide, so top right means columns 75 to 80.
        win_record ref{};
        ref.x = static_cast<int16_t>(c.x);
        ref.y = static_cast<int16_t>(c.y);
        ref.width = static_cast<uint8_t>(c.w);
        ref.height = static_cast<uint8_t>(c.h);
        win_message_line(&ref, "Hi");
        if (c.column == 0) {
            EXPECT_EQ(win_message_window, nullptr);
            continue;
        }
        ASSERT_NE(win_message_window, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(win_message_window->x, c.column);
        EXPECT_EQ(win_message_window->y, c.row);
    }
    win_message_line(nullptr, "");
    EXPECT_EQ(win_message_window, nullptr);
}

// A message box closed from outside is forgotten: the next message does not
// touch it.
TEST_F(WindowTest, MessageWindowClosedElsewhereIsForgotten) {
    win_message_line(nullptr, "first");
    // win_close clears the pointer it is given. Passing a copy shows that win_message_window is
    // reset by the closing itself and not through the argument.
    win_record* copy = win_message_window;
    win_close(&copy);
    EXPECT_EQ(win_message_window, nullptr);
    win_message_line(nullptr, "second");
    ASSERT_NE(win_message_window, nullptr);
    win_close_all();
    EXPECT_EQ(win_message_window, nullptr);
    win_message_line(nullptr, "third");
    EXPECT_NE(win_message_window, nullptr);
    win_message_line(nullptr, "");
    // The empty message closed the third box, and with no other window open the stack is empty.
    EXPECT_EQ(win_bottom, nullptr);
}

TEST_F(WindowTest, ClosedWindowsAreNoLongerFoundBySerial) {
    win_record* a = open(2, 2, 5, 5);
    // Kept before closing, since a must not be read through afterwards; from then on it serves
    // only as an address to look up.
    const uint32_t serial = a->serial;
    EXPECT_EQ(win_find_open(a, serial), a);
    win_close_all();
    win_record* b = open(2, 2, 5, 5);  // may reuse a's memory
    // A new window may lie at the same address, so address and serial must both match.
    EXPECT_EQ(win_find_open(a, serial), nullptr);
    EXPECT_NE(b->serial, serial);
}

TEST_F(WindowTest, ScrollCellsAndRecolour) {
    win_record* w = open(5, 5, 4, 3, 0x1E, NONE);
    win_write("abcdefghijkl", 0x1E, 1, 1, w);
    win_set_visible(1, w);
    // A nonzero direction moves the rows up and blanks the last one; 0 moves them down and blanks
    // the first. After both, "efgh" is back in row 2 and "abcd" is lost.
    win_scroll(1, w);
    EXPECT_EQ(text(5, 5, 4), "efgh");
    EXPECT_EQ(text(5, 7, 4), "    ");
    win_scroll(0, w);
    EXPECT_EQ(text(5, 5, 4), "    ");
    EXPECT_EQ(text(5, 6, 4), "efgh");
    char chars[8], attrs[8];
    // Reading stops at the row's end: from column 3 of 4 only two of the ten cells are left.
    // Starting past the end gives 0.
    EXPECT_EQ(win_read_cells(3, 2, 10, chars, attrs, w), 2);
    EXPECT_STREQ(chars, "gh");
    EXPECT_EQ(win_read_cells(5, 2, 1, chars, attrs, w), 0);
    win_write_cells(1, 2, 2, "XY", "\x4F\x4F", w);
    EXPECT_EQ(text(5, 6, 4), "XYgh");
    EXPECT_EQ(attr(5, 6), 0x4F);
    // Cells that carry the old fill attribute 0x1E change to 0x2A; the two just written in 0x4F
    // keep their own.
    win_recolour_fill(0x2A, w);
    EXPECT_EQ(attr(7, 6), 0x2A);
    EXPECT_EQ(attr(5, 6), 0x4F);
}

// Random sequences of operations leave the screen equal to a composition
// from scratch of the visible windows over the background.
TEST_F(WindowTest, PropertyScreenEqualsFreshComposition) {
    // A fixed seed repeats the same operations on each run with the same library, so a failing
    // round and step can be reached again.
    std::mt19937 random(20261231);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 40; ++round) {
        start(pick(0, 1) ? 25 : 50);
        std::vector<win_record*> windows;
        for (int step = 0; step < 120; ++step) {
            // With no window open the step must open one; the other operations thus have a valid
            // w, and case 9 a win_top.
            const int op = windows.empty() ? 0 : pick(0, 9);
            win_record* w = windows.empty() ? nullptr : windows[pick(0, static_cast<int>(windows.size()) - 1)];
            switch (op) {
                case 0: {
                    const bool bordered = pick(0, 2) != 0;
                    const int width = pick(1, bordered ? 60 : 80), height = pick(1, vid_rows - 2);
                    char title[16];
                    std::snprintf(title, sizeof title, "W%d", step);
                    // Columns and rows reach past the screen on purpose, and an open may be
                    // refused, so only a success is recorded. Attributes start at 1 because
                    // compose() takes 0 as leaving the cell's attribute alone.
                    if (win_open(static_cast<uint8_t>(step), static_cast<int16_t>(pick(-30, 85)),
                                 static_cast<int16_t>(pick(-10, vid_rows + 3)), static_cast<uint8_t>(width),
                                 static_cast<uint8_t>(height), static_cast<uint8_t>(pick(1, 255)),
                                 static_cast<uint8_t>(pick(1, 255)), pick(0, 1) ? 0x08 : 0,
                                 bordered ? SINGLE : NONE, static_cast<uint8_t>(pick(0, 13)), title)) {
                        windows.push_back(win_top);
                        // The text is 5 + 16 + 5 = 26 cells from a random start, so it often runs
                        // over a row's or the buffer's end. The window is still hidden at this
                        // point.
                        win_write("Hello\xFF\x01\x10-there", static_cast<uint8_t>(pick(1, 255)), pick(1, width),
                                  pick(1, height), win_top);
                    }
                    break;
                }
                case 1: case 2: win_set_visible(1, w); break;
                case 3: win_set_visible(0, w); break;
                case 4: win_move_step(pick(0, 3), w); break;
                case 5: win_to_top(w); break;
                case 6: win_resize(pick(-2, 1), pick(-2, 1), pick(-2, 1), pick(-2, 1), w); break;
                case 7: win_move_to(pick(-10, 85), pick(-5, vid_rows + 2), w); break;
                case 8: {
                    // Must come before win_close, which clears w: erasing afterwards would look
                    // for null and leave the closed window in the list for later steps.
                    std::erase(windows, w);
                    win_close(&w);
                    break;
                }
                case 9:
                    // Writing into the top window is always safe to show.
                    win_write("top\xFF\x02\x4E!", static_cast<uint8_t>(pick(1, 255)), pick(1, win_top->width),
                              pick(1, win_top->height), win_top);
                    break;
            }
            // An ASSERT inside the helper leaves only the helper; this wrapper ends the test as
            // well.
            ASSERT_NO_FATAL_FAILURE(expect_guard_intact());
            // Checked after each step, so the first operation to spoil the screen is the one
            // named.
            ASSERT_EQ(compose(), shown())
                << "round " << round << " step " << step << " op " << op;
        }
    }
}

}  // namespace
