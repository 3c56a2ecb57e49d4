/*
 * Lays out the overview and the index of a manual as screens of text rows and links those rows to
 * page numbers. A layout starts at an offset in the image and returns the offset where the next
 * screen starts; the table functions chain these results to find the start of each screen. An
 * index screen also depends on the heading letter in force before it, so that letter travels along
 * with the offset. man_index_step and man_index_find then work on a finished index screen without
 * reading the image again.
 */
#include "menus/manual_layout.h"

#include <algorithm>

namespace {

// The whole-number part of a section number ("2.1" gives 2).
int whole_part(const std::string& section) {
    int value = 0;
    for (char c : section) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Stopping here keeps a long run of digits from overflowing. A section that does not start
        // with a digit gives 0.
        if (value > 99999) break;
    }
    return value;
}

std::string padded(std::string text, int width) {
    if (width < 0) width = 0;
    // This cuts a longer text as well as filling up a shorter one, so a cell has exactly the given
    // width.
    text.resize(static_cast<size_t>(width), ' ');
    return text;
}

std::string right_aligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Reads the next string of a run; false at its end.
bool next_string(const man_file& manual, uint32_t* pos, uint32_t end, std::string* text) {
    man_string s;
    // A string that does not fit before end is treated like the end of the run, and *pos stays
    // where it was.
    if (*pos >= end || !man_string_at(manual, *pos, end, &s)) return false;
    *text = man_string_text(manual, s);
    *pos = s.offset + s.length;
    return true;
}

uint32_t index_end(const man_file& manual) { return static_cast<uint32_t>(manual.image.size()); }

}  // namespace

man_overview_screen man_overview_layout(const man_file& manual, uint32_t start, int rows, int width) {
    man_overview_screen screen;
    screen.lines.assign(static_cast<size_t>(std::max(rows, 0)), std::string());
    // A row without a record keeps page 0, which is no valid page number.
    screen.pages.assign(screen.lines.size(), 0);
    uint32_t pos = start;
    int last_whole = -1;
    for (int row = 1; row <= rows; ++row) {
        // A record needs two rows: a blank line may go before it.
        if (pos >= manual.index_offset || row > rows - 1) continue;
        std::string section, title, page;
        if (!next_string(manual, &pos, manual.index_offset, &section) ||
            !next_string(manual, &pos, manual.index_offset, &title) ||
            !next_string(manual, &pos, manual.index_offset, &page)) {
            // An incomplete record ends the overview: moving pos to its end keeps later rows and
            // screens from trying it again.
            pos = manual.index_offset;
            continue;
        }
        const int whole = whole_part(section);
        // After section 1.4, section 2 leaves a row free, while 1.5 follows directly. The row > 1
        // test keeps the first record at the top of the screen. The row was at most rows - 1
        // before the step, so it stays on the screen.
        if (whole > last_whole && row > 1) ++row;  // a blank line before a new chapter's sections
        // The highest number so far is kept, so a section with a lower number does not make the
        // next one look like a new chapter.
        last_whole = std::max(last_whole, whole);
        // The 6 columns are five for the page number and one closing blank. At width 78 a title of
        // 20 characters gets 52 dots; one of more than 72 is cut to 72 and gets none.
        int dots = width - static_cast<int>(title.size()) - 6;
        if (dots < 0) {
            title.resize(static_cast<size_t>(std::max(width - 6, 0)));
            dots = 0;
        }
        std::string line = title;
        // The dots are stored as one coded-text repeat, so the line has fewer bytes than visible
        // columns.
        line += {static_cast<char>(MAN_CODE), static_cast<char>(MAN_CODE_REPEAT), static_cast<char>(dots), '.'};
        line += right_aligned(page, 5) + " ";
        screen.lines[static_cast<size_t>(row - 1)] = line;
        screen.pages[static_cast<size_t>(row - 1)] = man_number_of(page);
    }
    screen.next_offset = pos;
    return screen;
}

