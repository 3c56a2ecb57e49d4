// The on-line manual end to end: a manual compiled from its source, opened
// from a scratch drive, walked with scripted keys on a screen of our own,
// and printed to files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/keyboard.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/context_help.h"
#include "menus/manual_file.h"
#include "menus/manual_layout.h"
#include "menus/manual_print.h"
#include "menus/manual_viewer.h"
#include "menus/manual_views.h"
#include "platform/dos_path.h"
#include "tests/support/scratch_drive.h"
#include "tools/qkfile/manual_source.h"

namespace {

// Runs during static initialisation, before main and so before any fixture starts the keyboard and
// video. The last argument 0 leaves a value already set in the environment in force.
const bool headless_console = [] {
    setenv("QK_KEYS", test_support::program_file("qk-man-keys").c_str(), 0);
    setenv("QK_NOW", "2026-12-31 00:00:00", 0);
    setenv("QK_TONES", test_support::program_file("qk-man-tones").c_str(), 0);
    return true;
}();

// Eight pages: a front page, then three chapters (pages 2, 4 and 6).
std::string fixture_source() {
    // Chapter 1 holds pages 2 and 3, chapter 2 pages 4 and 5, chapter 3 pages 6 to 8. The index
    // comes out as Alpha,2,4; Beta,3,5; Delta,6; Gamma Topic,4. Most tests below count on these
    // numbers, so a change here moves their expected values.
    std::string s =
        ".title \\ Test Manual\\ \n"
        ".page\n"
        "Front matter\n"
        ".chapter\n"
        ".section 1 Getting Started\n"
        ".index Alpha\n"
        ".xref Beta|Gamma Topic\n"
        "Chapter one first page\n"
        "\\a1ELit line\n"
        "Carried attribute\n"
        ".page\n"
        ".section 1.1 Details\n"
        ".index Beta\n"
        "Page three\n"
        ".chapter\n"
        ".section 2 Working\n"
        ".index Gamma Topic\n"
        ".index Alpha\n"
        "Page four\n";
    // Together with "Page four" this makes exactly 100 lines, the most the compiler accepts on a
    // page, and "Line N" is the Nth line, which the scrolling and printing tests rely on.
    for (int i = 2; i <= 100; ++i) s += "Line " + std::to_string(i) + "\n";
    s += ".page\n"
         ".section 2.1 More Work\n"
         ".index Beta\n"
         "Page five\n"
         ".chapter\n"
         ".section 3 Ending\n"
         ".index Delta\n"
         "Page six\n"
         ".page\n"
         "Page seven\n"
         ".page\n"
         "Page eight\n";
    return s;
}

std::vector<uint8_t> compile(const std::string& source) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(qkfile_compile_manual(source, &image, &error)) << error;
    return image;
}

// The script and its observer are globals because the keyboard hooks are plain functions that
// cannot carry a fixture with them.
std::deque<uint8_t> keys;
std::function<void()> on_key;
// The observer runs before a key is taken, so it sees the screen as the previous key left it. Once
// the script is used up every read gives Esc, which backs out of whatever is open; a script of n
// keys read by the viewer alone makes n + 1 reads.
uint8_t scripted_key() {
    if (on_key) on_key();
    if (keys.empty()) {
        kbd_last_extended = 0;
        return KEY_ESC;
    }
    const uint8_t k = keys.front();
    keys.pop_front();
    // Codes from 128 up stand for extended keys. The flag has to be set with every key, or a
    // letter typed after an arrow would still count as extended.
    kbd_last_extended = k >= 128;
    return k;
}
// The viewer draws its status line only while no key waits, so the poll
// says none; a test that meets a box waiting for a key turns keys_wait on.
bool keys_wait = false;
std::function<void()> on_poll;
// Looks at the screen through on_poll before it reports a key, so a box that is about to be
// dismissed can still be seen. With keys_wait on but the script empty it says that none waits.
int poll_key() {
    if (keys_wait && on_poll) on_poll();
    return keys_wait && !keys.empty() ? 1 : 0;
}

