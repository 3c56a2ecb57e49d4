/*
 * Turns the plain text source of a manual into its binary image and back. Compiling sends each
 * line to directive or text_line, which decode it with unescape and collect the result in one
 * compiler object; after the last line the sections and index terms are sorted, man_build makes
 * the image and man_parse checks it. Dumping parses the image, gathers overview records and index
 * terms under their pages, and writes the pages out through escaped. unescape and escaped have to
 * stay in step, or a dumped manual would not compile to the same content.
 */
#include "tools/qkfile/manual_source.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "menus/manual_file.h"

namespace {

// Measured after the blanks around a topic are removed.
constexpr size_t MAX_TOPIC = 60;

// The state shared by the line handlers. The first failure ends the compilation, so error holds a
// single message.
struct compiler {
    man_document document;
    // The set keeps pages in rising order and takes a page once, however often the term is
    // repeated on it.
    std::map<std::string, std::set<int>> index;  // term -> pages
    // The number is kept as integers beside the record so that sorting puts 2.10 after 2.9, which
    // comparing text would not.
    std::vector<std::pair<std::vector<int>, man_overview_record>> sections;
    // Grows together with document.pages, one entry a page. It is separate from the stored list so
    // that an empty .xref still counts as the page's one list.
    std::vector<bool> has_xref;
    int line_number = 0;
    std::string error;

    // Returns false so that a caller can report and leave in one statement, or use it after || in
    // a condition.
    bool fail(const std::string& what) {
        error = "line " + std::to_string(line_number) + ": " + what;
        return false;
    }

