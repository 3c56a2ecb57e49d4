/*
 * Checks the screen painter by what a terminal would show after receiving its output. The painter
 * turns screen memory and a cursor into escape sequences, a small terminal model replays them into
 * cells of the same layout, and the two buffers are compared. Where the exact bytes matter, as for
 * a single changed cell or a hidden cursor, the output string itself is compared. The painter
 * remembers the last screen it sent, so the order of paint calls on one painter matters. The
 * closing test covers the code page table that both the painter's text and the model depend on.
 */
#include "platform/screen_paint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// A terminal just big enough to replay what the painter sends: CUP, CUF,
// CR, LF, SGR (the codes the painter uses), ED 2, DECSCUSR and DECTCEM,
// and UTF-8 text with autowrap at the last column.
struct mini_terminal {
    int rows, columns;
    std::vector<uint8_t> cells; // cp437 character + attribute, as screen memory
    int row = 0, column = 0;
    // Set after a character lands in the last column: the cursor stays there, and the move to the
    // next row happens when another character comes. This lets the bottom right cell be written
    // without a scroll.
    bool wrap_pending = false;
    int fg = 7, bg = 0;
    bool bright = false, blink = false;
    bool cursor_visible = true;
    int cursor_style = 0;

    mini_terminal(int r, int c) : rows(r), columns(c), cells(static_cast<size_t>(r * c * 2), 0) {}

    // Packs the current colours into an attribute byte: bits 0-2 foreground, 3 bright, 4-6
    // background, 7 blink. SGR 93;41;5 gives foreground 3 to 6 with bright, so 0E, background 1 to
    // 4, so 40, and blink 80: together CE.
    uint8_t attribute() const {
        static const int k_cga[8] = {0, 4, 2, 6, 1, 5, 3, 7}; // ANSI to CGA
        return static_cast<uint8_t>(k_cga[fg] | (bright ? 8 : 0) | (k_cga[bg] << 4) | (blink ? 0x80 : 0));
    }

    void sgr(const std::vector<int>& params) {
        for (int p : params) {
            if (p == 0) { fg = 7; bg = 0; bright = false; blink = false; }
            else if (p >= 30 && p <= 37) { fg = p - 30; bright = false; }
            else if (p >= 90 && p <= 97) { fg = p - 90; bright = true; }
            else if (p >= 40 && p <= 47) { bg = p - 40; }
            else if (p == 5) { blink = true; }
            else if (p == 25) { blink = false; }
            else { ADD_FAILURE() << "unexpected SGR " << p; }
        }
    }

    // Stores one character with the attribute in force. A wrap past the last row fails the test
    // instead of scrolling, since a scroll would shift rows the painter believes are in place.
    void put(uint32_t cp) {
        if (wrap_pending) {
            column = 0;
            ++row;
            wrap_pending = false;
            ASSERT_LT(row, rows) << "the painter made the terminal scroll";
        }
        const int c = cp437_from_unicode(cp);
        // A character outside code page 437 gives -1 and cannot be stored in a one-byte cell.
        ASSERT_GE(c, 0);
        cells[static_cast<size_t>((row * columns + column) * 2)] = static_cast<uint8_t>(c);
        cells[static_cast<size_t>((row * columns + column) * 2 + 1)] = attribute();
        if (column + 1 == columns) wrap_pending = true; else ++column;
    }

