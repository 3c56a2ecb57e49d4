/*
 * Checks how a terminal's abilities are learned from compiled terminfo entries and how the modes
 * switched on are undone. A builder makes entries in memory, which are parsed directly or written
 * into scratch directories and looked up by name. Another test checks the search order of
 * directories taken from the environment. The last one compares the exact sequences for leaving
 * the terminal and for switching its modes on again, where order is part of the result.
 */
#include "platform/terminal_description.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/terminal_modes.h"
#include "tests/platform/dos_test_dir.h"

namespace {

// Places in terminfo's fixed list of string capabilities, which an entry stores by position and
// not by name.
constexpr int k_smcup = 28;
constexpr int k_kmous = 355;

// A compiled description: the strings given by index, in the legacy format
// or the one with 32-bit numbers.
std::string entry(const std::map<int, std::string>& strings, bool wide = false, int string_count = 400) {
    std::string names = "test|a test terminal";
    names.push_back('\0');
    const int bools = 3;   // odd with the names: a pad byte follows
    const int numbers = 2;
    std::string table;
    std::string offsets;
    for (int i = 0; i < string_count; ++i) {
        // -1 is written as FF FF, the format's mark for an absent string; otherwise the offset
        // counts from the start of the string table.
        int offset = -1;
        if (auto it = strings.find(i); it != strings.end()) {
            offset = static_cast<int>(table.size());
            table += it->second;
            table.push_back('\0');
        }
        offsets.push_back(static_cast<char>(offset & 0xFF));
        offsets.push_back(static_cast<char>((offset >> 8) & 0xFF));
    }
    std::string b;
    auto le16 = [&b](int v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    // In octal, the magic numbers: 0432 is stored as 1A 01 for 16-bit numbers, 01036 as 1E 02 for
    // 32-bit ones. Five counts follow, in the order of the sections they describe.
    le16(wide ? 01036 : 0432);
    le16(static_cast<int>(names.size()));
    le16(bools);
    le16(numbers);
    le16(string_count);
    le16(static_cast<int>(table.size()));
    b += names;
    b += std::string(bools, '\1');
    if (b.size() % 2 != 0) b.push_back('\0');
    // The values do not matter here, but their width does: with 4 bytes each instead of 2, the
    // string offsets start 4 bytes later.
    b += std::string(static_cast<size_t>(numbers) * (wide ? 4 : 2), '\x50');
    b += offsets;
    b += table;
    return b;
}

struct description_case {
    const char* what;
    std::string bytes;
    // The expected result: found is both the return value and the field, the other two follow from
    // the strings present.
    bool found, mouse, alternate;
};

TEST(TerminalDescription, ReadsTheMouseKeyAndTheAlternateScreen) {
    const std::string xterm = entry({{k_smcup, "\x1b[?1049h"}, {k_kmous, "\x1b[<"}});
    // With 300 strings, index 28 is still inside the table and 355 is past its end, which means no
    // mouse key, not a broken entry. The cut entry loses 10 of its 13 string bytes while its
    // header still promises 13. FF FF in place of the first count reads as -1.
    const description_case k_cases[] = {
        {"xterm-like", xterm, true, true, true},
        {"32-bit numbers", entry({{k_smcup, "\x1b[?1049h"}, {k_kmous, "\x1b[M"}}, true), true, true, true},
        {"linux-like: a mouse key, no alternate screen", entry({{k_kmous, "\x1b[M"}}), true, true, false},
        {"vt100-like: neither", entry({{1, "\x1b[H"}}), true, false, false},
        {"string section too short for the mouse key", entry({{k_smcup, "x"}}, false, 300), true, false, true},
        {"empty", "", false, false, false},
        {"bad magic", "\x1a\x02" + xterm.substr(2), false, false, false},
        {"cut inside the strings", xterm.substr(0, xterm.size() - 10), false, false, false},
        {"negative counts", "\x1a\x01\xff\xff" + xterm.substr(4), false, false, false},
    };
    for (const description_case& c : k_cases) {
        terminal_description d;
        EXPECT_EQ(terminal_description_parse(c.bytes, &d), c.found) << c.what;
        EXPECT_EQ(d.found, c.found) << c.what;
        EXPECT_EQ(d.mouse, c.mouse) << c.what;
        EXPECT_EQ(d.alternate_screen, c.alternate) << c.what;
    }
}

TEST(TerminalDescription, FoundByNameInTheFirstDirectoryThatHasIt) {
    scratch_dir one("qk-terminfo");
    scratch_dir two("qk-terminfo");
    ASSERT_FALSE(one.path.empty());
    ASSERT_FALSE(two.path.empty());
    std::filesystem::create_directories(one.path + "/x");
    std::filesystem::create_directories(two.path + "/x");
    std::filesystem::create_directories(two.path + "/6c"); // hex form of "l"
    std::ofstream(one.path + "/x/xmouse", std::ios::binary) << entry({{k_kmous, "\x1b[<"}});
    // Differs from the first directory's entry on purpose: it has the alternate screen and no
    // mouse key, so the result shows which file was read.
    std::ofstream(two.path + "/x/xmouse", std::ios::binary) << entry({{k_smcup, "x"}});
    std::ofstream(two.path + "/x/xbroken", std::ios::binary) << "garbage";
    std::ofstream(two.path + "/6c/lin", std::ios::binary) << entry({{k_kmous, "\x1b[M"}});
    // The first directory does not exist and must be passed over without ending the search.
    const std::vector<std::string> dirs = {one.path + "/missing", one.path, two.path};

    terminal_description d = terminal_description_find("xmouse", dirs);
    EXPECT_TRUE(d.found);
    EXPECT_TRUE(d.mouse) << "the first directory's entry wins";
    EXPECT_FALSE(d.alternate_screen);
    d = terminal_description_find("lin", dirs);
    EXPECT_TRUE(d.found && d.mouse) << "found under the letter in hex";
    EXPECT_FALSE(terminal_description_find("xbroken", dirs).found);
    EXPECT_FALSE(terminal_description_find("nothing", dirs).found);
    EXPECT_FALSE(terminal_description_find("", dirs).found);
    EXPECT_FALSE(terminal_description_find("../x/xmouse", {one.path + "/x"}).found) << "no path in a name";
    EXPECT_FALSE(terminal_description_find("x/xmouse", {one.path}).found);
}

TEST(TerminalDescription, DirectoriesInTheUsualOrder) {
    const char* saved[3] = {std::getenv("TERMINFO"), std::getenv("TERMINFO_DIRS"), std::getenv("HOME")};
    // The text is copied before the variables change, since setenv may make the pointers from
    // getenv invalid. After that the pointers serve just to tell an unset variable from an empty
    // one.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
    setenv("TERMINFO", "/t/own", 1);
    setenv("TERMINFO_DIRS", "/t/a::/t/b", 1);
    setenv("HOME", "/t/home", 1);
    const std::vector<std::string> dirs = terminal_description_directories();
    const char* names[3] = {"TERMINFO", "TERMINFO_DIRS", "HOME"};
    // Put back before the first assertion, so that a failing test does not leave its environment
    // to the tests after it.
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], keep[i].c_str(), 1); else unsetenv(names[i]);
    }
    ASSERT_GE(dirs.size(), 8u);
    EXPECT_EQ(dirs[0], "/t/own");
    EXPECT_EQ(dirs[1], "/t/home/.terminfo");
    EXPECT_EQ(dirs[2], "/t/a");
    EXPECT_EQ(dirs[3], "/etc/terminfo") << "an empty entry stands for the system's directories";
    // Entries 3 to 6 come from the empty one between the two colons, so /t/b moves to place 7.
    EXPECT_EQ(dirs[7], "/t/b");
    EXPECT_EQ(dirs.back(), "/usr/lib/terminfo");
}

