/*
 * Checks how a manual's overview and index are set out in rows for a screen of given height and
 * width. Each layout starts at an offset held in a parsed manual. The table functions split the
 * text into screen pages, and one of these is then laid out from its start offset, for the index
 * together with the heading last shown.
 */
#include "menus/manual_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pages are empty because only their number matters here: the parser refuses overview and
// index entries that point past the last page.
man_file manual_with(const std::vector<man_overview_record>& overview, const std::vector<std::string>& index,
                     int pages = 20) {
    man_document d;
    d.title = "T";
    d.pages.resize(static_cast<size_t>(pages));
    d.chapter_first_pages = {1};
    d.overview = overview;
    d.index = index;
    std::vector<uint8_t> image;
    EXPECT_TRUE(man_build(d, &image));
    man_file m;
    std::string why;
    EXPECT_TRUE(man_parse(image, &m, &why)) << why;
    return m;
}

// Braces make a four-character string out of the list. n must fit a char, as 69 does for the run
// compared below.
std::string dots(int n) { return std::string{'\xFF', '\x01', static_cast<char>(n), '.'}; }

}  // namespace

TEST(ManualLayout, OverviewPutsABlankLineBeforeEachNewChapter) {
    const man_file m = manual_with({{"1", "One", "1"}, {"1.1", "One.one", "2"}, {"1.2", "One.two", "3"},
                                    {"2", "Two", "4"}, {"2.1", "Two.one", "5"}},
                                   {});
    const man_overview_screen s = man_overview_layout(m, m.overview_offset, 20, 78);
    ASSERT_EQ(s.lines.size(), 20u);
    // Title 3, dot run 69 and page field 6 add up to the width of 78.
    EXPECT_EQ(s.lines[0], "One" + dots(78 - 3 - 6) + "    1 ");
    EXPECT_EQ(s.lines[1].substr(0, 7), "One.one");
    EXPECT_EQ(s.lines[3], "");  // before section 2
    EXPECT_EQ(s.lines[4].substr(0, 3), "Two");
    // These run in step with the lines, and 0 marks a row that leads nowhere: the blank row 3 and
    // the row after the last record.
    const std::vector<int> pages = {1, 2, 3, 0, 4, 5, 0};
    for (size_t r = 0; r < pages.size(); ++r) EXPECT_EQ(s.pages[r], pages[r]) << r;
    EXPECT_EQ(s.next_offset, m.index_offset);
}

TEST(ManualLayout, OverviewScreenPagesLeaveTheLastRowFree) {
    std::vector<man_overview_record> records;
    for (int i = 1; i <= 10; ++i) records.push_back({"1." + std::to_string(i), "S" + std::to_string(i), "1"});
    const man_file m = manual_with(records, {});
    const man_screen_table t = man_overview_table(m, 4, 78);
    // Three records a screen page (row 4 of 4 stays free): 3, 3, 3, 1.
    EXPECT_EQ(t.count, 4);
    // Starts are numbered from 1, so start[4] begins the screen page that holds only S10, and the
    // 0 in start[5] shows that there is no fifth.
    const man_overview_screen last = man_overview_layout(m, t.start[4], 4, 78);
    EXPECT_EQ(last.lines[0].substr(0, 3), "S10");
    EXPECT_EQ(t.start[5], 0u);
}

TEST(ManualLayout, LongIndexEntryBreaksBeforeTheNearestComma) {
    // 60 characters; commas at positions 34, 36 and 39 (from 1): scanning
    // back from 38 to 33 the one at 36 comes first.
    const std::string entry = std::string(33, 'A') + ",1,12,13,14,15,16,17,18,19";
    ASSERT_EQ(entry.size(), 59u);
    const std::string sixty = entry + "0";
    // The first part ends before the comma at 36 and so has 35 characters; that comma opens the
    // next part after an indent of two blanks.
    const std::vector<std::string> parts = man_index_break(sixty, 39);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], std::string(33, 'A') + ",1");
    EXPECT_EQ(parts[1], "  ,12,13,14,15,16,17,18,190");
    // Without a comma in reach the first part is width - 8 characters.
    const std::vector<std::string> plain = man_index_break(std::string(45, 'B') + ",2", 39);
    EXPECT_EQ(plain[0], std::string(31, 'B'));
    EXPECT_EQ(plain[1], "  " + std::string(14, 'B') + ",2");
}

