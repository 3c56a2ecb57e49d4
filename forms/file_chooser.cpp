// The file chooser's listing and grid: entries, sorting, the placing of
// directories, movement and the prefix search.
#include "forms/file_chooser.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dos_file_info.h"

// Turns DOS directory searches into a vector of fixed-width cells and moves a highlight over it as
// a grid, without writing to the screen. fch_read_listing drives the build: it collects the texts,
// sorts them, rewrites the directories into their shown form and goes to the home position. That
// order matters, because the rewriting relies on directories standing last and removes the mark
// that put them there. Movement and search then share the same fch_chooser and keep current ==
// first + FCH_COLUMNS * (row - 1) + column - 1.
uint8_t fch_box_fill = 31;
uint8_t fch_box_border = 30;

namespace {

// The second mark byte sorts the parent behind directories that carry one mark and an ordinary
// name.
constexpr char PARENT_TEXT[] = "\xFE\xFE..\\";
constexpr char PARENT_SHOWN[] = "[PARENT DIR]";

// Blanks the whole cell before copying, so text must not point into entry; enter_directory and the
// drawing rely on the full width.
void set_text(fch_entry& entry, const char* text) {
    size_t n = strnlen(text, FCH_ENTRY_WIDTH);
    std::memset(entry.text, ' ', FCH_ENTRY_WIDTH);
    std::memcpy(entry.text, text, n);
    entry.text[FCH_ENTRY_WIDTH] = '\0';
    entry.text[FCH_ENTRY_WIDTH + 1] = '\0';
}

int count(const fch_chooser* c) { return static_cast<int>(c->entries.size()); }

}  // namespace

bool fch_is_blank(const fch_entry& entry) {
    for (int i = 0; i < FCH_ENTRY_WIDTH && entry.text[i] != '\0'; ++i) {
        if (entry.text[i] != ' ') return false;
    }
    return true;
}

void fch_compact_name(char* out, const fch_entry& entry) {
    size_t n = 0;
    for (int i = 0; i < FCH_ENTRY_WIDTH && entry.text[i] != '\0'; ++i) {
        char ch = entry.text[i];
        if (ch != ' ' && ch != '\\') out[n++] = ch;
    }
    out[n] = '\0';
}

bool fch_add_entry(fch_chooser* chooser, const char* text) {
    if (std::strlen(text) > static_cast<size_t>(FCH_ENTRY_WIDTH)) return false;
    // Keeps room for what is added later without this test: the parent entry and at most 7 blank
    // cells, together FCH_RESERVE.
    if (chooser->entries.size() + FCH_RESERVE >= chooser->capacity) return false;
    fch_entry entry;
    set_text(entry, text);
    chooser->entries.push_back(entry);
    return true;
}

void fch_sort_entries(fch_chooser* chooser) {
    std::sort(chooser->entries.begin(), chooser->entries.end(),
              [](const fch_entry& a, const fch_entry& b) {
                  return std::strcmp(a.text, b.text) < 0;
              });
}

void fch_place_directories(fch_chooser* chooser) {
    std::vector<fch_entry>& e = chooser->entries;
    int files = count(chooser);
    // Walks back from the end of the sorted listing; files ends as the number of entries before
    // the first directory.
    while (files > 0 && e[files - 1].text[0] == FCH_DIRECTORY_MARK) {
        fch_entry& entry = e[files - 1];
        if (std::strstr(entry.text, "..\\") != nullptr) {
            set_text(entry, PARENT_SHOWN);
        } else {
            char shown[FCH_ENTRY_WIDTH + 2];
            size_t n = 0;
            for (int i = 1; i < FCH_ENTRY_WIDTH && entry.text[i] != '\0'; ++i) {
                if (entry.text[i] != ' ') shown[n++] = entry.text[i];
            }
            // The backslash takes the place of the dropped mark, so a 13-character name still fits
            // the cell.
            shown[n++] = '\\';
            shown[n] = '\0';
            set_text(entry, shown);
        }
        --files;
    }
    if (files == 0 || files == count(chooser)) return;
    // Fills up the last file row and adds one empty row, so directories start in column 1. With 5
    // files, 8 - 1 = 7 blanks put the first directory at index 12, row 4.
    int blanks = files % FCH_COLUMNS == 0 ? FCH_COLUMNS : 2 * FCH_COLUMNS - files % FCH_COLUMNS;
    fch_entry blank;
    set_text(blank, "");
    e.insert(e.begin() + files, static_cast<size_t>(blanks), blank);
}

void fch_reset_position(fch_chooser* chooser) {
    chooser->current = 0;
    chooser->first = 0;
    chooser->column = 1;
    chooser->row = 1;
    chooser->redraw = true;
}