    // Pages count from 1, so this is the number of the page being filled, and 0 before the first
    // one.
    int current_page() const { return static_cast<int>(document.pages.size()); }
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool plain_byte_ok(uint8_t b) { return b >= 0x20 && b != 0x7F && b != MAN_CODE; }

// Turns escapes into bytes. With codes allowed, \a and \r give coded text;
// *width receives the visible width.
bool unescape(compiler& c, const std::string& text, bool codes, std::string* out, int* width) {
    out->clear();
    int visible = 0;
    auto hex_at = [&](size_t pos, int* value) {
        // Both digits must be inside the text; the test also covers a pos beyond its end.
        if (pos + 1 >= text.size()) return false;
        const int hi = hex_digit(text[pos]), lo = hex_digit(text[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        *value = hi * 16 + lo;
        return true;
    };
    // One character at pos (plain or \x escape); sets *next past it.
    auto character_at = [&](size_t pos, uint8_t* ch, size_t* next) {
        if (pos >= text.size()) return c.fail("an escape is cut short");
        if (text[pos] == '\\' && pos + 1 < text.size() && text[pos + 1] == 'x') {
            int v;
            if (!hex_at(pos + 2, &v)) return c.fail("\\x needs two hexadecimal digits");
            // Zero and the code marker stay forbidden even in this form, since a marker byte in
            // plain text would read as the start of a code.
            if (v == 0 || v == MAN_CODE) return c.fail("bytes 00h and FFh are not allowed");
            *ch = static_cast<uint8_t>(v);
            *next = pos + 4;
            // Returns ahead of the plain_byte_ok test, so \x can write control characters and
            // bytes above 7Fh that are refused when typed directly.
            return true;
        }
        if (text[pos] == '\\') {
            if (pos + 1 >= text.size()) return c.fail("a line ends in a backslash");
            *ch = static_cast<uint8_t>(text[pos + 1]);
            *next = pos + 2;
        } else {
            *ch = static_cast<uint8_t>(text[pos]);
            *next = pos + 1;
        }
        if (!plain_byte_ok(*ch)) return c.fail("control characters and bytes 00h and FFh are not allowed");
        if (*ch >= 0x80) return c.fail("bytes above 7Fh must be written as \\xHH");
        return true;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        // Zero means no escape starts here, or the backslash is the last character; character_at
        // then deals with it.
        const char kind = pos + 1 < text.size() && text[pos] == '\\' ? text[pos + 1] : 0;
        if (kind == 'a' || kind == 'r') {
            if (!codes) return c.fail("attribute and repeat codes belong in text lines only");
            int v;
            if (!hex_at(pos + 2, &v)) return c.fail(std::string("\\") + kind + " needs two hexadecimal digits");
            out->push_back(static_cast<char>(MAN_CODE));
            if (kind == 'a') {
                // An attribute code takes three bytes of output and no column, so visible stays as
                // it is.
                out->push_back(static_cast<char>(MAN_CODE_ATTRIBUTE));
                out->push_back(static_cast<char>(v));
                pos += 4;
            } else {
                uint8_t ch;
                size_t next;
                if (!character_at(pos + 4, &ch, &next)) return false;
                out->push_back(static_cast<char>(MAN_CODE_REPEAT));
                out->push_back(static_cast<char>(v));
                out->push_back(static_cast<char>(ch));
                // A repeat takes four bytes but fills v columns: \r0A- adds 10 to the width and
                // stores the dash once.
                visible += v;
                pos = next;
            }
            continue;
        }
        uint8_t ch;
        size_t next;
        if (!character_at(pos, &ch, &next)) return false;
        out->push_back(static_cast<char>(ch));
        ++visible;
        pos = next;
    }
    // This limit counts stored bytes, codes included, so a line full of attribute codes can reach
    // it while its visible width is still small.
    if (out->size() > 255) return c.fail("longer than 255 bytes");
    if (width != nullptr) *width = visible;
    return true;
}

std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Changes only the letters a to z; other bytes, such as those above 7Fh, keep their value.
std::string upper(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

// Splits "2.10" into 2 and 10. At most four digits a part keeps std::stoi within range, and an
// empty part, as in "2..1", is refused.
bool parse_section_number(const std::string& text, std::vector<int>* parts) {
    parts->clear();
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '.')) {
        if (part.empty() || part.size() > 4 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        parts->push_back(std::stoi(part));
    }
    // A dot at the end needs its own test because std::getline yields no empty part after the last
    // separator.
    return !parts->empty() && text.back() != '.';
}

// Handles one line that starts with a dot. The name runs to the first blank and the rest is the
// argument, which each branch decodes itself, so the checks on content see the bytes after
// unescaping.
bool directive(compiler& c, const std::string& line) {
    const size_t blank = line.find(' ');
    const std::string name = line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
    std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
    // Blanks at the ends go, unless a backslash keeps the last one.
    argument.erase(0, argument.find_first_not_of(' ') == std::string::npos ? argument.size()
                                                                            : argument.find_first_not_of(' '));
    // For an argument ending in a backslash and two blanks, the last blank goes and the one right
    // after the backslash stays.
    while (!argument.empty() && argument.back() == ' ' &&
           !(argument.size() >= 2 && argument[argument.size() - 2] == '\\'))
        argument.pop_back();
    auto need_page = [&]() { return c.current_page() > 0 || c.fail("." + name + " before the first page"); };
    if (name == "title") {
        return unescape(c, argument, false, &c.document.title, nullptr) &&
               (c.document.title.size() <= MAN_LINE_WIDTH - 4 || c.fail("the title is wider than the window"));
    }
    if (name == "page" || name == "chapter") {
        if (!argument.empty()) return c.fail("." + name + " takes no argument");
        if (c.current_page() >= MAN_MAX_PAGES) return c.fail("more than 9999 pages");
        c.document.pages.emplace_back();
        c.has_xref.push_back(false);
        // The new page has been added by now, so current_page() is the page on which the chapter
        // starts.
        if (name == "chapter") c.document.chapter_first_pages.push_back(c.current_page());
        return true;
    }
    if (name == "section") {
        if (!need_page()) return false;
        const size_t gap = argument.find(' ');
        man_overview_record record;
        record.section = argument.substr(0, gap);
        std::vector<int> parts;
        // The number is checked before the missing title, so a malformed number is reported first.
        if (!parse_section_number(record.section, &parts)) return c.fail("a section number is digits and dots, as 2 or 2.1");
        if (gap == std::string::npos) return c.fail(".section needs a title");
        const std::string title = argument.substr(argument.find_first_not_of(' ', gap));
        if (!unescape(c, title, false, &record.title, nullptr)) return false;
        if (record.title.size() + 6 > static_cast<size_t>(MAN_LINE_WIDTH)) return c.fail("the section title is too wide");
        record.page = std::to_string(c.current_page());
        // Only collected here; sections reach the overview after the whole source is read, so they
        // may appear in any order.
        c.sections.emplace_back(parts, record);
        return true;
    }
    if (name == "index") {
        if (!need_page()) return false;
        std::string term;
        if (!unescape(c, argument, false, &term, nullptr)) return false;
        if (term.empty() || term[0] == ' ') return c.fail(".index needs a term");
        // An index entry is stored as the term followed by its pages, with commas between, so a
        // comma in the term would be taken for the start of the pages. Testing after unescape also
        // catches one written as \x2C.
        if (term.find(',') != std::string::npos) return c.fail("an index term holds no comma");
        c.index[term].insert(c.current_page());
        return true;
    }
    if (name == "xref") {
        if (!need_page()) return false;
        if (c.has_xref.back()) return c.fail("a page has one .xref list");
        c.has_xref.back() = true;
        std::string list;
        if (!unescape(c, argument, false, &list, nullptr)) return false;
        std::istringstream in(list);
        std::string topic;
        while (std::getline(in, topic, MAN_XREF_SEPARATOR))
            if (trimmed(topic).size() > MAX_TOPIC) return c.fail("a topic is longer than 60 characters");
        // The list is stored as written, separators and inner blanks included; trimming serves
        // only the length test above.
        c.document.pages.back().cross_references = list;
        return true;
    }
    return c.fail("unknown directive ." + name);
}

bool text_line(compiler& c, const std::string& line) {
    // Blank lines ahead of the first page are accepted and dropped.
    if (c.current_page() == 0) return line.empty() || c.fail("text before the first .page");
    std::string coded;
    int width = 0;
    if (!unescape(c, line, true, &coded, &width)) return false;
    if (width > MAN_LINE_WIDTH) return c.fail("wider than the text window (" + std::to_string(width) + " > 78 columns)");
    std::vector<std::string>& lines = c.document.pages.back().lines;
    // Blank lines count here although those at the end of a page are removed later, so a blank
    // line after the hundredth is refused.
    if (static_cast<int>(lines.size()) >= MAN_PAGE_LINES) return c.fail("a page holds at most 100 lines");
    lines.push_back(coded);
    return true;
}

// Escapes bytes for a source line; in text lines codes become \a and \r.
std::string escaped(const std::string& bytes, bool codes) {
    std::string out;
    static const char* digits = "0123456789ABCDEF";
    auto hex = [&](uint8_t b) { return std::string{digits[b >> 4], digits[b & 15]}; };
    auto one = [&](uint8_t b) {
        if (b == '\\') return std::string("\\\\");
        if (b < 0x20 || b >= 0x7F) return "\\x" + hex(b);
        return std::string(1, static_cast<char>(b));
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        // Codes are recognised only when their bytes are all present, two more for an attribute
        // and three for a repeat; the index then skips them.
        if (codes && b == MAN_CODE && i + 2 < bytes.size() && bytes[i + 1] == MAN_CODE_ATTRIBUTE) {
            out += "\\a" + hex(static_cast<uint8_t>(bytes[i + 2]));
            i += 2;
        } else if (codes && b == MAN_CODE && i + 3 < bytes.size() && bytes[i + 1] == MAN_CODE_REPEAT) {
            // The repeated character goes through one() so that a backslash or a byte above 7Eh is
            // written as an escape that character_at can read.
            out += "\\r" + hex(static_cast<uint8_t>(bytes[i + 2])) + one(static_cast<uint8_t>(bytes[i + 3]));
            i += 3;
        } else {
            out += one(b);
        }
    }
    // Without the backslash, a text line starting with a dot or semicolon would be read back as a
    // directive or a comment.
    if (codes && !out.empty() && (out[0] == '.' || out[0] == ';')) out.insert(out.begin(), '\\');
    // Directive arguments lose blanks at their ends unless escaped.
    if (!codes && !out.empty() && out.back() == ' ') out.insert(out.end() - 1, '\\');
    // A lone blank has already become a backslash and a blank in the step above, so it does not
    // get a second backslash here.
    if (!codes && !out.empty() && out[0] == ' ') out.insert(out.begin(), '\\');
    return out;
}

}  // namespace

bool qkfile_compile_manual(const std::string& source, std::vector<uint8_t>* image, std::string* error) {
    compiler c;
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
        // Counted before comments are skipped, so the number in a message matches the line in the
        // source.
        ++c.line_number;
        // Lets sources with CR LF line ends compile; otherwise the CR would be refused as a
        // control character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool ok = true;
        if (!line.empty() && line[0] == ';') continue;
        if (!line.empty() && line[0] == '.')
            ok = directive(c, line);
        else
            ok = text_line(c, line);
        if (!ok) {
            *error = c.error;
            return false;
        }
    }
    // Trailing blank lines of each page carry nothing.
    for (man_page_source& page : c.document.pages)
        while (!page.lines.empty() && page.lines.back().empty()) page.lines.pop_back();
    // Vectors compare part by part, giving 2, 2.1, 2.10, 3. Equal numbers keep their order in the
    // source.
    std::stable_sort(c.sections.begin(), c.sections.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& s : c.sections) c.document.overview.push_back(s.second);
    std::vector<std::pair<std::string, std::string>> terms;
    for (const auto& [term, pages] : c.index) {
        std::string entry = term;
        // Builds entries such as "Fonts,3,12".
        for (int p : pages) entry += "," + std::to_string(p);
        terms.emplace_back(upper(term), entry);
    }
    // The map is in byte order, which puts "Zoom" before "apple"; sorting on the upper-case form
    // puts "apple" first. Terms that differ only in case keep the map's order.
    std::stable_sort(terms.begin(), terms.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& t : terms) c.document.index.push_back(t.second);
    std::vector<uint8_t> built;
    std::string why;
    if (!man_build(c.document, &built, &why)) {
        *error = why;
        return false;
    }
    // What the compiler writes, the viewer must take.
    man_file check;
    if (!man_parse(built, &check, &why)) {
        *error = "the compiled manual does not load: " + why;
        return false;
    }
    *image = std::move(built);
    // image is filled only on this path, so a failed compile leaves the caller's bytes alone.
    return true;
}

bool qkfile_dump_manual(const std::vector<uint8_t>& image, std::string* source, std::string* error) {
    man_file m;
    std::string why;
    // The walks further down have no error path of their own, so the image must be accepted here
    // first.
    if (!man_parse(image, &m, &why)) {
        *error = "not a valid manual: " + why;
        return false;
    }
    // Which overview records and index terms belong to each page.
    std::vector<std::vector<std::string>> directives(m.pages + 1);
    uint32_t pos = m.overview_offset;
    while (pos < m.index_offset) {
        man_string f[3];
        // An overview record is three strings in a row: section number, title and page. Each read
        // starts where the previous string ended.
        for (man_string& s : f) {
            man_string_at(m, pos, m.index_offset, &s);
            pos = s.offset + s.length;
        }
        const int page = man_number_of(man_string_text(m, f[2]));
        // Records are regrouped by page, which may differ from their order in the image; compiling
        // sorts them by number again.
        directives[page].push_back(".section " + man_string_text(m, f[0]) + " " + escaped(man_string_text(m, f[1]), false));
    }
    pos = m.index_offset;
    while (pos < m.image.size()) {
        man_string s;
        man_string_at(m, pos, static_cast<uint32_t>(m.image.size()), &s);
        pos = s.offset + s.length;
        const std::string entry = man_string_text(m, s);
        // The first comma ends the term, and what follows is the list of pages. A term with pages
        // 3 and 12 produces an .index line under each.
        const size_t comma = entry.find(',');
        std::istringstream pages(entry.substr(comma + 1));
        std::string number;
        while (std::getline(pages, number, ','))
            directives[man_number_of(number)].push_back(".index " + escaped(entry.substr(0, comma), false));
    }
    std::ostringstream out;
    // The leading semicolon makes this line a comment when the dump is compiled again.
    out << "; dumped manual: " << m.pages << " pages, " << m.chapters << " chapters\n";
    out << ".title " << escaped(m.title, false) << "\n";
    int chapter = 1;
    for (int page = 1; page <= m.pages; ++page) {
        // chapter is the next chapter not yet written, so a page starts a chapter only when that
        // one begins on it.
        const bool starts_chapter = chapter <= m.chapters && m.chapter_pages[chapter] == page;
        if (starts_chapter) {
            // Chapters that begin on the same page as an earlier one cannot
            // be written as a source; such a manual was not compiled here.
            while (chapter <= m.chapters && m.chapter_pages[chapter] == page) ++chapter;
        }
        out << (starts_chapter ? ".chapter" : ".page") << "\n";
        // These must follow the page line, because the compiler files .section and .index under
        // the current page.
        for (const std::string& d : directives[page]) out << d << "\n";
        const std::vector<man_string> strings = man_page_strings(m, page);
        const std::string xref = man_string_text(m, strings.back());
        if (!xref.empty()) out << ".xref " << escaped(xref, false) << "\n";
        // The last string of a page is its cross-reference list, written above, so the loop stops
        // one short of it.
        for (size_t i = 0; i + 1 < strings.size(); ++i) out << escaped(man_string_text(m, strings[i]), true) << "\n";
    }
    *source = out.str();
    return true;
}