std::vector<std::string> man_index_break(const std::string& entry, int width) {
    std::vector<std::string> parts;
    std::string rest = entry;
    // A part stays below the column width. At width 39 a comma is looked for at positions 38 down
    // to 33; without one the cut comes after 31 characters. The comma itself goes to the next
    // part, which then reads like "  ,40".
    while (static_cast<int>(rest.size()) >= width && width > 8) {
        size_t cut = std::string::npos;
        // Positions width - 1 down to width - 6, counted from 1.
        for (int p = width - 1; p >= width - 6 && cut == std::string::npos; --p)
            if (rest[static_cast<size_t>(p - 1)] == ',') cut = static_cast<size_t>(p - 1);
        if (cut == std::string::npos || cut <= 2) cut = static_cast<size_t>(width - 8);
        parts.push_back(rest.substr(0, cut));
        rest = "  " + rest.substr(cut);
    }
    parts.push_back(rest);
    return parts;
}

man_index_screen man_index_layout(const man_file& manual, uint32_t start, int rows, int width, char heading_before) {
    man_index_screen screen;
    const int column_width = width / 2;
    for (auto& column : screen.rows) column.assign(static_cast<size_t>(std::max(rows, 0)), man_index_row{padded("", column_width), MAN_ROW_BLANK});
    // The heading carries over from the column or screen before, so a letter that simply continues
    // is not announced a second time.
    screen.last_heading = heading_before;
    uint32_t pos = start;
    const uint32_t end = index_end(manual);
    for (int column = 0; column < 2; ++column) {
        int row = 1;
        // An entry is started only while three rows remain in the column.
        while (pos < end && row <= rows - 2) {
            std::string entry;
            if (!next_string(manual, &pos, end, &entry)) {
                pos = end;
                break;
            }
            auto& cells = screen.rows[column];
            // Only the first byte counts, and upper and lower case differ. An entry starting with
            // a blank gets no heading and leaves the current one in force.
            if (!entry.empty() && entry[0] != screen.last_heading && entry[0] != ' ') {
                std::string heading{static_cast<char>(MAN_HEADING_OPEN), entry[0], static_cast<char>(MAN_HEADING_CLOSE)};
                cells[static_cast<size_t>(row - 1)] = {padded(heading, column_width), MAN_ROW_HEADING};
                screen.last_heading = entry[0];
                ++row;
            }
            man_index_entry shown{column, row - 1, {}};
            // Page references: each number after the entry's first comma,
            // found in the row that holds its first digit.
            const std::vector<std::string> parts = man_index_break(entry, column_width);
            size_t entry_pos = 0;  // where the part's own text starts in the entry
            const size_t first_comma = entry.find(',');
            for (size_t k = 0; k < parts.size(); ++k) {
                // Continued parts start with two blanks that are not in the entry. They are left
                // out when counting positions in the entry and added again for the column on the
                // screen.
                const size_t lead = k == 0 ? 0 : 2;
                const int r = row + static_cast<int>(k);
                // Parts below the last row are not drawn and give no references, but the entry
                // still counts as read.
                if (r <= rows) {
                    cells[static_cast<size_t>(r - 1)] = {padded(parts[k], column_width), k == 0 ? MAN_ROW_ENTRY : MAN_ROW_CONTINUED};
                }
                const size_t own = parts[k].size() - lead;
                for (size_t i = 0; i < own; ++i) {
                    const size_t at = entry_pos + i;
                    // Digits inside the term do not count: "RS232,14" has the one reference 14.
                    // The later digits of a number have a digit before them, so each number is
                    // taken once, at its first digit.
                    const bool starts_number = first_comma != std::string::npos && at > first_comma &&
                                               entry[at] >= '0' && entry[at] <= '9' &&
                                               (entry[at - 1] == ',' || entry[at - 1] == ' ');
                    if (!starts_number || r > rows) continue;
                    size_t stop = at;
                    while (stop < entry.size() && entry[stop] >= '0' && entry[stop] <= '9') ++stop;
                    // A number may be split between two parts. The marked length then ends with
                    // this row, while the page number is still read from the whole entry.
                    const int length = static_cast<int>(std::min(stop - at, own - i));
                    shown.refs.push_back({column, r - 1, static_cast<int>(lead + i), length,
                                          man_number_of(entry.substr(at, stop - at))});
                }
                entry_pos += own;
            }
            row += static_cast<int>(parts.size());
            // An entry without references on the screen is left out of the list, so stepping
            // passes over it.
            if (!shown.refs.empty()) screen.entries.push_back(shown);
        }
    }
    screen.next_offset = pos;
    return screen;
}