    // Replays a whole output string, one escape sequence, control character or UTF-8 character at
    // a time. Row, column and colours carry over between calls. It returns void because the fatal
    // assertions of Google Test need that.
    void feed(const std::string& s) {
        size_t i = 0;
        while (i < s.size()) {
            const uint8_t b = static_cast<uint8_t>(s[i]);
            if (b == 0x1b) {
                ASSERT_LT(i + 1, s.size());
                ASSERT_EQ(s[i + 1], '[');
                size_t j = i + 2;
                std::string params;
                while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';' || s[j] == '?' || s[j] == ' ')) {
                    params.push_back(s[j]);
                    ++j;
                }
                ASSERT_LT(j, s.size());
                const char final = s[j];
                i = j + 1;
                std::vector<int> p;
                std::string num;
                bool priv = !params.empty() && params[0] == '?';
                // "?" and the blank before "q" are passed over here, so "?25" gives {25} and "3 "
                // gives {3}; "H" without parameters leaves the list empty.
                for (char c : params) {
                    if (c >= '0' && c <= '9') num.push_back(c);
                    else if (c == ';') { p.push_back(num.empty() ? 0 : std::stoi(num)); num.clear(); }
                }
                if (!num.empty() || !params.empty()) p.push_back(num.empty() ? 0 : std::stoi(num));
                // Colour, cursor shape and mode changes do not move the cursor, so a pending wrap
                // survives them; other sequences cancel it.
                wrap_pending = wrap_pending && (final == 'm' || final == 'q' || final == 'l' || final == 'h');
                switch (final) {
                case 'H':
                    // Positions are sent from 1 and kept from 0; a missing or zero parameter means
                    // the first row or column.
                    row = p.size() > 0 && p[0] > 0 ? p[0] - 1 : 0;
                    column = p.size() > 1 && p[1] > 0 ? p[1] - 1 : 0;
                    break;
                case 'C': column += (p.empty() || p[0] == 0) ? 1 : p[0]; break;
                // Clears to zero bytes, not blanks, so a cell the painter fails to send afterwards
                // differs from the expected screen.
                case 'J': std::fill(cells.begin(), cells.end(), 0); break;
                case 'm': sgr(p.empty() ? std::vector<int>{0} : p); break;
                case 'q': cursor_style = p.empty() ? 0 : p[0]; break;
                case 'h': case 'l':
                    ASSERT_TRUE(priv);
                    if (p == std::vector<int>{25}) cursor_visible = final == 'h';
                    break;
                default: ADD_FAILURE() << "unexpected final " << final;
                }
                continue;
            }
            if (b == '\r') { column = 0; wrap_pending = false; ++i; continue; }
            if (b == '\n') { ++row; ASSERT_LT(row, rows); ++i; continue; }
            // UTF-8
            uint32_t cp = b;
            size_t n = 1;
            // The lead byte tells the length and gives the top bits; each following byte adds six.
            // E2 96 91 runs 2, then 96h, then 2591h, the light shade.
            if (b >= 0xF0) { cp = b & 7; n = 4; } else if (b >= 0xE0) { cp = b & 15; n = 3; } else if (b >= 0xC0) { cp = b & 31; n = 2; }
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
            i += n;
            put(cp);
        }
    }
};

std::vector<uint8_t> sample_screen(int rows) {
    std::vector<uint8_t> cells(static_cast<size_t>(rows * 80 * 2));
    for (size_t i = 0; i < cells.size() / 2; ++i) {
        // 7 has no factor in common with 256, so any 256 neighbouring cells hold each character
        // code once; code 0 first falls on cell 73. The attribute changes every 13 cells, out of
        // step with the rows.
        cells[i * 2] = static_cast<uint8_t>((i * 7 + 1) % 256);
        cells[i * 2 + 1] = static_cast<uint8_t>((i / 13) % 256);
    }
    return cells;
}

TEST(ScreenPaint, FullRepaintReproducesEveryCellAndCharacter) {
    for (int rows : {25, 50}) {
        screen_painter p;
        p.rows = rows;
        const std::vector<uint8_t> cells = sample_screen(rows);
        std::string out;
        // The cursor rests on the last cell, where a painter that wrote on after the bottom right
        // corner would make the terminal scroll.
        paint_cursor cursor{rows - 1, 79, true, false};
        paint_screen(&p, cells.data(), cursor, &out);
        mini_terminal t(rows, 80);
        t.feed(out);
        // Code 0 draws as a blank.
        std::vector<uint8_t> expect = cells;
        for (size_t i = 0; i < expect.size(); i += 2) {
            if (expect[i] == 0) expect[i] = ' ';
        }
        EXPECT_EQ(t.cells, expect) << rows << " rows";
        EXPECT_EQ(t.row, rows - 1);
        EXPECT_EQ(t.column, 79);
    }
}

