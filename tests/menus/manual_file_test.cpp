/*
 * Builds a small manual in memory, parses it back and then damages it to see what the parser
 * refuses. The tests that patch tables take the offsets from the image's own header. Pages,
 * strings and chapters are read only after a successful parse, and the random test at the end
 * makes those same calls on the images that were accepted.
 */
#include "menus/manual_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Page 2 has no cross references, so an empty string is covered too. The codes after FFh are given
// with explicit lengths, and "bright" is joined on separately because a hex escape would take in
// its b as another digit. Tests below rely on these exact text lengths and chapter starts.
man_document sample_document() {
    man_document d;
    d.title = " Sample Manual ";
    for (int p = 1; p <= 6; ++p) {
        man_page_source page;
        page.lines = {"Page " + std::to_string(p), std::string("\xFF\x02\x1E", 3) + "bright", std::string("\xFF\x01\x05-", 4)};
        page.cross_references = p == 2 ? "" : "Topic A|Topic B";
        d.pages.push_back(page);
    }
    d.chapter_first_pages = {2, 4, 6};
    d.overview = {{"1", "Starting", "2"}, {"1.1", "Details", "3"}, {"2", "Working", "4"}};
    d.index = {"ALPHA,2,3", "BETA,6"};
    return d;
}

std::vector<uint8_t> sample_image() {
    std::vector<uint8_t> image;
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_TRUE(man_build(sample_document(), &image));
    return image;
}