man_screen_table man_overview_table(const man_file& manual, int rows, int width) {
    man_screen_table table;
    uint32_t pos = manual.overview_offset;
    while (table.count < MAN_SCREEN_PAGES && pos < manual.index_offset) {
        // Screens are numbered from 1, as the count is raised before it is used as the index.
        table.start[++table.count] = pos;
        const uint32_t next = man_overview_layout(manual, pos, rows, width).next_offset;
        // With too few rows no record is placed and the offset stands still, for instance with a
        // single row; the loop would then fill the table with the same start.
        if (next <= pos) break;
        pos = next;
    }
    return table;
}

man_screen_table man_index_table(const man_file& manual, int rows, int width) {
    man_screen_table table;
    uint32_t pos = manual.index_offset;
    char heading = 0;
    while (table.count < MAN_SCREEN_PAGES && pos < index_end(manual)) {
        table.start[++table.count] = pos;
        // Kept so that this screen can be laid out again alone with the same rows. Another heading
        // here could add or drop a heading row and move the start of the next screen.
        table.heading_before[table.count] = heading;
        const man_index_screen screen = man_index_layout(manual, pos, rows, width, heading);
        if (screen.next_offset <= pos) break;
        pos = screen.next_offset;
        heading = screen.last_heading;
    }
    return table;
}

int man_index_step(const man_index_screen& screen, int column, int row, int direction) {
    const int count = static_cast<int>(screen.entries.size());
    // The column outweighs the row: row 0 of column 1 has key 100000 and comes after row 20 of
    // column 0. Entries are stored in this same order, so the first hit in either direction is the
    // nearest, and the strict comparison leaves out the entry at the given place.
    auto key = [](int c, int r) { return c * 100000 + r; };
    const int here = key(column, row);
    if (direction > 0) {
        for (int i = 0; i < count; ++i)
            if (key(screen.entries[i].column, screen.entries[i].row) > here) return i;
    } else {
        for (int i = count - 1; i >= 0; --i)
            if (key(screen.entries[i].column, screen.entries[i].row) < here) return i;
    }
    return -1;
}

int man_index_find(const man_index_screen& screen, const std::string& search) {
    for (int column = 0; column < 2; ++column) {
        const auto& cells = screen.rows[column];
        for (int row = 0; row < static_cast<int>(cells.size()); ++row) {
            const std::string& text = cells[row].text;
            if (!text.empty() && static_cast<uint8_t>(text[0]) == MAN_HEADING_OPEN) continue;
            // The first row not sorting before the search text wins, so "ab" stops at "abacus" or,
            // failing that, at the next term. The comparison goes by bytes and heeds case; it
            // relies on the terms standing in that order.
            if (text.compare(search) < 0) continue;
            // The entry the row belongs to, or the next one that has references.
            int found = -1;
            for (int i = 0; i < static_cast<int>(screen.entries.size()); ++i) {
                const man_index_entry& e = screen.entries[i];
                // An entry holds the rows from its own down to the next entry in the same column,
                // so a hit on a continued row leads back to the entry above it.
                const bool holds = e.column == column && e.row <= row &&
                                   (i + 1 == static_cast<int>(screen.entries.size()) || screen.entries[i + 1].column != column ||
                                    screen.entries[i + 1].row > row);
                if (holds && cells[row].kind != MAN_ROW_BLANK) found = i;
            }
            // The next entry may lie in the other column. When there is none, the search goes on
            // with the rows that remain.
            if (found < 0) found = man_index_step(screen, column, row, +1);
            if (found >= 0) return found;
        }
    }
    return -1;
}
