/*
 * Runs the two list views over the manual's text window: the overview with its page numbers and
 * the two-column index. Both lay out a screen page, draw it, mark the selected spot, wait for a
 * key and take the mark off before acting on it. Their position lives in man_viewer, not in
 * locals, so Enter leaves it there for the next visit, while Esc puts back the values saved on
 * entry. The index view also gathers typed letters into a search text and lets man_find_index move
 * the shared position before each redraw.
 */
#include "menus/manual_views.h"

#include <algorithm>
#include <cstring>

#include "base/keyboard.h"
#include "menus/manual_viewer.h"

namespace {

const char* const INDEX_KEY_LINE = "\x18\x19\x1A\x1B PgUp, PgDn, Tab - Swap Columns, Enter - Select, ESC - Abort";

// One key, upper-cased, and whether it was extended.
uint8_t read_key(bool* extended) {
    const uint8_t key = kbd_upcase(kbd_read_hook());
    *extended = kbd_last_extended != 0;
    return key;
}

win_record* text_window() { return man_viewer.text_window; }

// Page counts from 1. The layout starts from the stored start of the page, so a page can be shown
// without laying out those before it.
man_overview_screen overview_screen(int page) {
    return man_overview_layout(man_viewer.manual, man_viewer.overview_pages.start[page], man_window_rows(),
                               man_window_columns());
}

void draw_overview(const man_overview_screen& screen) {
    for (int r = 1; r <= static_cast<int>(screen.lines.size()); ++r)
        man_put_line(screen.lines[static_cast<size_t>(r - 1)], MAN_LIST_ATTRIBUTE, 1, r, text_window());
}

man_index_screen index_screen(int page) {
    return man_index_layout(man_viewer.manual, man_viewer.index_pages.start[page], man_window_rows(),
                            man_window_columns(), man_viewer.index_pages.heading_before[page]);
}

void draw_index(const man_index_screen& screen) {
    // Each index column gets half the width: with 78 columns half is 39 and the columns begin at
    // cells 1 and 40.
    const int half = man_window_columns() / 2;
    for (int column = 0; column < 2; ++column) {
        for (int r = 1; r <= static_cast<int>(screen.rows[column].size()); ++r) {
            const man_index_row& row = screen.rows[column][static_cast<size_t>(r - 1)];
            const uint8_t attribute = row.kind == MAN_ROW_HEADING ? MAN_HEADING_ATTRIBUTE : MAN_LIST_ATTRIBUTE;
            std::string text = row.text;
            // Cutting keeps a long row out of the neighbouring column; the blanks wipe what an
            // earlier page left in the cells.
            text.resize(static_cast<size_t>(half), ' ');
            // Index texts are plain characters: no codes.
            std::replace(text.begin(), text.end(), static_cast<char>(MAN_CODE), ' ');
            // The text is passed on as a zero-ended string, so a zero byte inside it would cut the
            // row short.
            std::replace(text.begin(), text.end(), '\0', ' ');
            win_write(text.c_str(), attribute, 1 + column * half, r, text_window());
        }
    }
    // An odd width leaves one column right of the two.
    if (man_window_columns() % 2 != 0)
        for (int r = 1; r <= man_window_rows(); ++r) win_write(" ", MAN_LIST_ATTRIBUTE, man_window_columns(), r, text_window());
}

void mark_ref(const man_index_screen& screen, uint8_t attribute) {
    // Entry and reference are kept between pages and visits, so they may not fit this screen; then
    // nothing is marked.
    if (man_viewer.index_entry < 0 || man_viewer.index_entry >= static_cast<int>(screen.entries.size())) return;
    const man_index_entry& e = screen.entries[static_cast<size_t>(man_viewer.index_entry)];
    if (man_viewer.index_ref < 0 || man_viewer.index_ref >= static_cast<int>(e.refs.size())) return;
    const man_index_ref& ref = e.refs[static_cast<size_t>(man_viewer.index_ref)];
    const int half = man_window_columns() / 2;
    // Column, position and row of a reference count from 0, window cells from 1. With half 39,
    // column 1 and position 10 the run starts at cell 1 + 39 + 10 = 50.
    win_set_attr_run(ref.length, attribute, 1 + ref.column * half + ref.position, ref.row + 1, text_window());
}

// Makes the same range tests as mark_ref, so the fallback comes back just when no reference is
// marked.
int selected_page(const man_index_screen& screen, int fallback) {
    if (man_viewer.index_entry < 0 || man_viewer.index_entry >= static_cast<int>(screen.entries.size())) return fallback;
    const man_index_entry& e = screen.entries[static_cast<size_t>(man_viewer.index_entry)];
    if (man_viewer.index_ref < 0 || man_viewer.index_ref >= static_cast<int>(e.refs.size())) return fallback;
    return e.refs[static_cast<size_t>(man_viewer.index_ref)].page;
}

// Writes to row 1 of the status window. An empty text blanks the row, because man_put_line fills
// up to the width.
void status_row_text(const std::string& text, uint8_t attribute) {
    win_record* w = man_viewer.status_window;
    if (w == nullptr) return;
    man_put_line(text, attribute, 1, 1, w);
}

}  // namespace

