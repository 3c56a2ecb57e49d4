/*
 * Turns a manual image into a checked man_file and, the other way round, writes an image from a
 * man_document. man_parse reads the header, then the tables, then walks the strings of the pages,
 * overview and index, each step relying on bounds settled by an earlier one. The small readers
 * check no bounds themselves, so a range check has to come before them. man_page_strings and
 * man_chapter_of expect a man_file filled by man_parse. man_build appends the parts in file order
 * and fills in their offsets as their places become known.
 */
#include "menus/manual_file.h"

#include <utility>

namespace {

uint32_t u32_at(const std::vector<uint8_t>& b, size_t pos) {
    // Each byte is widened before its shift, so a top byte of 80h or more does not run into the
    // sign bit of an int. The caller must have made sure that pos + 3 lies inside the image.
    return static_cast<uint32_t>(b[pos]) | static_cast<uint32_t>(b[pos + 1]) << 8 |
           static_cast<uint32_t>(b[pos + 2]) << 16 | static_cast<uint32_t>(b[pos + 3]) << 24;
}

uint16_t u16_at(const std::vector<uint8_t>& b, size_t pos) {
    return static_cast<uint16_t>(b[pos] | b[pos + 1] << 8);
}

void put_u32(std::vector<uint8_t>& b, size_t pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<uint8_t>(v >> (8 * i));
}

void put_u16(std::vector<uint8_t>& b, size_t pos, uint16_t v) {
    b[pos] = static_cast<uint8_t>(v);
    b[pos + 1] = static_cast<uint8_t>(v >> 8);
}

// The result is false in every case, so a check can set the reason and leave in one return
// statement.
bool fail(std::string* why, std::string text) {
    if (why != nullptr) *why = std::move(text);
    return false;
}

// Walks the strings of [pos, end) and hands each to visit; false when the
// run does not end exactly at end or visit refuses a string.
template <typename Visit>
bool walk_strings(const man_file& manual, uint32_t pos, uint32_t end, Visit visit) {
    // Even an empty string moves pos on by its length byte, so the walk comes to an end. A run
    // with pos equal to end is empty and valid; one that starts past end is refused.
    while (pos < end) {
        man_string s;
        if (!man_string_at(manual, pos, end, &s)) return false;
        if (!visit(s)) return false;
        pos = s.offset + s.length;
    }
    return pos == end;
}

// "term,page,page...": every number after the first comma within 1..pages,
// and at least one of them.
bool index_entry_ok(const std::string& entry, int pages) {
    const size_t first = entry.find(',');
    // A comma in first place means an empty term. With "disk,12,40" the loop tests "12" and then
    // "40"; "disk," leaves an empty number, which man_number_of turns into -1, so it is refused.
    if (first == 0 || first == std::string::npos) return false;
    size_t pos = first + 1;
    while (true) {
        const size_t comma = entry.find(',', pos);
        const std::string number = entry.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        const int page = man_number_of(number);
        if (page < 1 || page > pages) return false;
        if (comma == std::string::npos) return true;
        pos = comma + 1;
    }
}

}  // namespace

bool man_string_at(const man_file& manual, uint32_t pos, uint32_t end, man_string* out) {
    if (end > manual.image.size() || pos >= end) return false;
    const uint8_t length = manual.image[pos];
    // The sum is taken in 64 bits so that a pos near the 32-bit limit cannot wrap round and pass.
    // A string of 5 characters at pos 10 needs an end of at least 16. On failure *out is left as
    // it was.
    if (static_cast<uint64_t>(pos) + 1 + length > end) return false;
    out->offset = pos + 1;
    out->length = length;
    return true;
}

// There is no bounds check here: s must come from man_string_at on this same manual.
std::string man_string_text(const man_file& manual, const man_string& s) {
    return std::string(reinterpret_cast<const char*>(manual.image.data()) + s.offset, s.length);
}

