// The screen-file source: build, dump and build again give the same bytes;
// what cannot be stored is refused with the line named.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/qkfile/kinds.h"
#include "tools/qkfile/screen_source.h"
#include "tools/qkfile/source_text.h"

namespace {

// Reads in binary mode so that line ends and the UTF-8 glyphs reach the builder unchanged. A file
// that cannot be opened gives an empty string, and nothing here reports it.
std::string demo_source() {
    std::ifstream in(std::string(QK_SOURCE_DIR) + "/tests/windows_e2e/DEMO.src", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ScreenSource, BuildDumpBuildGivesTheSameBytes) {
    std::vector<uint8_t> first, second;
    std::string error, dumped, dumped_again;
    ASSERT_TRUE(qkf_build_screen(demo_source(), &first, &error)) << error;
    ASSERT_TRUE(qkf_dump_screen(first, &dumped, &error)) << error;
    ASSERT_TRUE(qkf_build_screen(dumped, &second, &error)) << error << "\n" << dumped;
    EXPECT_EQ(first, second);
    // Comparing the bytes alone would not show a dump that words the same screen in two ways, so
    // the text must repeat as well.
    ASSERT_TRUE(qkf_dump_screen(second, &dumped_again, &error));
    EXPECT_EQ(dumped, dumped_again);
    // The blanks inside the quotes are part of the title and must survive the dump.
    EXPECT_NE(dumped.find("title 1 \" Family Member \""), std::string::npos);
    // The line glyph is one byte in the built file and must come back as UTF-8, not as that byte
    // or an escape.
    EXPECT_NE(dumped.find("\"F1 - Help  ─  F10 - Accept\""), std::string::npos);
}

TEST(ScreenSource, GlyphsAndEscapesBecomeCodePage437) {
    std::vector<src_line> lines;
    std::string error;
    // With the C++ escapes undone the line reads: text "─é\x01\"\\" # comment. Token 0 is the word
    // text, token 1 the string.
    ASSERT_TRUE(src_split("text \"─é\\x01\\\"\\\\\" # comment", &lines, &error)) << error;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tokens[1].text, std::string("\xC4\x82\x01\"\\"));
    EXPECT_EQ(src_quote(lines[0].tokens[1].text), "\"─é\\x01\\\"\\\\\"");
}

TEST(ScreenSource, RefusalsNameTheLine) {
    const std::string head = "screen\nwindow 1\n  size 10 2\n  fill 1E\n";
    struct {
        std::string source;
        // For a window that is never closed this is the line that opens it, not the last line of
        // the source.
        int line;
        const char* words;
    } cases[] = {
        {head + "  text 1 1 1E \"a\\x00b\"\nend\n", 5, "00h and FFh"},
        {head + "  text 1 1 1E \"a\\xFFb\"\nend\n", 5, "00h and FFh"},
        {head + "  text 1 1 00 \"ab\"\nend\n", 5, "00 cannot be stored"},
        {head + "  text 8 1 1E \"abcd\"\nend\n", 5, "right edge"},
        {head + "  text 1 3 1E \"a\"\nend\n", 5, "the row"},
        {head + "  colour 1E\nend\n", 5, "unknown line"},
        {head + "  title 1 \"" + std::string(41, 't') + "\"\nend\n", 5, "at most 40"},
        {head + "  text 1 1 1E \"open\nend\n", 5, "not closed"},
        {head + "end\nwindow 1\n  size 3 3\nend\n", 6, "already defined on line 2"},
        {"screen\nwindow 0\n  size 3 3\nend\n", 2, "the window number"},
        {"screen\nwindow 2\n  size 81 3\nend\n", 3, "the width"},
        {"screen\nwindow 2\n  fill 00\nend\n", 3, "00 cannot be stored"},
        {"screen\ndate 2 1 1\n", 1, "background-window"},
        {"screen\nwindow 2\n  size 3 3\n", 2, "no end"},
        {"menu\n", 1, "starts with the line: screen"},
        {"screen\nbackground \"ab\" 17\n", 2, "one character"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(qkf_build_screen(c.source, &bytes, &error)) << c.source;
        // The message must start with the line number and a colon. Without a colon the whole
        // message is compared, and the check fails.
        EXPECT_EQ(error.substr(0, error.find(':')), std::to_string(c.line)) << error;
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
}

TEST(ScreenSource, DumpReportsACutFile) {
    std::vector<uint8_t> bytes;
    std::string error, out;
    ASSERT_TRUE(qkf_build_screen(demo_source(), &bytes, &error));
    // The size is unsigned, so the subtraction relies on the build above having given at least 10
    // bytes.
    bytes.resize(bytes.size() - 10);
    EXPECT_FALSE(qkf_dump_screen(bytes, &out, &error));
    EXPECT_NE(error.find("ends inside window 2"), std::string::npos) << error;
}

TEST(Kinds, ChosenByExtensionInAnyCase) {
    for (const char* name : {"KINREC.QKW", "kinrec.qkh", "C:\\X\\OVERPAID.QSW", "dir.d/KELDOV.QSH"})
        EXPECT_NE(qkf_kind_for(name), nullptr) << name;
    // Another extension, a name without a dot, and an extension that belongs to the directory
    // only.
    for (const char* name : {"MENU.TXT", "QKW", "dir.QKW/file"}) EXPECT_EQ(qkf_kind_for(name), nullptr) << name;
}

}  // namespace
