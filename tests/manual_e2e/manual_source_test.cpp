/*
 * Compiles manuals from their text source and reads the images back through the viewer's own
 * parser, so compiler and reader are held to one format. A small source that uses the directives
 * and escapes is followed into its pages, overview and index, and then dumped and compiled again
 * to the identical image. A table of faulty sources checks that each is refused with a message
 * that names the mistake.
 */
#include "tools/qkfile/manual_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/manual_file.h"

namespace {

// Both .page and .chapter begin a new page, which gives four: the front matter, "Bright" in
// chapter 1, "Second page", and "Third" in chapter 2. Backslashes are doubled for C++, so the
// compiler sees \a1E and \r05-.
const char* const kSource =
    "; a small manual\n"
    ".title \\ Test Manual\\ \n"
    ".page\n"
    "Front matter\n"
    ".chapter\n"
    ".section 1 Getting Started\n"
    ".index Start\n"
    ".index alpha\n"
    ".xref Start|Beta Topic\n"
    "\\a1EBright\\a1F and back\n"
    "\\r05- dashes \\r03\\xC4\n"
    "\\.dot line \\\\ backslash\n"
    "\n"
    ".page\n"
    ".section 1.1 Details\n"
    ".index Start\n"
    "Second page\n"
    ".chapter\n"
    ".section 2 Working\n"
    ".index Beta Topic\n"
    "Third\n";

man_file compiled(const std::string& source) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(qkfile_compile_manual(source, &image, &error)) << error;
    man_file m;
    EXPECT_TRUE(man_parse(image, &m, &error)) << error;
    return m;
}

// Steps through a region by adding each string's length to its offset, and stops early at one that
// cannot be read. A damaged region therefore gives a short list, which the comparison then
// reports.
std::vector<std::string> strings_of(const man_file& m, uint32_t from, uint32_t to) {
    std::vector<std::string> out;
    while (from < to) {
        man_string s;
        if (!man_string_at(m, from, to, &s)) break;
        out.push_back(man_string_text(m, s));
        from = s.offset + s.length;
    }
    return out;
}

}  // namespace

TEST(ManualSource, CompilesPagesChaptersOverviewAndIndex) {
    const man_file m = compiled(kSource);
    EXPECT_EQ(m.title, " Test Manual ");
    EXPECT_EQ(m.pages, 4);
    EXPECT_EQ(m.chapters, 2);
    EXPECT_EQ(m.chapter_pages[1], 2);
    EXPECT_EQ(m.chapter_pages[2], 4);

    const std::vector<man_string> page2 = man_page_strings(m, 2);
    ASSERT_EQ(page2.size(), 4u);  // three lines (the trailing blank dropped) and the list
    // An attribute escape becomes FFh, 02h and the attribute. The literal is split because the B
    // of Bright would otherwise be read as another hex digit.
    EXPECT_EQ(man_string_text(m, page2[0]), "\xFF\x02\x1E" "Bright\xFF\x02\x1F and back");
    // A repeat escape becomes FFh, 01h, the count and the character. The length 16 is 3 bytes of
    // code, 9 of "- dashes " and 4 for the second repeat.
    EXPECT_EQ(man_string_text(m, page2[1]), std::string("\xFF\x01\x05- dashes \xFF\x01\x03\xC4", 16));
    EXPECT_EQ(man_string_text(m, page2[2]), ".dot line \\ backslash");
    EXPECT_EQ(man_string_text(m, page2[3]), "Start|Beta Topic");

    const std::vector<std::string> overview = strings_of(m, m.overview_offset, m.index_offset);
    // Each section gives three strings: number, title and page.
    const std::vector<std::string> expected_overview = {"1", "Getting Started", "2", "1.1", "Details", "3",
                                                        "2", "Working", "4"};
    EXPECT_EQ(overview, expected_overview);
    const std::vector<std::string> index = strings_of(m, m.index_offset, static_cast<uint32_t>(m.image.size()));
    // Sorted without regard to case, so alpha comes before Beta Topic, and the two Start entries
    // are merged into one with both pages.
    const std::vector<std::string> expected_index = {"alpha,2", "Beta Topic,4", "Start,2,3"};
    EXPECT_EQ(index, expected_index);
}

TEST(ManualSource, DumpCompilesToTheSameImage) {
    std::vector<uint8_t> image, again;
    std::string error, dumped;
    ASSERT_TRUE(qkfile_compile_manual(kSource, &image, &error)) << error;
    ASSERT_TRUE(qkfile_dump_manual(image, &dumped, &error)) << error;
    ASSERT_TRUE(qkfile_compile_manual(dumped, &again, &error)) << error << "\n" << dumped;
    // Images are compared, not sources, so the dump may lay its text out differently.
    EXPECT_EQ(image, again) << dumped;
}

TEST(ManualSource, RefusesWhatTheViewerWouldMisread) {
    const std::string wide(79, 'w');
    std::string long_page = ".page\n";
    for (int i = 0; i < 101; ++i) long_page += "line\n";
    const struct {
        std::string source;
        const char* expect;  // a piece of the message
    } cases[] = {
        {".page\n" + wide + "\n", "line 2: wider than the text window"},
        {".page\n\\r50x" + std::string(1, 'y') + "\n", "wider"},
        {long_page, "line 102: a page holds at most 100 lines"},
        {".page\nnul \\x00 here\n", "00h and FFh"},
        {".page\nff \\xFF here\n", "00h and FFh"},
        {".page\nraw \xFF here\n", "not allowed"},
        {".page\nraw \x01 here\n", "not allowed"},
        {".page\ntab\there\n", "not allowed"},
        {"before\n.page\n", "line 1: text before the first .page"},
        {".index Early\n", ".index before the first page"},
        {".page\n.index A,B\n", "comma"},
        {".page\n.section x Title\n", "section number"},
        {".page\n.section 1\n", "needs a title"},
        {".page\n.xref A\n.xref B\n", "one .xref"},
        {".page\n.xref " + std::string(61, 't') + "\n", "60 characters"},
        {".page\n.title \\a1Fx\n", "text lines only"},
        {".page\n.bogus\n", "unknown directive"},
        {".page\nends \\\n", "backslash"},
        {".page\n\\x4\n", "two hexadecimal"},
        {"; nothing\n", "1 to 9999 pages"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_FALSE(qkfile_compile_manual(c.source, &image, &error)) << c.source;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error << " / wanted: " << c.expect;
    }
}

TEST(ManualSource, DumpRefusesABadImage) {
    std::string source, error;
    EXPECT_FALSE(qkfile_dump_manual(std::vector<uint8_t>(20, 0), &source, &error));
    EXPECT_NE(error.find("not a valid manual"), std::string::npos);
}
