// The on-line manual file (.MAN): numbered pages grouped into chapters, an
// overview (table of contents) and an index. All integers little-endian;
// every string is one length byte followed by its characters.
//
//   offset  0  4  offset of the page table
//   offset  4  4  offset of the overview
//   offset  8  4  offset of the index (it runs to the end of the file)
//   offset 12  2  number of pages + 1
//   offset 14  2  number of chapters + 1
//
// At the page-table offset: (pages + 1) 4-byte offsets, entry k (from 1)
// the start of page k and the last one just past the last page; then
// (chapters + 1) 2-byte page numbers, entry k the first page of chapter k
// and the last one the page after the last (pages + 1); then the title.
//
// A page is a run of strings up to the next page's offset: text lines in
// coded text (FFh 01h n c: n copies of c; FFh 02h a: attribute a), then one
// last string, the page's cross references ("topic|topic|..."), which is
// not shown. Only a page's first 100 lines are used. The overview is a run
// of records of three strings (section number such as "2.1", title, page
// number); the index a run of strings "term,page,page,...".
//
// A manual is taken only after every count, offset, string, chapter page
// and page number in it has been checked (man_parse); the viewer then reads
// the checked image and trusts nothing else. The same module writes images
// (man_build) for the manual compiler, so the format lives in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t MAN_HEADER_SIZE = 16;
// Visible width of a manual line: the text window on an 80-column screen.
constexpr int MAN_LINE_WIDTH = 78;
// Lines of a page that are read and shown.
constexpr int MAN_PAGE_LINES = 100;
// Highest page or chapter number: the prompts take four digits.
constexpr int MAN_MAX_PAGES = 9999;
// The coded-text escape byte and its two codes.
constexpr uint8_t MAN_CODE = 0xFF;
constexpr uint8_t MAN_CODE_REPEAT = 0x01;
constexpr uint8_t MAN_CODE_ATTRIBUTE = 0x02;
// Separator of the cross-reference topics.
constexpr char MAN_XREF_SEPARATOR = '|';

// One string of the image: where its characters start and how many.
struct man_string {
    uint32_t offset;
    uint8_t length;
};

// A checked manual.
struct man_file {
    std::vector<uint8_t> image;
    uint32_t page_table_offset = 0;
    uint32_t overview_offset = 0;
    uint32_t index_offset = 0;
    int pages = 0;
    int chapters = 0;
    std::vector<uint32_t> page_offsets;   // [1..pages + 1]; element 0 unused
    std::vector<uint16_t> chapter_pages;  // [1..chapters + 1]; element 0 unused
    std::string title;
};

// Checks a whole manual image and, when all of it holds, takes it into
// *manual and returns true. Otherwise returns false, leaves *manual empty
// and, when why is given, says what was wrong.
bool man_parse(std::vector<uint8_t> image, man_file* manual, std::string* why = nullptr);

// The string at pos of the image, when one fits wholly before end.
bool man_string_at(const man_file& manual, uint32_t pos, uint32_t end, man_string* out);
// Its characters.
std::string man_string_text(const man_file& manual, const man_string& s);

// The strings of page p (1..pages): its text lines, then its
// cross-reference list as the last one.
std::vector<man_string> man_page_strings(const man_file& manual, int page);

// The chapter holding the page: the largest k <= chapters whose first page
// is <= page; 0 before the first chapter.
int man_chapter_of(const man_file& manual, int page);

// True when the text is well-formed coded text: every FFh starts a whole
// repeat (FFh 01h n c) or attribute (FFh 02h a) code.
bool man_coded_text_ok(const uint8_t* text, size_t length);

// The decimal number a page-number text holds (blanks around it allowed),
// or -1 when it holds anything else.
int man_number_of(const std::string& text);

// What an image is built from.
struct man_overview_record {
    std::string section;
    std::string title;
    std::string page;
};
struct man_page_source {
    std::vector<std::string> lines;  // coded text
    std::string cross_references;
};
struct man_document {
    std::string title;
    std::vector<man_page_source> pages;
    std::vector<int> chapter_first_pages;  // page number of each chapter's first page
    std::vector<man_overview_record> overview;
    std::vector<std::string> index;
};

// Writes the image of a document: header, page table, chapter table and
// title, pages, overview, index. False (and nothing written) when a string
// is over 255 characters or the counts do not fit the header.
bool man_build(const man_document& document, std::vector<uint8_t>* image, std::string* why = nullptr);
