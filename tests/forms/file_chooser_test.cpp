/*
 * Checks the chooser's listing without opening its window: how names are sorted and laid out in
 * rows of four, how the cursor moves and scrolls, and how a directory is read. The first tests
 * build a listing by hand through make_chooser, in the order add, sort, place directories, reset
 * position. The directory tests let fch_read_listing fill it from a scratch drive. Both compare
 * the texts that shown() takes from the entries, where "" stands for a blank cell.
 */
#include "forms/file_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "tests/platform/dos_test_dir.h"

namespace {

// The order matters: the directories are placed behind files already sorted, and the position is
// reset on the finished listing. The names in found may come in any order.
fch_chooser make_chooser(const std::vector<std::string>& found, size_t capacity = FCH_CAPACITY) {
    fch_chooser c{};
    c.capacity = capacity;
    for (const std::string& name : found) fch_add_entry(&c, name.c_str());
    fch_sort_entries(&c);
    fch_place_directories(&c);
    fch_reset_position(&c);
    return c;
}

// The texts of the listing with trailing blanks removed; "" for a blank cell.
std::vector<std::string> shown(const fch_chooser& c) {
    std::vector<std::string> out;
    for (const fch_entry& e : c.entries) {
        std::string s = e.text;
        // Each cell, blank ones too, is padded to the full width of 14.
        EXPECT_EQ(s.size(), static_cast<size_t>(FCH_ENTRY_WIDTH));
        while (!s.empty() && s.back() == ' ') s.pop_back();
        out.push_back(s);
    }
    return out;
}

// One \xFE in front marks a directory, two mark the parent. Compared as unsigned bytes they follow
// plain ASCII names, which gives the order files, directories, parent.
const std::string D = "\xFE";
const std::string PARENT = "\xFE\xFE..\\";

// Between files and directories the last file row is filled up and one whole blank row follows.
// Five files take 3 + 4 blanks, so the directories start at entry 12; four files need no filling
// and they start at 8. With only files or only directories there are no blanks. A directory name
// may have 13 characters, as its backslash takes the fourteenth.
TEST(FileChooserListing, LayoutOfFilesAndDirectories) {
    struct listing_case {
        const char* what;
        std::vector<std::string> found;
        std::vector<std::string> expected;
    } cases[] = {
        {"five files, two directories and the parent",
         {"E.DAT", "B.DAT", D + "SUB", "A.DAT", "D.DAT", PARENT, D + "ARCHIVE", "C.DAT"},
         {"A.DAT", "B.DAT", "C.DAT", "D.DAT", "E.DAT", "", "", "", "", "", "", "", "ARCHIVE\\",
          "SUB\\", "[PARENT DIR]"}},
        {"four files start the directories after one blank row",
         {"A", "B", "C", "D", D + "X"},
         {"A", "B", "C", "D", "", "", "", "", "X\\"}},
        {"a root: directories without the parent",
         {"ONE.TXT", D + "DOS"},
         {"ONE.TXT", "", "", "", "", "", "", "", "DOS\\"}},
        {"only directories: no blank cells", {D + "B", PARENT, D + "A"}, {"A\\", "B\\", "[PARENT DIR]"}},
        {"only files", {"Z.EXE", "A.EXE"}, {"A.EXE", "Z.EXE"}},
        {"empty", {}, {}},
        {"names longer than an entry are left out",
         {"A-VERY-LONG-NAME.TXT", "FOURTEEN.CHAR", "FIFTEEN-CHARS.X", D + "THIRTEENCHARS", D + "FOURTEENCHARSX"},
         {"FOURTEEN.CHAR", "", "", "", "", "", "", "", "THIRTEENCHARS\\"}},
    };
    for (const listing_case& c : cases) {
        EXPECT_EQ(shown(make_chooser(c.found)), c.expected) << c.what;
    }
}

// A name is taken while count + 8 is below the capacity: 11 + 8 is below 20, 12 + 8 is not. The
// eight kept back cover the most the layout adds by itself, 3 + 4 blanks and the parent.
TEST(FileChooserListing, StopsEightEntriesShortOfTheCapacity) {
    fch_chooser c{};
    c.capacity = 20;
    int taken = 0;
    for (int i = 0; i < 30; ++i) {
        std::string name = "F" + std::to_string(100 + i);
        // fch_add_entry returns false for a name it has no room for, so the loop can go on past
        // the limit.
        if (fch_add_entry(&c, name.c_str())) ++taken;
    }
    EXPECT_EQ(taken, 12);
}

// The compact name is the entry without its padding, inner blanks or the backslash of a directory.
// Files come first, so back() is SUB and front() the file.
TEST(FileChooserListing, CompactName) {
    fch_chooser c = make_chooser({D + "SUB", "A B.X"});
    char name[FCH_ENTRY_WIDTH + 2];
    fch_compact_name(name, c.entries.back());
    EXPECT_STREQ(name, "SUB");
    fch_compact_name(name, c.entries.front());
    EXPECT_STREQ(name, "AB.X");
}

std::vector<std::string> many_files(int n) {
    std::vector<std::string> names;
    // Counting from 1000 keeps the digits equal in number, so text order is number order and entry
    // i is file i.
    for (int i = 0; i < n; ++i) names.push_back("F" + std::to_string(1000 + i));
    return names;
}

// current and first count entries from 0, column and row count from 1. They belong together: row
// is (current - first) / 4 + 1, column is current % 4 + 1. With current 52 and first 4 that is row
// 13, column 1.
struct position {
    int current, first, column, row;
    bool operator==(const position&) const = default;
};
position where(const fch_chooser& c) { return {c.current, c.first, c.column, c.row}; }
// Lets a failed EXPECT_EQ print the four numbers.
std::ostream& operator<<(std::ostream& o, const position& p) {
    return o << "{" << p.current << "," << p.first << "," << p.column << "," << p.row << "}";
}

TEST(FileChooserMoving, StepsScrollAndSkipBlanks) {
    // Steps are 1 for left and right and 4 for up and down. A step past the end is cut to the last
    // entry: 8 + 4 becomes 9 with ten files. The window holds 13 rows, so the thirteenth step down
    // reaches entry 52 and first moves by one row to 4. A step onto a blank goes on in its own
    // direction and stride: from 4, down passes 8 and lands on 12, and right passes 5 to 11 to the
    // same place.
    struct move_case {
        const char* what;
        std::vector<std::string> found;
        std::vector<int> steps;
        position expected;
    } cases[] = {
        {"right wraps to the next row", many_files(10), {1, 1, 1, 1}, {4, 0, 1, 2}},
        {"left wraps to the row above", many_files(10), {4, -1}, {3, 0, 4, 1}},
        {"left at the first entry stays", many_files(10), {-1, -4}, {0, 0, 1, 1}},
        {"down past the last entry is cut to it", many_files(10), {4, 4, 4}, {9, 0, 2, 3}},
        {"down from row 13 scrolls one row", many_files(60), std::vector<int>(13, 4), {52, 4, 1, 13}},
        {"up from row 1 scrolls back", many_files(60), {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, -4, -4, -4, -4, -4,
                                                        -4, -4, -4, -4, -4, -4, -4, -4},
         {0, 0, 1, 1}},
        // Files A..E, 7 blanks, then SUB\ and [PARENT DIR]: down skips the blanks.
        {"down over the separator", {"A", "B", "C", "D", "E", D + "SUB", PARENT}, {4, 4}, {12, 0, 1, 4}},
        {"up over the separator", {"A", "B", "C", "D", "E", D + "SUB", PARENT}, {4, 4, -4}, {4, 0, 1, 2}},
        {"right from the last file into the directories", {"A", "B", "C", "D", "E", D + "SUB", PARENT},
         {4, 1}, {12, 0, 1, 4}},
        {"an empty listing does not move", {}, {1, 4, -1, -4}, {0, 0, 1, 1}},
    };
    for (const move_case& c : cases) {
        fch_chooser ch = make_chooser(c.found);
        for (int s : c.steps) fch_move_cursor(&ch, s);
        EXPECT_EQ(where(ch), c.expected) << c.what;
    }
}

// Ten files fit, so first stays 0. Of sixty, the last 52 fill the window exactly: entries 8 to 59,
// with the cursor in its bottom right cell.
TEST(FileChooserMoving, EndGoesToTheLastEntry) {
    fch_chooser small = make_chooser(many_files(10));
    fch_move_last(&small);
    EXPECT_EQ(where(small), (position{9, 0, 2, 3}));
    fch_chooser big = make_chooser(many_files(60));
    fch_move_last(&big);
    EXPECT_EQ(where(big), (position{59, 8, 4, 13}));
    fch_chooser none = make_chooser({});
    fch_move_last(&none);
    EXPECT_EQ(where(none), (position{0, 0, 1, 1}));
}

TEST(FileChooserMoving, PrefixSearch) {
    const std::vector<std::string> names = {"ALPHA", "READ.ME", "RECORD", "REPORT", "ZETA", "RAW"};
    // start counts steps to the right in the sorted listing ALPHA, RAW, READ.ME, RECORD, REPORT,
    // ZETA, so 5 begins on ZETA. The search looks at the whole listing, not only below the cursor.
    // With no match it takes the first entry that sorts after the prefix, RED giving REPORT, and
    // when none does, as for ZZ, the last.
    struct prefix_case {
        const char* prefix;
        int start;
        const char* lands_on;
    } cases[] = {
        {"RE", 0, "READ.ME"},
        {"REP", 0, "REPORT"},
        {"RED", 0, "REPORT"},  // none begins with it: the first one after it
        {"R", 5, "RAW"},       // from below, back to the first that begins with it
        {"RE", 5, "READ.ME"},
        {"Q", 0, "RAW"},
        {"ZZ", 0, "ZETA"},
    };
    for (const prefix_case& c : cases) {
        fch_chooser ch = make_chooser(names);
        for (int i = 0; i < c.start; ++i) fch_move_cursor(&ch, 1);
        // The search reads the prefix from the chooser, so it is set there before the call.
        std::snprintf(ch.prefix, sizeof ch.prefix, "%s", c.prefix);
        fch_prefix_search(&ch);
        std::string at = ch.entries[static_cast<size_t>(ch.current)].text;
        while (at.back() == ' ') at.pop_back();
        EXPECT_EQ(at, c.lands_on) << c.prefix << " from " << c.start;
    }
    // With no entries there is nothing to land on, and current must stay 0.
    fch_chooser none = make_chooser({});
    std::snprintf(none.prefix, sizeof none.prefix, "A");
    fch_prefix_search(&none);
    EXPECT_EQ(none.current, 0);
}

}  // namespace