void put_u16(std::vector<uint8_t>& b, size_t pos, uint16_t v) {
    b[pos] = static_cast<uint8_t>(v);
    b[pos + 1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(std::vector<uint8_t>& b, size_t pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t u32_at(const std::vector<uint8_t>& b, size_t pos) {
    return b[pos] | b[pos + 1] << 8 | b[pos + 2] << 16 | static_cast<uint32_t>(b[pos + 3]) << 24;
}

}  // namespace

TEST(ManualFile, BuiltImageReadsBack) {
    man_file m;
    std::string why;
    ASSERT_TRUE(man_parse(sample_image(), &m, &why)) << why;
    EXPECT_EQ(m.pages, 6);
    EXPECT_EQ(m.chapters, 3);
    EXPECT_EQ(m.title, " Sample Manual ");
    EXPECT_EQ(m.chapter_pages[1], 2);
    EXPECT_EQ(m.chapter_pages[4], 7);  // the closing entry
    const std::vector<man_string> strings = man_page_strings(m, 3);
    ASSERT_EQ(strings.size(), 4u);
    EXPECT_EQ(man_string_text(m, strings[0]), "Page 3");
    EXPECT_EQ(man_string_text(m, strings[3]), "Topic A|Topic B");
    EXPECT_EQ(man_string_text(m, man_page_strings(m, 2).back()), "");
    // The index runs to the end of the file.
    EXPECT_EQ(u32_at(m.image, 8) + 10 + 7, m.image.size());
}

TEST(ManualFile, ChapterOfPage) {
    man_file m;
    ASSERT_TRUE(man_parse(sample_image(), &m));
    // Element 0 is unused. Page 1 lies before the first chapter and gives 0; page 5 lies between
    // the starts 4 and 6 and gives 2.
    const int expected[] = {0, 0, 1, 1, 2, 2, 3};
    for (int page = 1; page <= 6; ++page) EXPECT_EQ(man_chapter_of(m, page), expected[page]) << page;
}

TEST(ManualFile, BadImagesAreRefused) {
    const std::vector<uint8_t> good = sample_image();
    const uint32_t page_table = u32_at(good, 0);
    // Six pages have seven table entries of 4 bytes, the last one closing page 6. The chapter
    // table follows with 2 bytes an entry, so its closing entry stands at + 6 after three
    // chapters.
    const size_t chapter_table = page_table + 4 * 7;
    const struct {
        const char* what;
        // Each function damages its own copy of the good image. For the overview page the sum
        // skips the section (1 + 1), the title (1 + 8) and a length byte, landing on offset 12.
        // For the coded text, 7 skips the length byte and "Page 1", and 2 more skip the next
        // length byte and FFh.
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"short header", [](auto& b) { b.resize(10); }},
        {"no pages", [](auto& b) { put_u16(b, 12, 1); }},
        {"page count past the table", [](auto& b) { put_u16(b, 12, 60000); }},
        {"chapter count zero entries", [](auto& b) { put_u16(b, 14, 0); }},
        {"page table past the end", [&](auto& b) { put_u32(b, 0, static_cast<uint32_t>(b.size())); }},
        {"page table in the header", [](auto& b) { put_u32(b, 0, 2); }},
        {"page offset past the end", [&](auto& b) { put_u32(b, page_table + 4 * 3, 0x7FFFFFF0); }},
        {"pages overlap", [&](auto& b) { put_u32(b, page_table + 4 * 2, u32_at(b, page_table + 4 * 1)); }},
        {"page splits a string", [&](auto& b) { put_u32(b, page_table + 4 * 2, u32_at(b, page_table + 4 * 2) + 1); }},
        {"chapter page zero", [&](auto& b) { put_u16(b, chapter_table, 0); }},
        {"chapter page past the last", [&](auto& b) { put_u16(b, chapter_table + 2, 7); }},
        {"chapters out of order", [&](auto& b) { put_u16(b, chapter_table + 2, 1); }},
        {"chapter table not closed", [&](auto& b) { put_u16(b, chapter_table + 6, 9); }},
        {"overview after index", [&](auto& b) { put_u32(b, 4, u32_at(b, 8) + 1); }},
        {"index past the end", [&](auto& b) { put_u32(b, 8, static_cast<uint32_t>(b.size()) + 1); }},
        {"index entry with a bad page", [](auto& b) { b[b.size() - 1] = '7'; }},
        {"index entry without pages", [](auto& b) { b[b.size() - 2] = 'X'; }},
        {"index entry cut short", [](auto& b) { b.pop_back(); }},
        {"overview page out of range", [&](auto& b) {
             // The first overview record's page text "2" becomes "0".
             b[u32_at(b, 4) + 1 + 1 + 1 + 8 + 1] = '0';
         }},
        {"coded text cut short", [&](auto& b) {
             // Page 1, line 2 is FFh 02h 1Eh "bright": make its code unknown.
             b[u32_at(b, page_table) + 7 + 2] = 0x07;
         }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image = good;
        c.spoil(image);
        man_file m;
        EXPECT_FALSE(man_parse(image, &m)) << c.what;
        EXPECT_EQ(m.pages, 0) << c.what;
        EXPECT_TRUE(m.image.empty()) << c.what;
    }
}

// 01h needs a count and a character after it, 02h a single byte. Bytes taken that way are not read
// as codes themselves, which is why FFh 01h FFh FFh passes.
TEST(ManualFile, CodedTextChecks) {
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"plain", true},
        {std::string("\xFF\x01\x03x", 4), true},
        {std::string("\xFF\x01\x03", 3), false},
        {std::string("a\xFF\x02\x1F", 4), true},
        {std::string("a\xFF\x02", 3), false},
        {std::string("\xFF", 1), false},
        {std::string("\xFF\x09zz", 4), false},
        {std::string("\xFF\x01\xFF\xFF", 4), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(man_coded_text_ok(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size()), c.ok);
}

TEST(ManualFile, BuildRefusesOverlongStrings) {
    man_document d = sample_document();
    d.pages[0].lines.push_back(std::string(256, 'x'));
    std::vector<uint8_t> image;
    std::string why;
    EXPECT_FALSE(man_build(d, &image, &why));
    EXPECT_TRUE(image.empty());
}

// Whatever bytes a manual holds, reading it never goes outside the image:
// run under the sanitizer build, this loop catches any read it should not
// make. An image that passes the checks must also walk cleanly.
TEST(ManualFile, FuzzedImagesNeverReadOutOfBounds) {
    const std::vector<uint8_t> good = sample_image();
    std::mt19937 random(20261231);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<uint8_t> image = good;
        // Four kinds of damage take turns: a changed length, up to four bytes anywhere, up to
        // three aimed at the offsets, and an image made from nothing. The two tables span 28 + 8
        // bytes, which the + 40 covers.
        const int kind = round % 4;
        if (kind == 0) {
            image.resize(random() % (good.size() + 8));
        } else if (kind == 1) {
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                image[random() % image.size()] = static_cast<uint8_t>(random());
        } else if (kind == 2) {
            // Aim at the header and tables, where the offsets are.
            for (int flips = 1 + random() % 3; flips > 0; --flips)
                image[random() % (u32_at(good, 0) + 40)] = static_cast<uint8_t>(random());
        } else {
            image.assign(random() % 200, 0);
            // About seven bytes in eight stay below 24, so that counts and offsets are often small
            // enough to point inside the short image.
            for (uint8_t& b : image) b = static_cast<uint8_t>(random() % 8 == 0 ? random() : random() % 24);
        }
        man_file m;
        if (!man_parse(image, &m)) continue;
        ++accepted;
        for (int page = 1; page <= m.pages; ++page) {
            for (const man_string& s : man_page_strings(m, page)) ASSERT_LE(s.offset + s.length, m.image.size());
            const int chapter = man_chapter_of(m, page);
            ASSERT_GE(chapter, 0);
            ASSERT_LE(chapter, m.chapters);
        }
    }
    // Without an accepted image the walk above would have checked nothing.
    EXPECT_GT(accepted, 0);
}