class ManualViewer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(drive.enter());
        root = drive.path();
        man_init();  // starts the keyboard and video: the screen and hooks are set after it
        start(25);
        kbd_read_hook = scripted_key;
        kbd_poll_hook = poll_key;
        // These globals outlive a test, and the callbacks may refer to local variables of one that
        // has finished, so each test starts with them cleared.
        keys_wait = false;
        on_poll = nullptr;
        keys.clear();
        on_key = nullptr;
    }
    // The page number is kept in the global man_viewer from one view to the next, so it is set
    // back to 1 for the test that follows. The manual is closed before the scratch drive is left.
    void TearDown() override {
        man_exit();
        man_viewer.page = 1;
        win_close_all();
        on_key = nullptr;
        drive.leave();
    }
    // Gives the video code a buffer of two bytes a cell, character and attribute: 80 x 25 x 2 =
    // 4000 bytes. The vector gets its size before its address is handed over, since assign may
    // move the storage; nothing may resize it afterwards.
    void start(int rows) {
        win_close_all();
        screen.assign(static_cast<size_t>(80 * rows * 2), 0);
        vid_setup_state(3, 80, rows, screen.data(), 0);
        vid_background_char = ' ';
        win_setup_stack();
        win_redraw_all();
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream f(root + "/" + name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(const std::string& name) const {
        std::ifstream f(root + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << f.rdbuf();
        return text.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(root + "/" + name); }
    void open_fixture() {
        write("TEST.MAN", compile(fixture_source()));
        // Opening does not yet read the contents. The state is MAN_OPENED here and becomes
        // MAN_LOADED or MAN_FAILED at the first man_view.
        man_open("D:\\TEST.MAN");
        ASSERT_EQ(man_state, MAN_OPENED);
    }
    // Returns when the viewer has closed, which the Esc after the end of the script brings about.
    // The page reached stays in man_viewer.page, where tests read it and also set it before a view
    // to choose where it opens.
    void view(std::vector<uint8_t> script) {
        keys.assign(script.begin(), script.end());
        man_view();
    }
    // Screen row (from 1), 80 characters.
    std::string row(int r) const {
        std::string text;
        // Rows and columns count from 1 and the buffer from 0, and characters stand at even
        // offsets. Row 23, column 1 is byte 22 * 80 * 2 = 3520.
        for (int c = 1; c <= 80; ++c) text += static_cast<char>(screen[((r - 1) * 80 + c - 1) * 2]);
        return text;
    }
    // The attribute is the odd byte after the character: column 2 of row 3 is (160 + 1) * 2 + 1 =
    // 323.
    uint8_t attr(int column, int r) const { return screen[((r - 1) * 80 + column - 1) * 2 + 1]; }
    // The text window's first line and the status line, as each key is read.
    std::vector<std::pair<std::string, std::string>> walk(std::vector<uint8_t> script) {
        // One pair for each key read, the first taken before any key has acted. Column 1 of row 2
        // is the window's frame, so the text is taken from column 2.
        std::vector<std::pair<std::string, std::string>> seen;
        on_key = [&] { seen.emplace_back(row(2).substr(1, 30), row(23)); };
        view(std::move(script));
        on_key = nullptr;
        return seen;
    }
    test_support::scratch_drive drive{"qk-man"};
    std::string root;
    std::vector<uint8_t> screen;
};

// Leading blanks are kept, because some views indent their lines and the tests compare that too.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

TEST_F(ManualViewer, PagesAndChaptersFollowTheKeys) {
    open_fixture();
    // Each row tells what the screen shows after its key. The first row has key 0, which is not
    // sent: it describes the view as it opens. Ten keys thus give eleven reads, one for each row.
    // Ctrl-PgUp on page 5 goes to the start of chapter 1, not to the start of chapter 2, which
    // page 5 belongs to.
    const struct {
        uint8_t key;
        const char* first_line;
        const char* chapter;
        const char* page;
    } steps[] = {
        {0, "Front matter", "Chapter   0, [3]", "Page   1, [8]"},
        {KEY_PGDN, "Chapter one first page", "Chapter   1, [3]", "Page   2, [8]"},
        {KEY_CTRL_PGDN, "Page four", "Chapter   2, [3]", "Page   4, [8]"},
        {KEY_PGDN, "Page five", "Chapter   2, [3]", "Page   5, [8]"},
        {KEY_CTRL_PGUP, "Chapter one first page", "Chapter   1, [3]", "Page   2, [8]"},
        {KEY_CTRL_END, "Page six", "Chapter   3, [3]", "Page   6, [8]"},
        {KEY_CTRL_PGDN, "Page six", "Chapter   3, [3]", "Page   6, [8]"},  // the last chapter
        {KEY_CTRL_HOME, "Chapter one first page", "Chapter   1, [3]", "Page   2, [8]"},
        {KEY_PGUP, "Front matter", "Chapter   0, [3]", "Page   1, [8]"},
        {KEY_CTRL_PGUP, "Front matter", "Chapter   0, [3]", "Page   1, [8]"},  // before chapter 1
        {KEY_PGUP, "Front matter", "Chapter   0, [3]", "Page   1, [8]"},
    };
    std::vector<uint8_t> script;
    for (const auto& s : steps)
        if (s.key != 0) script.push_back(s.key);
    const auto seen = walk(script);
    ASSERT_EQ(seen.size(), std::size(steps));  // the last read gives the closing Esc
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(trimmed(seen[i].first), steps[i].first_line) << i;
        EXPECT_NE(seen[i].second.find(steps[i].chapter), std::string::npos) << i << ": " << seen[i].second;
        EXPECT_NE(seen[i].second.find(steps[i].page), std::string::npos) << i << ": " << seen[i].second;
    }
    // The page number ends two columns before the status window's edge;
    // the key line is centred below.
    EXPECT_EQ(seen[0].second.substr(2, 16), "Chapter   0, [3]");
    // The window's last column is 79 when counted from 0. Two columns before it and 13 characters
    // back gives 79 - 2 - 13 = 64 as the start.
    EXPECT_EQ(seen[0].second.substr(79 - 2 - 13, 13), "Page   1, [8]");
    // The viewer closed both windows and kept the page for the next time.
    EXPECT_EQ(man_viewer.text_window, nullptr);
    EXPECT_EQ(man_viewer.page, 1);
}

TEST_F(ManualViewer, PageAndChapterPromptsIgnoreNumbersOutOfRange) {
    open_fixture();
    // Page 9 and chapter 4 do not exist in a manual of 8 pages and 3 chapters, so those prompts
    // close without moving. The small p at the end shows that the case of the command does not
    // matter.
    const auto seen = walk({'P', '5', KEY_ENTER, 'C', '3', KEY_ENTER, 'P', '9', KEY_ENTER, 'C', '4', KEY_ENTER,
                            'p', '7', KEY_ENTER});
    std::vector<std::string> first_lines;
    for (const auto& s : seen) first_lines.push_back(trimmed(s.first));
    // Each prompt reads keys of its own; the viewer's key reads are those
    // after each prompt closed.
    EXPECT_NE(std::find(first_lines.begin(), first_lines.end(), "Page five"), first_lines.end());
    EXPECT_NE(std::find(first_lines.begin(), first_lines.end(), "Page six"), first_lines.end());
    EXPECT_EQ(first_lines.back(), "Page seven");
    EXPECT_EQ(man_viewer.page, 7);
}

TEST_F(ManualViewer, ScrollingStopsAtTheLastLineAndMarksMoreText) {
    open_fixture();
    man_viewer.page = 4;
    std::vector<std::string> firsts, status;
    on_key = [&] {
        firsts.push_back(trimmed(row(2).substr(1, 20)));
        status.push_back(row(23));
    };
    view({KEY_DOWN, KEY_END, KEY_DOWN, KEY_UP, KEY_HOME});
    ASSERT_EQ(firsts.size(), 6u);
    EXPECT_EQ(firsts[0], "Page four");
    EXPECT_EQ(firsts[1], "Line 2");
    EXPECT_EQ(firsts[2], "Line 81");   // the last 20 of 100 lines
    EXPECT_EQ(firsts[3], "Line 81");   // nothing below line 100
    EXPECT_EQ(firsts[4], "Line 80");
    EXPECT_EQ(firsts[5], "Page four");
    // 18h and 19h are the up and down arrows of the PC character set. A direction with no more
    // text has a blank in place of its arrow.
    const std::string more = "More Text On This Page";
    EXPECT_NE(status[0].find(more + " \x19"), std::string::npos) << status[0];      // below only
    EXPECT_NE(status[1].find("\x18 " + more + " \x19"), std::string::npos) << status[1];
    EXPECT_NE(status[2].find("\x18 " + more + "  "), std::string::npos) << status[2];  // above only
    // A page that fits the window has no marks.
    man_viewer.page = 5;
    status.clear();
    // An empty script makes a single read, so status[0] is page 5 as it opened. The list was
    // cleared first, or it would still be page 4's line.
    view({});
    EXPECT_EQ(status[0].find(more), std::string::npos);
}

TEST_F(ManualViewer, AnAttributeCodeCarriesOnToTheLinesBelow) {
    open_fixture();
    man_viewer.page = 2;
    std::vector<uint8_t> attributes;
    // Rows 2 to 5 are the page's three lines and the first blank row. 1Eh is set once, on "Lit
    // line", and still holds on the next line, which has no code of its own. The blank row is back
    // at 31, that is 1Fh.
    on_key = [&] { attributes = {attr(2, 2), attr(2, 3), attr(2, 4), attr(2, 5)}; };
    view({});
    EXPECT_EQ(attributes, (std::vector<uint8_t>{31, 0x1E, 0x1E, 31}));  // then the blank rows
}

TEST_F(ManualViewer, OnlyTheFirstHundredLinesOfALongerPageAreShown) {
    // Built from the document structure because the source compiler refuses a page of more than
    // 100 lines, so such a page cannot be made from text.
    man_document doc;
    doc.title = "Long";
    man_page_source page;
    for (int i = 1; i <= 150; ++i) page.lines.push_back("L" + std::to_string(i));
    doc.pages.push_back(page);
    std::vector<uint8_t> image;
    ASSERT_TRUE(man_build(doc, &image));
    write("LONG.MAN", image);
    man_open("D:\\LONG.MAN");
    std::vector<std::string> firsts;
    on_key = [&] { firsts.push_back(trimmed(row(2).substr(1, 10))); };
    view({KEY_END, KEY_DOWN});
    // End shows L81 to L100 although 150 lines are stored, and Down does not go on to L101.
    EXPECT_EQ(firsts, (std::vector<std::string>{"L1", "L81", "L81"}));
}

TEST_F(ManualViewer, AManualThatDoesNotHoldTogetherIsNotAvailable) {
    std::vector<uint8_t> image = compile(fixture_source());
    // Each entry damages a fresh copy of a good image in one way. The last one zeroes the four
    // bytes at offset 8, which puts the index ahead of the overview.
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"page count beyond the table", [](std::vector<uint8_t>& b) { b[12] = 0xFF; }},
        {"page table past the end", [](std::vector<uint8_t>& b) { b[3] = 0x7F; }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"index offset before the overview", [](std::vector<uint8_t>& b) { b[8] = 0; b[9] = 0; b[10] = 0; b[11] = 0; }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = image;
        c.spoil(bad);
        write("BAD.MAN", bad);
        man_open("D:\\BAD.MAN");
        // Opening succeeds even for the empty file, because the checks wait until the contents are
        // loaded. The view then fails, and it must leave no window behind.
        EXPECT_EQ(man_state, MAN_OPENED) << c.what;
        view({KEY_PGDN});
        EXPECT_EQ(man_state, MAN_FAILED) << c.what;
        EXPECT_FALSE(hlp_manual_available()) << c.what;
        EXPECT_EQ(win_top, nullptr) << c.what;
        // Clears the failed state so that the next entry starts from a closed manual.
        man_exit();
    }
    // A file that is not there fails at the open itself, without a view.
    man_open("D:\\MISSING.MAN");
    EXPECT_EQ(man_state, MAN_FAILED);
}