TEST(ScreenPaint, OneChangedCellSendsOnlyThatCell) {
    screen_painter p;
    std::vector<uint8_t> cells(25 * 80 * 2);
    for (size_t i = 0; i < cells.size(); i += 2) { cells[i] = ' '; cells[i + 1] = 0x1F; }
    std::string out;
    paint_cursor cursor{0, 0, true, false};
    // The first call sends the full screen and gives the painter its reference; the output is then
    // dropped so that the next strings hold differences alone.
    paint_screen(&p, cells.data(), cursor, &out);
    out.clear();
    cells[(12 * 80 + 40) * 2] = 'X';
    paint_screen(&p, cells.data(), cursor, &out);
    // Row 12, column 40 from 0 is sent as 13;41. No colour is sent because 1F is still in force
    // from the first paint, and the final H takes the cursor back to the top left.
    EXPECT_EQ(out, "\x1b[13;41HX\x1b[H");
    out.clear();
    paint_screen(&p, cells.data(), cursor, &out);
    EXPECT_EQ(out, "") << "nothing changed, nothing sent";
    cells[(3 * 80 + 5) * 2 + 1] = 0xCE; // blinking bright yellow on red
    paint_screen(&p, cells.data(), cursor, &out);
    EXPECT_EQ(out, "\x1b[4;6H\x1b[93;41;5m \x1b[H");
}

TEST(ScreenPaint, ChangesReplayOntoTheTerminal) {
    screen_painter p;
    std::vector<uint8_t> cells = sample_screen(25);
    mini_terminal t(25, 80);
    std::string out;
    paint_cursor cursor{5, 5, true, true};
    paint_screen(&p, cells.data(), cursor, &out);
    // Steps of 997 over 2000 cells give 50 different places. Output is appended to one string and
    // replayed once at the end, so each difference must build on the one before it.
    for (int step = 0; step < 50; ++step) {
        const size_t at = static_cast<size_t>((step * 997) % (25 * 80));
        cells[at * 2] = static_cast<uint8_t>('A' + step % 26);
        cells[at * 2 + 1] = static_cast<uint8_t>(step * 37);
        // A second change right beside the first gives the painter neighbouring cells to send in
        // one go.
        if (step % 3 == 0) cells[(at + 1) % (25 * 80) * 2] = 0xDB;
        paint_screen(&p, cells.data(), cursor, &out);
    }
    t.feed(out);
    for (size_t i = 0; i < cells.size(); i += 2) if (cells[i] == 0) cells[i] = ' ';
    EXPECT_EQ(t.cells, cells);
}

TEST(ScreenPaint, CursorShapeAndVisibility) {
    screen_painter p;
    std::vector<uint8_t> cells(25 * 80 * 2, 0);
    std::string out;
    paint_screen(&p, cells.data(), paint_cursor{2, 3, true, true}, &out);
    mini_terminal t(25, 80);
    t.feed(out);
    EXPECT_EQ(t.cursor_style, 1);
    EXPECT_TRUE(t.cursor_visible);
    out.clear();
    paint_screen(&p, cells.data(), paint_cursor{2, 3, false, true}, &out);
    // Neither position nor shape changed, so hiding the cursor costs this one sequence.
    EXPECT_EQ(out, "\x1b[?25l");
    out.clear();
    paint_screen(&p, cells.data(), paint_cursor{2, 3, true, false}, &out);
    // The shape goes out before the cursor is shown again, so the old shape does not flash up.
    EXPECT_EQ(out, "\x1b[3 q\x1b[?25h");
}

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
    for (int c = 1; c < 256; ++c) {
        EXPECT_EQ(cp437_from_unicode(cp437_to_unicode(static_cast<uint8_t>(c))), c) << c;
    }
    EXPECT_EQ(cp437_to_unicode(0x01), 0x263Au);
    EXPECT_EQ(cp437_to_unicode(0x7F), 0x2302u);
    EXPECT_EQ(cp437_to_unicode(0xC9), 0x2554u);
    EXPECT_EQ(cp437_to_unicode(0xFF), 0x00A0u);
    // The euro sign has no place in code page 437; -1 cannot be mistaken for a code, as those run
    // from 0 to 255.
    EXPECT_EQ(cp437_from_unicode(0x20AC), -1);
    std::string s;
    cp437_append_utf8(0xB0, &s);
    EXPECT_EQ(s, "\xe2\x96\x91");
}

} // namespace
