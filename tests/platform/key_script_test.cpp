/*
 * Feeds small scripts to the key-script parser and compares the items it yields, in order, or the
 * message it gives when it refuses a script. The last test turns hand-made screen memory into a
 * text dump and an attribute dump. Both halves work on buffers in memory, so neither a terminal
 * nor a file is involved.
 */
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace {

TEST(KeyScript, CharactersTokensDumpsAndWaits) {
    std::vector<script_item> items;
    std::string error;
    // The bytes C3 A9 are one character, é, which becomes code page 437 code 130. The bare newline
    // yields no item: with it there would be eleven, and F10 would not follow "<" directly.
    ASSERT_TRUE(key_script_parse("a\xc3\xa9<Lt>\n<F10><Ctrl-Enter><Dump first.1><Wait 4000><Code 132><Char 160>\t",
                                 &items, &error)) << error;
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0].keystroke.ch, 'a');
    EXPECT_EQ(items[1].keystroke.ch, 130);
    EXPECT_EQ(items[2].keystroke.ch, '<');
    bool extended = false;
    EXPECT_EQ(key_code(items[3].keystroke, &extended), 196);
    EXPECT_TRUE(extended);
    EXPECT_EQ(key_code(items[4].keystroke, &extended), 10);
    EXPECT_FALSE(extended);
    EXPECT_EQ(items[5].kind, script_item::dump);
    EXPECT_EQ(items[5].name, "first.1");
    EXPECT_EQ(items[6].kind, script_item::wait);
    EXPECT_EQ(items[6].ms, 4000);
    EXPECT_EQ(key_code(items[7].keystroke, &extended), 132);
    EXPECT_TRUE(extended);
    EXPECT_EQ(key_code(items[8].keystroke, &extended), 160);
    EXPECT_FALSE(extended);
    EXPECT_EQ(items[9].keystroke.ch, 9);
}

TEST(KeyScript, MistakesAreReportedWithTheLine) {
    struct bad {
        const char* text;
        const char* error;
    };
    const bad k_bad[] = {
        {"ab\n<Foo>", "line 2: unknown token <Foo>"},
        {"<Dump ../x>", "line 1: unknown token <Dump ../x>"},
        {"<Dump a/b>", "line 1: unknown token <Dump a/b>"},
        {"<Wait -5>", "line 1: unknown token <Wait -5>"},
        {"<Code 256>", "line 1: unknown token <Code 256>"},
        {"a<b", "line 1: \"<\" without \">\" (write <Lt> for the character)"},
        {"\xe2\x82\xac", "line 1: a character code page 437 cannot type"},
        {"\xff", "line 1: a byte that is not UTF-8"},
        {"<Ctrl-Del>", "line 1: unknown token <Ctrl-Del>"},
    };
    for (const bad& b : k_bad) {
        std::vector<script_item> items;
        std::string error;
        EXPECT_FALSE(key_script_parse(b.text, &items, &error)) << b.text;
        EXPECT_EQ(error, b.error);
    }
}

TEST(ScreenDump, TextCutsTrailingBlanksAndAttributesAreHex) {
    std::vector<uint8_t> cells(2 * 3 * 2);
    // Code 0 in the second row counts as a blank, so that row dumps as an empty line; the first
    // keeps "A─" and loses its last blank.
    const uint8_t chars[] = {'A', 0xC4, ' ', ' ', 0, ' '};
    const uint8_t attrs[] = {0x1F, 0x07, 0x70, 0x00, 0x8E, 0xFF};
    for (int i = 0; i < 6; ++i) {
        cells[i * 2] = chars[i];
        cells[i * 2 + 1] = attrs[i];
    }
    EXPECT_EQ(screen_dump_text(cells.data(), 2, 3), "A\xe2\x94\x80\n\n");
    EXPECT_EQ(screen_dump_attr(cells.data(), 2, 3), "1F0770\n008EFF\n");
}

} // namespace
