/*
 * Checks the helpers behind a choice box whose entries arrive as one string divided by bars. A
 * list is first brought to even form, each entry padded to the widest, and cells are then read out
 * of that form by width and number. The membership test hands over raw lists.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/choose_box.h"

namespace {

// The array holds CHS_LIST_MAX characters and the closing zero; returning a string copies the text
// out before the array goes away.
std::string even(const std::string& list) {
    char out[CHS_LIST_MAX + 1];
    chs_split_list(out, list.c_str());
    return out;
}

TEST(ChooseList, EvenForm) {
    struct split_case {
        std::string list;
        std::string expected;
    } cases[] = {
        {"A|BB|C", "A |BB|C "},
        {"|A|BB|C", "A |BB|C "},
        {"ONE", "ONE"},
        {"CON |LPT1|LPT2", "CON |LPT1|LPT2"},
        {"Screen|Printer parallel1|Printer parallel2",
         "Screen           |Printer parallel1|Printer parallel2"},
        {"", ""},
        // Entries past the 25th are cut.
        {"1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27",
         "1 |2 |3 |4 |5 |6 |7 |8 |9 |10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25"},
        // An entry is cut to 79 characters.
        {std::string(90, 'x'), std::string(79, 'x')},
        // Only as many entries as fit 255 characters: 4 cells of 60 + 1.
        {std::string(60, 'a') + "|b|c|d|e", std::string(60, 'a') + "|b" + std::string(59, ' ') + "|c" +
                                                 std::string(59, ' ') + "|d" + std::string(59, ' ')},
    };
    for (const split_case& c : cases) EXPECT_EQ(even(c.list), c.expected) << c.list;
}

TEST(ChooseList, CellsAndFirstCharacters) {
    std::string list = even("Apple|  Banana|Cherry");
    char cell[CHS_ENTRY_MAX + 1];
    // Cells count from 1 and take the width plus one bar, so cell 3 of width 8 begins at offset
    // 18. Leading blanks stay in the cell.
    chs_column_text(cell, list.c_str(), 8, 2);
    EXPECT_STREQ(cell, "  Banana");
    EXPECT_EQ(chs_first_char(cell), 'B');
    chs_column_text(cell, list.c_str(), 8, 3);
    EXPECT_STREQ(cell, "Cherry  ");
    chs_column_text(cell, list.c_str(), 8, 4);
    EXPECT_STREQ(cell, "");
    EXPECT_EQ(chs_first_char("   "), '\0');
}

// Case is ignored but padding counts: CON fails against its four-character cell, while C with a
// blank matches because the list is evened to width 2 first.
TEST(ChooseList, InList) {
    struct in_case {
        const char* list;
        const char* value;
        int found;
    } cases[] = {
        {"CON |LPT1|LPT2", "LPT1", 1},
        {"CON |LPT1|LPT2", "lpt2", 1},
        {"CON |LPT1|LPT2", "CON ", 1},
        {"CON |LPT1|LPT2", "CON", 0},
        {"CON |LPT1|LPT2", "LPT", 0},
        {"A|BB|C", "C ", 1},
        {"A|BB|C", "A|B", 0},
        {"|M|F", "f", 1},
    };
    for (const in_case& c : cases) EXPECT_EQ(chs_in_list(c.list, c.value), c.found) << c.value;
}

}  // namespace