void fch_move_cursor(fch_chooser* chooser, int step) {
    fch_chooser* c = chooser;
    if (count(c) == 0) return;
    // Repeats the step while it lands on a blank cell. With 5 files, Down from index 4 passes the
    // blank at 8 and stops at 12.
    do {
        int s = step;
        if (c->current + s < 0) s = -c->current;
        if (c->current + s > count(c) - 1) s = count(c) - 1 - c->current;
        if (s == 0) return;
        c->current += s;
        c->column += s;
        if (c->column > FCH_COLUMNS) {
            // Wraps by one row only, so a step may not exceed FCH_COLUMNS: column 3 plus 4 gives
            // 7, which becomes column 3 of the next row.
            c->column %= FCH_COLUMNS;
            if (c->column == 0) c->column = FCH_COLUMNS;
            if (++c->row > FCH_ROWS) {
                c->row = FCH_ROWS;
                c->first += FCH_COLUMNS;
                c->redraw = true;
            }
        } else if (c->column <= 0) {
            // The remainder is zero or negative here: column 2 minus 4 gives -2, which becomes 2
            // on the row above.
            c->column = c->column % FCH_COLUMNS + FCH_COLUMNS;
            if (--c->row < 1) {
                c->row = 1;
                c->first -= FCH_COLUMNS;
                c->redraw = true;
            }
        }
    } while (fch_is_blank(c->entries[static_cast<size_t>(c->current)]));
}

void fch_move_last(fch_chooser* chooser) {
    fch_chooser* c = chooser;
    int n = count(c);
    if (n == 0) return;
    c->current = n - 1;
    c->column = n % FCH_COLUMNS == 0 ? FCH_COLUMNS : n % FCH_COLUMNS;
    c->row = (n + FCH_COLUMNS - 1) / FCH_COLUMNS;
    c->first = 0;
    if (c->row > FCH_ROWS) {
        // Puts the last row at the bottom: 60 entries make 15 rows, so first is 8 and the
        // highlight is on row 13.
        c->first = FCH_COLUMNS * (c->row - FCH_ROWS);
        c->row = FCH_ROWS;
    }
    c->redraw = true;
}

void fch_prefix_search(fch_chooser* chooser) {
    fch_chooser* c = chooser;
    const char* prefix = c->prefix;
    size_t length = std::strlen(prefix);
    if (length == 0 || count(c) == 0) return;
    auto compact_compare = [&](int i) {
        char name[FCH_ENTRY_WIDTH + 2];
        fch_compact_name(name, c->entries[static_cast<size_t>(i)]);
        return std::strcmp(name, prefix);
    };
    auto begins = [&](int i) {
        return std::strncmp(c->entries[static_cast<size_t>(i)].text, prefix, length) == 0;
    };
    // Forward from the current entry until one begins with the prefix or no longer sorts below it.
    while (c->current < count(c) - 1 && compact_compare(c->current) < 0 && !begins(c->current)) {
        int before = c->current;
        fch_move_cursor(c, 1);
        if (c->current == before) break;
    }
    // Back over neighbours that also begin with the prefix, as after Backspace: from ABD with "AB"
    // left, the highlight returns to ABC.
    while (c->current > 0 && compact_compare(c->current) > 0 && begins(c->current - 1)) {
        int before = c->current;
        fch_move_cursor(c, -1);
        if (c->current == before) break;
    }
}

void fch_read_listing(fch_chooser* chooser, const char* patterns, uint8_t search,
                      uint8_t excluded) {
    chooser->entries.clear();
    const std::string directory = chooser->directory;
    // Directories are left to the second pass, which marks them.
    const uint8_t file_search = search & static_cast<uint8_t>(~FCH_ATTR_DIRECTORY);
    bool full = false;
    std::string list = patterns;
    // After the last pattern, from is one past the size, which ends the loop. A file that matches
    // two patterns is added twice.
    for (size_t from = 0; from <= list.size() && !full;) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        std::string pattern = directory + list.substr(from, comma - from);
        from = comma + 1;
        dos_find_record found;
        for (uint16_t rc = dos_find_first(pattern.c_str(), file_search, &found); rc == DOS_OK;
             rc = dos_find_next(&found)) {
            const uint8_t a = found.attribute;
            if ((a & excluded) != 0 || ((a & search) == 0 && a != 0)) continue;
            // Tested here as well because a false from fch_add_entry can also mean a name too
            // long, which must not end the listing.
            if (chooser->entries.size() + FCH_RESERVE >= chooser->capacity) {
                full = true;
                break;
            }
            fch_add_entry(chooser, found.name);  // a name too long is left out
        }
    }
    if ((excluded & FCH_ATTR_DIRECTORY) == 0) {
        dos_find_record found;
        const std::string all = directory + "*.*";
        for (uint16_t rc = dos_find_first(all.c_str(), FCH_ATTR_DIRECTORY, &found);
             rc == DOS_OK && chooser->entries.size() + FCH_RESERVE < chooser->capacity;
             rc = dos_find_next(&found)) {
            // A DOS search with the directory bit returns ordinary files too.
            if ((found.attribute & FCH_ATTR_DIRECTORY) == 0) continue;
            if (std::strcmp(found.name, ".") == 0 || std::strcmp(found.name, "..") == 0) continue;
            fch_add_entry(chooser, (std::string(1, FCH_DIRECTORY_MARK) + found.name).c_str());
        }
        // A root such as "C:\" has 3 characters and no parent. The entry bypasses the capacity
        // test, so a full listing can still be left upwards.
        if (directory.size() > 3) {
            fch_entry parent;
            set_text(parent, PARENT_TEXT);
            chooser->entries.push_back(parent);
        }
    }
    fch_sort_entries(chooser);
    fch_place_directories(chooser);
    fch_reset_position(chooser);
    chooser->prefix[0] = '\0';
}