int man_overview_view(int current_page) {
    const man_screen_table& table = man_viewer.overview_pages;
    if (table.count == 0) return current_page;
    // Saved before the clamp below, so Esc restores exactly what was found on entry.
    const int saved_page = man_viewer.overview_page, saved_line = man_viewer.overview_line;
    man_viewer.overview_page = std::clamp(man_viewer.overview_page, 1, table.count);
    man_overview_screen screen = overview_screen(man_viewer.overview_page);
    draw_overview(screen);
    const int rows = static_cast<int>(screen.lines.size());
    const int column = man_window_columns() - 4;
    while (true) {
        // A reference to the viewer's own field: moving the mark changes the position that is kept
        // for the next use.
        int& line = man_viewer.overview_line;
        if (line < 1 || line > rows || screen.pages[static_cast<size_t>(line - 1)] == 0) line = 1;
        // The mark covers four cells near the right edge: with 78 columns, cells 74 to 77.
        win_set_attr_run(4, MAN_SELECT_ATTRIBUTE, column, line, text_window());
        bool extended = false;
        const uint8_t key = read_key(&extended);
        // The mark goes before the key is handled, so no branch below has to remember where it
        // was.
        win_set_attr_run(4, MAN_LIST_ATTRIBUTE, column, line, text_window());
        if (!extended && key == KEY_ENTER) return screen.pages[static_cast<size_t>(line - 1)];
        if (!extended && key == KEY_ESC) {
            man_viewer.overview_page = saved_page;
            man_viewer.overview_line = saved_line;
            return current_page;
        }
        if (!extended) continue;
        if (key == KEY_UP) {
            // Skips lines without a page. When there is none further up, line is not touched and
            // the mark stays.
            for (int l = line - 1; l >= 1; --l)
                if (screen.pages[static_cast<size_t>(l - 1)] != 0) {
                    line = l;
                    break;
                }
        } else if (key == KEY_DOWN) {
            for (int l = line + 1; l <= rows; ++l)
                if (screen.pages[static_cast<size_t>(l - 1)] != 0) {
                    line = l;
                    break;
                }
        } else if ((key == KEY_PGUP && man_viewer.overview_page > 1) ||
                   (key == KEY_PGDN && man_viewer.overview_page < table.count)) {
            // The conditions above let the page move only within 1 to table.count.
            man_viewer.overview_page += key == KEY_PGUP ? -1 : 1;
            line = 1;
            screen = overview_screen(man_viewer.overview_page);
            draw_overview(screen);
        }
    }
}

void man_index_key_line() {
    win_record* w = man_viewer.status_window;
    if (w == nullptr) return;
    std::string line = INDEX_KEY_LINE;
    const size_t width = static_cast<size_t>(w->width);
    // Centres by leading blanks only; man_put_line fills the right side. The 64 characters in a
    // window 78 wide get (78 - 64) / 2 = 7 blanks. The size test keeps the unsigned difference
    // from wrapping round.
    if (line.size() < width) line = std::string((width - line.size()) / 2, ' ') + line;
    man_put_line(line, MAN_KEY_LINE_ATTRIBUTE, 1, 2, w);
}

bool man_find_index(const std::string& search) {
    const man_screen_table& table = man_viewer.index_pages;
    if (table.count == 0 || search.empty()) return false;
    int page = std::clamp(man_viewer.index_page, 1, table.count);
    // A single letter starts a new search from page 1; a longer text goes on from the page where
    // the view stands, so each further letter continues from the place reached before.
    if (search.size() == 1) {
        // Stops at the first page whose last heading is not below the letter: with last headings
        // C, H and M, "G" gives page 2. The loop ends on the last page without testing it, so page
        // is valid either way. The unsigned casts keep characters above 127 after the letters.
        for (page = 1; page < table.count; ++page)
            if (static_cast<uint8_t>(index_screen(page).last_heading) >= static_cast<uint8_t>(search[0])) break;
    }
    for (;; ++page) {
        const man_index_screen screen = index_screen(page);
        const int entry = man_index_find(screen, search);
        // Stored before the result is known: a search that fails leaves the view on the last page
        // it tried.
        man_viewer.index_page = page;
        if (entry >= 0) {
            man_viewer.index_entry = entry;
            man_viewer.index_ref = 0;
            return true;
        }
        if (page >= table.count) return false;
    }
}