TEST(ManualLayout, IndexHeadingsColumnsAndReferences) {
    const man_file m = manual_with({}, {"ALPHA,1,2", "APPLE,3", "BETA,4", "BOX,5", "CAT,6,7,8"});
    // Two columns of 39 share the width of 78. The final 0 says that no heading came before, so A
    // gets one at the top.
    const man_index_screen s = man_index_layout(m, m.index_offset, 6, 78, 0);
    // Left column: heading A, ALPHA, APPLE (row 4 is the last that may start
    // an entry), heading B, BETA; right column: BOX, heading C, CAT.
    EXPECT_EQ(s.rows[0][0].text, std::string("\xAE" "A\xAF") + std::string(36, ' '));
    EXPECT_EQ(s.rows[0][0].kind, MAN_ROW_HEADING);
    EXPECT_EQ(s.rows[0][1].text.substr(0, 9), "ALPHA,1,2");
    EXPECT_EQ(s.rows[0][3].kind, MAN_ROW_HEADING);
    EXPECT_EQ(s.rows[0][4].text.substr(0, 6), "BETA,4");
    EXPECT_EQ(s.rows[1][0].text.substr(0, 5), "BOX,5");
    EXPECT_EQ(s.rows[1][1].kind, MAN_ROW_HEADING);
    EXPECT_EQ(s.rows[1][2].text.substr(0, 9), "CAT,6,7,8");
    ASSERT_EQ(s.entries.size(), 5u);
    EXPECT_EQ(s.entries[0].refs.size(), 2u);
    // Positions count from 0 within the text: in ALPHA,1,2 the second page number stands at 8.
    EXPECT_EQ(s.entries[0].refs[1].position, 8);
    EXPECT_EQ(s.entries[0].refs[1].page, 2);
    EXPECT_EQ(s.entries[4].refs[2].page, 8);
    EXPECT_EQ(s.last_heading, 'C');
    EXPECT_EQ(s.next_offset, m.image.size());
}

TEST(ManualLayout, IndexStepsAndFinds) {
    const man_file m = manual_with({}, {"ALPHA,1", "APPLE,3", "BETA,4", "BOX,5", "CAT,6"});
    // Entries count from 0 in file order, here ALPHA to CAT; a step or a search that finds none
    // gives -1.
    const man_index_screen s = man_index_layout(m, m.index_offset, 6, 78, 0);
    // Down from the last of the left column passes to the top of the right.
    EXPECT_EQ(man_index_step(s, 0, s.entries[2].row, +1), 3);
    EXPECT_EQ(man_index_step(s, 1, s.entries[3].row, -1), 2);
    EXPECT_EQ(man_index_step(s, 0, s.entries[0].row, -1), -1);
    EXPECT_EQ(man_index_step(s, 1, s.entries[4].row, +1), -1);
    EXPECT_EQ(man_index_find(s, "AP"), 1);
    EXPECT_EQ(man_index_find(s, "B"), 2);
    EXPECT_EQ(man_index_find(s, "BO"), 3);
    EXPECT_EQ(man_index_find(s, "C"), 4);
    EXPECT_EQ(man_index_find(s, "D"), -1);
}

TEST(ManualLayout, IndexTableCarriesTheHeadingAcrossScreenPages) {
    std::vector<std::string> index;
    // Twelve entries cannot fit two columns of five rows, so a second screen page is needed, and
    // it begins under the same letter.
    for (int i = 0; i < 12; ++i) index.push_back("A" + std::to_string(10 + i) + ",1");
    const man_file m = manual_with({}, index);
    const man_screen_table t = man_index_table(m, 5, 78);
    ASSERT_GE(t.count, 2);
    EXPECT_EQ(t.heading_before[2], 'A');
    const man_index_screen second = man_index_layout(m, t.start[2], 5, 78, t.heading_before[2]);
    EXPECT_EQ(second.rows[0][0].kind, MAN_ROW_ENTRY);  // no second heading A
}