namespace {

class FileChooserDirectory : public DosScratch {
protected:
    // fch_read_listing adds, sorts and places the entries itself, so make_chooser is not used. It
    // needs capacity and directory set first; the directories given here end in a backslash.
    std::vector<std::string> list(const char* directory, const char* patterns, uint8_t search = 177,
                                  uint8_t excluded = 14) {
        fch_chooser c{};
        c.capacity = FCH_CAPACITY;
        std::snprintf(c.directory, sizeof c.directory, "%s", directory);
        fch_read_listing(&c, patterns, search, excluded);
        return shown(c);
    }
};

TEST_F(FileChooserDirectory, ListsFilesThenDirectories) {
    for (const char* f : {"DATA/B.DAT", "DATA/A.DAT", "DATA/C.TXT", "DATA/D.DAT", "DATA/E.DAT",
                          "DATA/F.DAT", "DATA/SUB1/X.DAT", "DATA/SUB2/Y.DAT",
                          "DATA/a-name-far-too-long.dat", "DATA/.hidden.dat", "DATA/README"}) {
        touch(f);
    }
    std::filesystem::create_directories(root + "/EMPTY");
    // Names found by several patterns are sorted together: A.DAT comes before C.TXT although *.TXT
    // is first in the list. a-name-far-too-long.dat fits A*.* but is wider than an entry and is
    // left out. R*.* also finds README, as in DOS, where the dot needs no extension.
    struct dir_case {
        const char* what;
        const char* directory;
        const char* patterns;
        uint8_t excluded;
        std::vector<std::string> expected;
    } cases[] = {
        {"files, directories and the parent", "D:\\DATA\\", "*.DAT", 14,
         {"A.DAT", "B.DAT", "D.DAT", "E.DAT", "F.DAT", "", "", "", "", "", "", "", "SUB1\\", "SUB2\\",
          "[PARENT DIR]"}},
        {"several patterns in turn", "D:\\DATA\\", "*.TXT,A*.*", 16, {"A.DAT", "C.TXT"}},
        {"directories excluded", "D:\\DATA\\", "*.DAT", 16 | 14, {"A.DAT", "B.DAT", "D.DAT", "E.DAT", "F.DAT"}},
        {"the root has no parent", "D:\\", "*.*", 14, {"DATA\\", "EMPTY\\"}},
        {"an empty directory offers the parent only", "D:\\EMPTY\\", "*.*", 14, {"[PARENT DIR]"}},
        {"an empty listing", "D:\\EMPTY\\", "*.*", 16, {}},
        {"a name without an extension", "D:\\DATA\\", "R*.*", 16, {"README"}},
    };
    for (const dir_case& c : cases) EXPECT_EQ(list(c.directory, c.patterns, 177, c.excluded), c.expected) << c.what;
}

TEST_F(FileChooserDirectory, ListingStopsShortOfTheCapacity) {
    // Thirty files are more than the twelve that fit. Those twelve fill three rows, so the blanks
    // are just the one separating row.
    for (int i = 0; i < 30; ++i) touch("MANY/F" + std::to_string(100 + i) + ".DAT");
    fch_chooser c{};
    c.capacity = 20;
    std::snprintf(c.directory, sizeof c.directory, "D:\\MANY\\");
    fch_read_listing(&c, "*.DAT", 177, 14);
    // 12 files (taken while count + 8 is below 20), no room for the
    // directories, then 4 blank cells and the parent from the reserve.
    EXPECT_EQ(c.entries.size(), 12u + 4u + 1u);
    // Compared with its padding: 12 characters and two blanks.
    EXPECT_STREQ(c.entries.back().text, "[PARENT DIR]  ");
}

}  // namespace