TEST_F(ManualViewer, TheManualFileIsOpenedReadOnlyAndReopenedOnRequest) {
    open_fixture();
    // An open that asked for write access would be refused on this file for an ordinary user. The
    // manual is closed and opened again because the fixture's own open came before the change of
    // mode.
    std::filesystem::permissions(root + "/TEST.MAN", std::filesystem::perms::owner_read);
    man_exit();
    man_open("D:\\TEST.MAN");
    EXPECT_EQ(man_state, MAN_OPENED);
    view({});
    EXPECT_EQ(man_state, MAN_LOADED);
    man_open("D:\\TEST.MAN");  // loaded: freed, opened again, loaded at the next view
    EXPECT_EQ(man_state, MAN_OPENED);
    EXPECT_EQ(man_viewer.page, 1);
    view({});
    EXPECT_EQ(man_state, MAN_LOADED);
}

TEST_F(ManualViewer, OverviewPicksAPageWithABlankLineBeforeEachChapter) {
    open_fixture();
    std::vector<std::string> rows;
    int reads = 0;
    on_key = [&] {
        // The first read is the viewer's, which takes F8. At the second the overview is on the
        // screen and waits for its first key.
        if (++reads == 2)  // the overview's first key
            for (int r = 2; r <= 10; ++r) rows.push_back(trimmed(row(r).substr(1, 78)));
    };
    view({KEY_F8});
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(rows[0].substr(0, 15), "Getting Started");
    EXPECT_EQ(rows[0].substr(rows[0].size() - 2), " 2");
    EXPECT_EQ(rows[1].substr(0, 7), "Details");
    EXPECT_EQ(rows[2], "");  // before section 2, not before 1.1
    EXPECT_EQ(rows[3].substr(0, 7), "Working");
    EXPECT_EQ(rows[4].substr(0, 9), "More Work");
    EXPECT_EQ(rows[5], "");
    EXPECT_EQ(rows[6].substr(0, 6), "Ending");
    // Down twice passes the blank line; Enter shows that page.
    on_key = nullptr;
    // The bar starts on Getting Started. One Down reaches Details and the next goes over the blank
    // row to Working, which is on page 4.
    view({KEY_F8, KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(man_viewer.page, 4);
    // Esc in the overview stays on the page.
    view({KEY_F8, KEY_DOWN, KEY_ESC});
    EXPECT_EQ(man_viewer.page, 4);
}

TEST_F(ManualViewer, IndexSearchAndReferences) {
    open_fixture();
    // Right steps through the page numbers of an entry and stops at the last. Alpha has 2 and 4,
    // so a second Right stays on 4. Typed letters narrow the search: B, E finds Beta, and one
    // Right then gives its second page, 5.
    const struct {
        std::vector<uint8_t> keys;
        int page;
    } cases[] = {
        {{KEY_F9, KEY_ENTER}, 2},                      // the first entry's first page: Alpha,2
        {{KEY_F9, KEY_RIGHT, KEY_ENTER}, 4},           // Alpha's second page
        {{KEY_F9, KEY_RIGHT, KEY_RIGHT, KEY_ENTER}, 4},  // no third
        {{KEY_F9, KEY_DOWN, KEY_ENTER}, 3},            // Beta,3,5
        {{KEY_F9, 'D', KEY_ENTER}, 6},                 // typed search: Delta
        {{KEY_F9, 'G', 'A', KEY_ENTER}, 4},            // Gamma Topic
        {{KEY_F9, 'B', 'E', KEY_RIGHT, KEY_ENTER}, 5},
        {{KEY_F9, KEY_DOWN, KEY_ESC}, 1},              // Esc: the page stays
    };
    for (const auto& c : cases) {
        // Back to page 1 for each case, so a page reached by the case before cannot pass for this
        // one's result.
        man_viewer.page = 1;
        view(c.keys);
        EXPECT_EQ(man_viewer.page, c.page) << int(c.keys[1]);
    }
}

TEST_F(ManualViewer, IndexShowsLetterHeadingsAndTheSearchText) {
    open_fixture();
    std::string heading, status, key_line;
    int reads = 0;
    // For the script F9, G the reads are: 1 the viewer, 2 the index before any letter, 3 the index
    // after G, where Esc closes it, and 4 the viewer again. The key line kept from read 4 replaces
    // that of read 2, so the first check below is on the viewer's line.
    on_key = [&] {
        ++reads;
        if (reads == 2) heading = row(2).substr(1, 5);  // the index view's first key
        if (reads == 3) status = row(23);                // after the typed G
        if (reads == 2 || reads == 4) key_line = row(24);
    };
    view({KEY_F9, 'G'});
    EXPECT_NE(key_line.find("\x18\x19 PgUp, PgDn, Home"), std::string::npos) << key_line;
    // Marks AEh and AFh around the letter and two blanks make up the five characters. The literal
    // is split because A would be taken as a hex digit of the code before it.
    EXPECT_EQ(heading, "\xAE" "A\xAF  ");
    EXPECT_NE(status.find("Search For\"G\" "), std::string::npos) << status;
    reads = 0;
    // With Esc as the index's first key there are three reads and no fourth, so this time the key
    // line of read 2, the index's own, is the one that stays.
    view({KEY_F9, KEY_ESC});
    EXPECT_NE(key_line.find("\x18\x19\x1A\x1B PgUp, PgDn, Tab - Swap Columns, Enter - Select, ESC - Abort"),
              std::string::npos)
        << key_line;
    // After the index view the viewer's own key line is back.
    reads = 0;
    on_key = [&] {
        if (++reads == 3) key_line = row(24);
    };
    view({KEY_F9, KEY_ESC});
    EXPECT_NE(key_line.find("PgUp, PgDn, Home, End, Ctrl Home, Ctrl End, P(n), C(n), Ctrl P, F1-Help"),
              std::string::npos)
        << key_line;
}

TEST_F(ManualViewer, CrossReferencesOfferLetteredTopicsAndSearchTheIndex) {
    open_fixture();
    man_viewer.page = 2;
    std::vector<std::string> shown;
    on_key = [&] {
        // Any window on top that is not one of the viewer's two must be the list of topics. It is
        // copied once, at the first read that finds it, so later windows do not add to it.
        if (shown.empty() && win_top != nullptr && win_top != man_viewer.text_window &&
            win_top != man_viewer.status_window) {
            // The window's position counts from 1, as r and c do, so both 1s are taken off: r = 1
            // and c = 1 give the cell in row view_y, column view_x.
            for (int r = 1; r <= win_top->view_height; ++r) {
                std::string text;
                for (int c = 1; c <= win_top->view_width; ++c)
                    text += static_cast<char>(screen[((win_top->view_y + r - 2) * 80 + win_top->view_x + c - 2) * 2]);
                shown.push_back(trimmed(text));
            }
        }
    };
    // B stands for the second topic, Gamma Topic. Its name is then searched for in the index, and
    // the last Enter takes the page of the entry found there.
    view({KEY_F7, 'B', KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(shown, (std::vector<std::string>{" A - Beta", " B - Gamma Topic"}));
    EXPECT_EQ(man_viewer.page, 4);  // Gamma Topic,4
    // A page without cross references: the alert, and the page stays.
    man_viewer.page = 3;
    shown.clear();
    std::string alert;
    // The alert is watched from the poll hook, which poll_key calls before it reports the Enter
    // that will close the box.
    on_poll = [&] {
        if (win_top != nullptr && win_top != man_viewer.text_window && win_top != man_viewer.status_window)
            alert = row(win_top->view_y);
    };
    keys_wait = true;
    view({KEY_F7, KEY_ENTER});
    EXPECT_NE(alert.find("Sorry, No Cross References on this Page"), std::string::npos) << alert;
    EXPECT_EQ(man_viewer.page, 3);
}

TEST(ManualXref, TopicsAreTrimmedLetteredAndAtMostTwentyThree) {
    std::string list;
    // The doubled bars leave an empty topic after every real one. Those are dropped and use up no
    // letter, so topic 2 is B and topic 23 is W; topics 24 to 30 are cut off.
    for (int i = 1; i <= 30; ++i) list += " topic " + std::to_string(i) + " ||";
    const std::vector<std::string> topics = man_xref_topics(list);
    ASSERT_EQ(topics.size(), 23u);
    EXPECT_EQ(topics.front(), "A - topic 1");
    EXPECT_EQ(topics.back(), "W - topic 23");
    EXPECT_TRUE(man_xref_topics("  | |").empty());
}

TEST_F(ManualViewer, PrintsPagesAndChaptersToAFile) {
    open_fixture();
    man_viewer.page = 2;
    auto heading = [](int page) {
        // Set flush right to column 77: for a page of one digit the heading has 11 characters, so
        // 66 blanks stand before it.
        const std::string h = "Page :    " + std::to_string(page);
        return std::string(77 - h.size(), ' ') + h + "\r\n";
    };
    const std::string page2 = heading(2) + "Chapter one first page\r\nLit line\r\nCarried attribute\r\n\f";
    const std::string page3 = heading(3) + "Page three\r\n\f";
    // Ctrl-P, "C" (by pages) 2 to 3, to D:\OUT.TXT.
    std::vector<uint8_t> script = {16, 'C', KEY_ENTER, '2', KEY_ENTER, '3', KEY_ENTER};
    // The file name is typed into the prompt one character at a time, since every key goes through
    // the script.
    for (char c : std::string("D:\\OUT.TXT")) script.push_back(static_cast<uint8_t>(c));
    script.push_back(KEY_ENTER);
    view(script);
    EXPECT_EQ(read("OUT.TXT"), page2 + page3);

    // By chapters: chapter 1 is pages 2 and 3. The file exists: "N" keeps it.
    std::vector<uint8_t> chapters = {16, 'D', KEY_ENTER, '1', KEY_ENTER, '1', KEY_ENTER};
    for (char c : std::string("D:\\OUT.TXT")) chapters.push_back(static_cast<uint8_t>(c));
    chapters.push_back(KEY_ENTER);
    std::vector<uint8_t> keep = chapters;
    keep.insert(keep.end(), {'N', KEY_ENTER});
    // Cutting the file to 10 bytes makes the two answers tell apart: after N it is still 10 bytes
    // long, after Y it holds the full text again. Without the cut both would leave the same
    // contents.
    std::filesystem::resize_file(root + "/OUT.TXT", 10);
    view(keep);
    EXPECT_EQ(read("OUT.TXT").size(), 10u);
    std::vector<uint8_t> overwrite = chapters;
    overwrite.insert(overwrite.end(), {'Y', KEY_ENTER});
    view(overwrite);
    EXPECT_EQ(read("OUT.TXT"), page2 + page3);

    // Chapter 2 runs to the page before chapter 3: pages 4 and 5; page 4
    // prints its first 60 lines.
    std::vector<uint8_t> second = {16, 'D', KEY_ENTER, '2', KEY_ENTER, '2', KEY_ENTER};
    for (char c : std::string("D:\\TWO.TXT")) second.push_back(static_cast<uint8_t>(c));
    second.push_back(KEY_ENTER);
    view(second);
    const std::string two = read("TWO.TXT");
    std::string page4 = heading(4) + "Page four\r\n";
    for (int i = 2; i <= 60; ++i) page4 += "Line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(two, page4 + "\f" + heading(5) + "Page five\r\n\f");
}

TEST_F(ManualViewer, PrintsTheOverviewAndTheIndex) {
    open_fixture();
    // Runs the print dialog for the choices that ask for no range: the name follows the choice
    // directly, where pages and chapters need a first and a last number before it.
    auto print = [&](uint8_t choice, const char* name) {
        std::vector<uint8_t> script = {16, choice, KEY_ENTER};
        for (char c : std::string("D:\\") + name) script.push_back(static_cast<uint8_t>(c));
        script.push_back(KEY_ENTER);
        view(script);
        return read(name);
    };
    const std::string overview = print('A', "OV.TXT");
    EXPECT_EQ(overview.substr(0, 15), "Getting Started");
    EXPECT_NE(overview.find("\r\n\r\nWorking"), std::string::npos);  // the blank line before a chapter
    EXPECT_EQ(overview.back(), '\f');
    // FFh begins an attribute or repeat code, so none may reach the printed text.
    EXPECT_EQ(overview.find('\xFF'), std::string::npos);
    const std::string index = print('B', "IX.TXT");
    // The heading marks have no printable form: they print as blanks.
    EXPECT_EQ(index, " A\r\nAlpha,2,4\r\n B\r\nBeta,3,5\r\n D\r\nDelta,6\r\n G\r\nGamma Topic,4\r\n\f");
}

TEST_F(ManualViewer, PrintRefusesTheSuitesOwnFiles) {
    open_fixture();
    // Three known bytes under the name of a data file. If the print had opened the file for
    // output, they would be gone.
    write("KINREC1.DAT", {1, 2, 3});
    std::vector<uint8_t> script = {16, 'A', KEY_ENTER};
    for (char c : std::string("D:\\KINREC1.DAT")) script.push_back(static_cast<uint8_t>(c));
    script.push_back(KEY_ENTER);
    // The script ends with the name. Whatever the dialog still has open after the refusal is
    // closed by the Esc keys that follow.
    view(script);
    EXPECT_EQ(read("KINREC1.DAT"), std::string("\x01\x02\x03", 3));
    // A device opens as a device: nothing is made in the directory.
    std::vector<uint8_t> to_nul = {16, 'A', KEY_ENTER, 'N', 'U', 'L', KEY_ENTER};
    view(to_nul);
    EXPECT_FALSE(exists("NUL"));
    EXPECT_FALSE(exists("NUL.TXT"));
}

TEST(ManualPrint, OutputNamesAreChecked) {
    // The two answers are independent: KINREC1.DAT is a usable name and yet refused, while CON is
    // no usable output but also no file to protect. Extensions count as a whole and in either
    // case, so kinrec.k1 is refused but REPORT.DATA and a file called plain DAT are not.
    const struct {
        const char* name;
        int device_ok;
        bool refused;
    } cases[] = {
        {"PRN", 1, false},        {"LPT2", 1, false},        {"OUT.TXT", 1, false},
        {"CON", 0, false},        {"con:", 0, false},        {"C:\\X\\CON", 0, false},
        {"MY FILE", 0, false},    {"   ", 0, false},         {"KINREC1.DAT", 1, true},
        {"D:\\ACCT\\kinrec.k1", 1, true}, {"KINREC.PWD", 1, true}, {"KINREC.MAN", 1, true},
        {"KINREC.QKW", 1, true},  {"ZN.MEN", 1, true},       {"KINREC.CFG", 1, true},
        {"REPORT.DATA", 1, false}, {"DAT", 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(man_check_device(c.name), c.device_ok) << c.name;
        EXPECT_EQ(man_output_refused(c.name), c.refused) << c.name;
    }
}

TEST(ManualPrint, PrintedLinesLoseTheirCodes) {
    // The attribute codes vanish and the repeat code is written out: count 03h and "-" give three
    // dashes in front of "end".
    EXPECT_EQ(man_print_text("\xFF\x02\x1E" "Bold\xFF\x02\x1F and \xFF\x01\x03-end"), "Bold and ---end");
    // A tab prints as one blank, and the line-drawing characters C4h and B3h become "-" and "|".
    EXPECT_EQ(man_print_text("tab\x09" "box\xC4\xB3"), "tab box-|");
    // The code breaks off before its count and character. It is dropped, and nothing past the end
    // of the string may be read for it.
    EXPECT_EQ(man_print_text("cut \xFF\x01"), "cut ");
}

// Mutated manuals are either refused at load or read without a fault: the
// sanitizer build runs this loop.
TEST(ManualReader, SurvivesMutatedFiles) {
    const std::vector<uint8_t> good = compile(fixture_source());
    // A fixed seed makes every run try the same sequence of damaged images, so a failure can be
    // repeated.
    std::mt19937 random(12345);
    int taken = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> image = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) {
            // The size is asked again for each change because a cut may have shortened the image.
            // The cut leaves at least one byte, so the remainder is never taken by zero.
            const size_t at = random() % image.size();
            switch (random() % 4) {
            case 0: image[at] = static_cast<uint8_t>(random()); break;
            case 1: image[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
            case 2: image.resize(std::max<size_t>(at, 1)); break;
            // Aims at the first 16 bytes, where a single wrong byte moves whole tables. The index
            // stays in range for a shorter image too, as at % 16 is never greater than at.
            default: image[at % 16] = static_cast<uint8_t>(random()); break;  // the header
            }
        }
        man_file m;
        if (!man_parse(image, &m)) continue;
        ++taken;
        // Two window heights, so that the tables are split into screens in different places.
        for (int rows : {20, 45}) {
            const man_screen_table overview = man_overview_table(m, rows, 78);
            const man_screen_table index = man_index_table(m, rows, 78);
            // Screens count from 1 in both tables. Results are thrown away here and below: the
            // calls only have to return without touching memory outside the image.
            for (int p = 1; p <= overview.count; ++p) man_overview_layout(m, overview.start[p], rows, 78);
            for (int p = 1; p <= index.count; ++p) {
                const man_index_screen s = man_index_layout(m, index.start[p], rows, 78, index.heading_before[p]);
                man_index_find(s, "B");
                for (const man_index_entry& e : s.entries) man_index_step(s, e.column, e.row, 1);
            }
        }
        for (int p = 1; p <= m.pages; ++p) {
            const std::vector<man_string> strings = man_page_strings(m, p);
            for (const man_string& s : strings) man_print_text(man_string_text(m, s));
            man_chapter_of(m, p);
        }
    }
    // If every image were refused, the loop would have tested nothing and still passed.
    EXPECT_GT(taken, 0);
}

// The viewer itself over mutated manuals that pass the load checks: pages,
// chapters, the overview and the index are walked without a fault.
TEST_F(ManualViewer, WalksMutatedManualsThatPassTheChecks) {
    const std::vector<uint8_t> good = compile(fixture_source());
    std::mt19937 random(777);
    int walked = 0;
    for (int round = 0; round < 1500 && walked < 150; ++round) {
        std::vector<uint8_t> image = good;
        // Only overwrites bytes and leaves the length alone, unlike the test above.
        for (int k = 0; k < 3; ++k) image[random() % image.size()] = static_cast<uint8_t>(random());
        man_file m;
        // Checked beforehand so that each round counted is one in which the viewer has a manual to
        // walk. The loop ends after 150 of these, or after 1500 attempts.
        if (!man_parse(image, &m)) continue;
        ++walked;
        write("FUZZ.MAN", image);
        man_open("D:\\FUZZ.MAN");
        // The page is kept between views, and the number reached in the last manual may not suit
        // this one.
        man_viewer.page = 1;
        // Goes through paging, scrolling, the overview and the index in one view. Damage can
        // change what a key leads to, so the test does not check pages, only that the closing Esc
        // keys get out of every view and leave no window open.
        view({KEY_PGDN, KEY_END, KEY_DOWN, KEY_CTRL_END, KEY_UP, KEY_F8, KEY_DOWN, KEY_PGDN, KEY_ENTER, KEY_F9,
              KEY_PGDN, KEY_DOWN, KEY_RIGHT, KEY_TAB, KEY_ENTER, KEY_F9, 'Z', KEY_ENTER, KEY_CTRL_HOME, KEY_PGDN});
        EXPECT_EQ(win_top, nullptr);
        man_exit();
    }
    EXPECT_GT(walked, 0);
}