TEST(TerminalModes, UndoPutsBackWhatWasSwitchedOnInOrder) {
    terminal_modes m;
    // Colours, cursor visibility and cursor shape are reset even when no mode was recorded.
    EXPECT_EQ(terminal_modes_undo(m), "\x1b[0m\x1b[?25h\x1b[0 q");
    m.alternate_screen = true;
    m.keyboard_protocol = true;
    m.mouse = true;
    EXPECT_EQ(terminal_modes_undo(m),
              "\x1b[<u\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1006l\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1049l")
        << "the keyboard flags are popped on the alternate screen, whose stack they were pushed on";
    m = terminal_modes{};
    m.modify_other_keys = true;
    m.clear_at_exit = true;
    // Without an alternate screen to leave, the clearing comes last, after the colours are reset,
    // so the screen is erased in the default ones.
    EXPECT_EQ(terminal_modes_undo(m), "\x1b[>4m\x1b[0m\x1b[?25h\x1b[0 q\x1b[H\x1b[2J");
    EXPECT_EQ(terminal_modes_rearm(m), TERM_MODIFY_OTHER_KEYS_ON);
    m.keyboard_protocol = true;
    m.modify_other_keys = false;
    m.mouse = true;
    // clear_at_exit is still set from above and adds nothing: it concerns leaving, not switching
    // on again.
    EXPECT_EQ(terminal_modes_rearm(m), std::string(TERM_KEYBOARD_PROTOCOL_SET) + TERM_MOUSE_ON)
        << "set, not pushed again: one pop at exit undoes it";
}

} // namespace