int man_index_view(const std::string& topic, int current_page) {
    const man_screen_table& table = man_viewer.index_pages;
    if (table.count == 0) return current_page;
    const int saved[3] = {man_viewer.index_page, man_viewer.index_entry, man_viewer.index_ref};
    status_row_text("", MAN_STATUS_ATTRIBUTE);
    // A topic from the cross references is looked up as written.
    std::string search = topic.substr(0, std::min(topic.size(), MAN_SEARCH_MAX));
    man_viewer.index_page = std::clamp(man_viewer.index_page, 1, table.count);
    // No page has number 0, so the first pass always draws.
    int shown_page = 0;
    man_index_screen screen;
    while (true) {
        // Moves only the position in man_viewer; the page is drawn again below only when its
        // number has changed.
        if (!search.empty()) man_find_index(search);
        if (shown_page != man_viewer.index_page) {
            screen = index_screen(man_viewer.index_page);
            draw_index(screen);
            shown_page = man_viewer.index_page;
            // The entry may come from another page or an earlier visit with more entries.
            if (man_viewer.index_entry >= static_cast<int>(screen.entries.size())) man_viewer.index_entry = 0;
        }
        mark_ref(screen, MAN_SELECT_ATTRIBUTE);
        bool extended = false;
        const uint8_t key = read_key(&extended);
        mark_ref(screen, MAN_LIST_ATTRIBUTE);
        // Keys arrive upper-cased, so A to Z covers both cases. A blank is no editing key and ends
        // the search like other keys.
        const bool editing = !extended && (key == KEY_BACKSPACE || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'));
        if (editing) {
            if (key == KEY_BACKSPACE) {
                if (!search.empty()) search.pop_back();
            } else if (search.size() < MAN_SEARCH_MAX) {
                search += static_cast<char>(key);
            }
            status_row_text("Search For\"" + search + "\" ", MAN_STATUS_ATTRIBUTE);
            continue;
        }
        // A key that does not edit ends the search, so the next letter starts a new one. Clearing
        // it also keeps the top of the loop from pulling the position back to the match.
        if (!search.empty()) {
            search.clear();
            status_row_text("", MAN_STATUS_ATTRIBUTE);
        }
        if (!extended && key == KEY_ENTER) return selected_page(screen, current_page);
        if (!extended && key == KEY_ESC) {
            man_viewer.index_page = saved[0];
            man_viewer.index_entry = saved[1];
            man_viewer.index_ref = saved[2];
            return current_page;
        }
        const int entries = static_cast<int>(screen.entries.size());
        // Past this point at least one entry exists for the reference below to name.
        if (entries == 0) continue;
        // Points into screen, which is replaced only at the top of the loop, so it holds for the
        // rest of the pass.
        const man_index_entry& here = screen.entries[static_cast<size_t>(std::clamp(man_viewer.index_entry, 0, entries - 1))];
        if (extended && (key == KEY_UP || key == KEY_DOWN)) {
            const int next = man_index_step(screen, here.column, here.row, key == KEY_DOWN ? 1 : -1);
            // A negative result means there is no entry to move to; the selection stays.
            if (next >= 0) {
                man_viewer.index_entry = next;
                man_viewer.index_ref = 0;
            }
        } else if (extended && key == KEY_LEFT) {
            if (man_viewer.index_ref > 0) --man_viewer.index_ref;
        } else if (extended && key == KEY_RIGHT) {
            if (man_viewer.index_ref + 1 < static_cast<int>(here.refs.size())) ++man_viewer.index_ref;
        } else if (!extended && key == KEY_TAB) {
            // From the right column to the left one moving as Down from the
            // same row; from the left to the right moving as Up.
            const int ref_row = here.refs[static_cast<size_t>(std::clamp(man_viewer.index_ref, 0, static_cast<int>(here.refs.size()) - 1))].row;
            const int next = here.column == 1 ? man_index_step(screen, 0, ref_row, 1) : man_index_step(screen, 1, ref_row, -1);
            if (next >= 0) {
                man_viewer.index_entry = next;
                man_viewer.index_ref = 0;
            }
        } else if (extended && ((key == KEY_PGUP && man_viewer.index_page > 1) ||
                                (key == KEY_PGDN && man_viewer.index_page < table.count))) {
            // The new number differs from shown_page, so the top of the loop lays out and draws
            // the page.
            man_viewer.index_page += key == KEY_PGUP ? -1 : 1;
            man_viewer.index_entry = 0;
            man_viewer.index_ref = 0;
        }
    }
}