bool man_coded_text_ok(const uint8_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != MAN_CODE) continue;
        if (i + 1 >= length) return false;
        if (text[i + 1] == MAN_CODE_REPEAT) {
            if (i + 3 >= length) return false;
            // Count and character are skipped as data, so an FFh among them does not start a code:
            // FFh 01h FFh FFh is one whole repeat. The loop's own step then moves past the last
            // byte.
            i += 3;
        } else if (text[i + 1] == MAN_CODE_ATTRIBUTE) {
            if (i + 2 >= length) return false;
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

int man_number_of(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return -1;
    const size_t end = text.find_last_not_of(' ') + 1;
    // Four digits at most keep the value within MAN_MAX_PAGES and far from overflow. Leading zeros
    // count as digits, so "0012" gives 12 but "00012" gives -1, and a blank between digits is
    // refused like any other character.
    if (end - begin > 4) return -1;
    int value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::vector<man_string> man_page_strings(const man_file& manual, int page) {
    std::vector<man_string> strings;
    if (page < 1 || page > manual.pages) return strings;
    // The table has a closing entry after the last page, so page + 1 is a valid index for that
    // page too.
    walk_strings(manual, manual.page_offsets[page], manual.page_offsets[page + 1], [&](const man_string& s) {
        strings.push_back(s);
        return true;
    });
    return strings;
}

int man_chapter_of(const man_file& manual, int page) {
    int chapter = 0;
    // The scan goes on after a match, so of chapters sharing a first page the highest wins: with
    // first pages 1, 5, 5, page 5 belongs to chapter 3.
    for (int k = 1; k <= manual.chapters; ++k)
        if (manual.chapter_pages[k] <= page) chapter = k;
    return chapter;
}

bool man_parse(std::vector<uint8_t> image, man_file* manual, std::string* why) {
    *manual = man_file{};
    // Everything is gathered in a local manual and moved out only at the end, so an early return
    // leaves the caller's one empty.
    man_file m;
    m.image = std::move(image);
    const auto size = static_cast<uint64_t>(m.image.size());
    if (size < MAN_HEADER_SIZE) return fail(why, "shorter than its header");
    // Offsets in the file have 32 bits; with this limit the later casts of size lose nothing.
    if (size > UINT32_MAX) return fail(why, "too large");
    m.page_table_offset = u32_at(m.image, 0);
    m.overview_offset = u32_at(m.image, 4);
    m.index_offset = u32_at(m.image, 8);
    const int page_entries = u16_at(m.image, 12);
    const int chapter_entries = u16_at(m.image, 14);
    // The stored counts are one too high: 2 stands for a single page, and a chapter count of 1 for
    // a manual without chapters.
    if (page_entries < 2 || page_entries - 1 > MAN_MAX_PAGES) return fail(why, "page count out of range");
    if (chapter_entries < 1 || chapter_entries - 1 > MAN_MAX_PAGES) return fail(why, "chapter count out of range");
    m.pages = page_entries - 1;
    m.chapters = chapter_entries - 1;

    // Page and chapter tables, then the title.
    const uint64_t tables = static_cast<uint64_t>(m.page_table_offset) + 4ull * page_entries + 2ull * chapter_entries;
    // The title follows the tables, so at least its length byte must lie inside the file. With the
    // table at 16, three pages and one chapter, it is at 16 + 4 * 4 + 2 * 2 = 36.
    if (m.page_table_offset < MAN_HEADER_SIZE || tables >= size) return fail(why, "page table outside the file");
    // One element more than the entries lets pages be indexed from 1, with the closing offset at
    // pages + 1.
    m.page_offsets.assign(page_entries + 1, 0);
    for (int k = 1; k <= page_entries; ++k) m.page_offsets[k] = u32_at(m.image, m.page_table_offset + 4 * (k - 1));
    m.chapter_pages.assign(chapter_entries + 1, 0);
    const uint32_t chapter_table = m.page_table_offset + 4 * page_entries;
    for (int k = 1; k <= chapter_entries; ++k) m.chapter_pages[k] = u16_at(m.image, chapter_table + 2 * (k - 1));
    man_string title;
    if (!man_string_at(m, static_cast<uint32_t>(tables), static_cast<uint32_t>(size), &title))
        return fail(why, "title outside the file");
    m.title = man_string_text(m, title);

    // Chapters: first pages within the manual, in order; the closing entry
    // is the page after the last.
    for (int k = 1; k <= m.chapters; ++k) {
        if (m.chapter_pages[k] < 1 || m.chapter_pages[k] > m.pages) return fail(why, "chapter page out of range");
        // Equal first pages are accepted; only a step backwards is refused.
        if (k > 1 && m.chapter_pages[k] < m.chapter_pages[k - 1]) return fail(why, "chapters out of order");
    }
    const int closing = m.chapter_pages[chapter_entries];
    if (closing > m.pages + 1 || (m.chapters > 0 && closing < m.chapter_pages[m.chapters]))
        return fail(why, "chapter table not closed");

    // Pages: each a whole run of strings holding at least its
    // cross-reference list, its text lines well-formed coded text.
    for (int k = 1; k <= m.pages; ++k) {
        const uint32_t begin = m.page_offsets[k];
        const uint32_t end = m.page_offsets[k + 1];
        // As each page ends where the next one begins, begin < end for every page also proves that
        // the offsets rise and the pages do not overlap. It rules out a page without any string as
        // well.
        if (begin < MAN_HEADER_SIZE || begin >= end || end > size) return fail(why, "page " + std::to_string(k) + " outside the file");
        uint32_t last_end = 0;
        // The walk does not announce the last string; it is known by ending exactly at the page's
        // end, which also holds when it is empty.
        bool lines_ok = walk_strings(m, begin, end, [&](const man_string& s) {
            last_end = s.offset + s.length;
            // The last string is the cross-reference list, not coded text.
            return last_end == end || man_coded_text_ok(m.image.data() + s.offset, s.length);
        });
        if (!lines_ok) return fail(why, "page " + std::to_string(k) + " is not a run of well-formed lines");
    }

    // Overview and index regions, and every page number they give.
    if (m.overview_offset < MAN_HEADER_SIZE || m.overview_offset > m.index_offset || m.index_offset > size)
        return fail(why, "overview or index outside the file");
    // Counts the strings of a record as 0 section, 1 title, 2 page number. Six strings bring it
    // back to 0; a seventh leaves 1, and the incomplete record is refused after the walk.
    int field = 0;
    bool overview_ok = walk_strings(m, m.overview_offset, m.index_offset, [&](const man_string& s) {
        const bool page_field = field == 2;
        field = (field + 1) % 3;
        if (!page_field) return true;
        const int page = man_number_of(man_string_text(m, s));
        return page >= 1 && page <= m.pages;
    });
    if (!overview_ok || field != 0) return fail(why, "overview is not a run of records with valid pages");
    bool index_ok = walk_strings(m, m.index_offset, static_cast<uint32_t>(size), [&](const man_string& s) {
        return index_entry_ok(man_string_text(m, s), m.pages);
    });
    if (!index_ok) return fail(why, "index is not a run of entries with valid pages");

    *manual = std::move(m);
    return true;
}

// Only counts and string lengths are checked here. Page numbers and coded text are written as
// given, and it is man_parse that tests them.
bool man_build(const man_document& document, std::vector<uint8_t>* image, std::string* why) {
    const size_t pages = document.pages.size();
    const size_t chapters = document.chapter_first_pages.size();
    if (pages < 1 || pages > MAN_MAX_PAGES) return fail(why, "a manual holds 1 to 9999 pages");
    if (chapters > MAN_MAX_PAGES) return fail(why, "too many chapters");
    std::vector<uint8_t> out(MAN_HEADER_SIZE, 0);
    bool too_long = false;
    auto put_string = [&](const std::string& s) {
        // A string that is too long is cut, so that its length byte still agrees with what
        // follows, and only noted; the whole image is given up once everything has been written.
        if (s.size() > 255) too_long = true;
        out.push_back(static_cast<uint8_t>(s.size() > 255 ? 255 : s.size()));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() > 255 ? 255 : s.size()));
    };
    const size_t page_table = out.size();
    // Space for both tables is reserved before anything follows them, because the page offsets are
    // known only as the pages are appended. One page and no chapters take 4 * 2 + 2 = 10 bytes,
    // putting the title at 26.
    out.resize(out.size() + 4 * (pages + 1) + 2 * (chapters + 1), 0);
    const size_t chapter_table = page_table + 4 * (pages + 1);
    for (size_t k = 0; k < chapters; ++k)
        put_u16(out, chapter_table + 2 * k, static_cast<uint16_t>(document.chapter_first_pages[k]));
    put_u16(out, chapter_table + 2 * chapters, static_cast<uint16_t>(pages + 1));
    put_string(document.title);
    for (size_t k = 0; k < pages; ++k) {
        put_u32(out, page_table + 4 * k, static_cast<uint32_t>(out.size()));
        for (const std::string& line : document.pages[k].lines) put_string(line);
        // Written even when empty: it gives every page at least one string, and man_parse takes
        // the last one as the cross references.
        put_string(document.pages[k].cross_references);
    }
    // The closing entry marks the end of the last page, which is also where the overview starts.
    put_u32(out, page_table + 4 * pages, static_cast<uint32_t>(out.size()));
    const size_t overview = out.size();
    for (const man_overview_record& r : document.overview) {
        put_string(r.section);
        put_string(r.title);
        put_string(r.page);
    }
    const size_t index = out.size();
    for (const std::string& entry : document.index) put_string(entry);
    // Both refusals come before *image is assigned, so the caller's buffer is unchanged on
    // failure.
    if (too_long) return fail(why, "a string is over 255 characters");
    if (out.size() > UINT32_MAX) return fail(why, "too large");
    put_u32(out, 0, static_cast<uint32_t>(page_table));
    put_u32(out, 4, static_cast<uint32_t>(overview));
    put_u32(out, 8, static_cast<uint32_t>(index));
    put_u16(out, 12, static_cast<uint16_t>(pages + 1));
    put_u16(out, 14, static_cast<uint16_t>(chapters + 1));
    *image = std::move(out);
    return true;
}
