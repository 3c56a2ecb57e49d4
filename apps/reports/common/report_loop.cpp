/*
 * Walks the records of a report and lays its bands into the page image, breaking pages as it goes.
 * rpt_use_report installs the hooks that lead the run control to rpt_run_report, which picks the
 * one-level or the two-level loop. The loops take records and call the band drivers, and those
 * print line by line through the report's routines. A group header can end a page, and a new page
 * can print a group header, so rpt_current_line, rpt_page_header_printed, rpt_state_word and the
 * had and present flags must be right before rpt_end_page is called.
 */
#include "apps/reports/common/report_loop.h"

#include <algorithm>

#include "apps/memo/memo_chain.h"
#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/memo_placement.h"
#include "apps/reports/common/page_image.h"
#include "apps/reports/common/printer_codes.h"
#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_control.h"
#include "apps/reports/common/run_options.h"

// Indexed by the level number, which starts at 1, hence the extra element.
int rpt_state_word[RPT_LEVEL_COUNT + 1] = {};
// Set to false before a page is left, so that rpt_new_page prints the page header; rpt_new_page
// sets it again.
bool rpt_page_header_printed = false;
const rpt_report_def* rpt_report = nullptr;

namespace {

// Set while a group header is printed, so that a header moved to the next
// page is known to be there.
bool g_group_header_printed = false;
// Set while the memo text held over from the last page is placed.
bool g_continuing = false;

bool valid_level(int level) { return level >= 1 && level <= RPT_LEVEL_COUNT; }

int report_lines(int band) { return rpt_report != nullptr ? rpt_report->report_lines[band] : 0; }

int level_lines(int level, int band) {
    return rpt_report != nullptr && valid_level(level) ? rpt_report->level_lines[level][band] : 0;
}

int header_lines() { return report_lines(RPT_PAGE_HEADER); }

// Lines the group header needs below the current line.
int header_needs(int level) {
    // Indexed without a check: a report must be set and the level valid. With keep_lines 6 and a
    // 2-line header the answer is 6; with keep_lines 0 it is 2.
    return std::max<int>(rpt_report->keep_lines[level], level_lines(level, RPT_GROUP_HEADER));
}

// True when the page header and the group header leave a line of the page
// for what follows: only then is the header repeated on a new page (a
// header repeated on a page it fills would move on to the next page, and
// the next, for ever).
bool header_leaves_room(int level) {
    return header_lines() + header_needs(level) < rpt_body_end();
}

void build_bands() {
    rpt_build_bands();
    rpt_reset_memo_slots();
}

void two_level_loop() {
    rpt_level_first(1);
    rpt_report_band(RPT_REPORT_HEADER);
    rpt_page_header();
    rpt_levels[1].footer_pending = false;
    rpt_state_word[1] = 0;
    // State 2 with had covers a record that the group break below has already taken: it may be the
    // last, with present false, and its detail is still to be printed.
    while (rpt_levels[1].present || (rpt_state_word[1] == 2 && rpt_levels[1].had)) {
        // After a group break the state is 2 and the next record is already taken; taking another
        // here would skip one.
        if (rpt_state_word[1] == 0) {
            rpt_level_next(1);
            rpt_group_header(1);
        }
        rpt_detail(1);
        // Cleared for each level-1 record and set by rpt_detail(2), so the level-2 footer follows
        // only when a level-2 record was printed.
        rpt_levels[2].footer_pending = false;
        if (rpt_levels[2].present) {
            rpt_group_header(2);
            while (rpt_levels[2].present) {
                rpt_level_next(2);
                rpt_detail(2);
            }
        }
        if (rpt_levels[2].footer_pending) rpt_level_footer(2);
        rpt_state_word[1] = 0;
        if (rpt_group_break(1)) {
            // State 1 keeps rpt_new_page from repeating the old group's header if the footer runs
            // onto a new page. rpt_group_footer leaves state 2, so the rpt_end_page below can
            // print the header of the next group.
            rpt_state_word[1] = 1;
            rpt_group_footer(1);
            if (rpt_levels[1].present) {
                rpt_level_next(1);
            } else {
                // With present and had both false the loop ends, and the page started below gets
                // no group header.
                rpt_levels[1].had = false;
            }
            rpt_page_header_printed = false;
            rpt_end_page(1);
        }
    }
    if (rpt_levels[1].footer_pending) rpt_level_footer(1);
}

void one_level_loop() {
    rpt_level_first(1);
    rpt_report_band(RPT_REPORT_HEADER);
    rpt_page_header();
    rpt_levels[1].footer_pending = false;
    // Printed once here; on later pages rpt_new_page repeats it when the level's reprint is set.
    if (rpt_levels[1].present) rpt_group_header(1);
    while (rpt_levels[1].present) {
        rpt_level_next(1);
        rpt_detail(1);
    }
    if (rpt_levels[1].footer_pending) rpt_level_footer(1);
}

}  // namespace

// Keeps a pointer, not a copy, so the report must outlive the run. Call it before rpt_init, which
// already uses the totals and bands hooks.
void rpt_use_report(const rpt_report_def& report) {
    rpt_report = &report;
    rpt_build_bands_hook = build_bands;
    rpt_run_report_hook = rpt_run_report;
    rpt_load_printer_codes_hook = rpt_load_printer_codes;
    rpt_opening_codes_hook = rpt_send_opening_codes;
    rpt_closing_codes_hook = rpt_send_closing_codes;
    rpt_reset_totals_hook = rpt_reset_totals;
}

int rpt_body_end() { return rpt_page_length - report_lines(RPT_PAGE_FOOTER); }

void rpt_run_report() {
    if (rpt_report == nullptr) return;
    rpt_current_line = 1;
    rpt_page_number = 1;
    rpt_page_has_content = false;
    rpt_page_header_printed = false;
    rpt_in_report_band = false;
    rpt_pending_blank_lines = 0;
    for (int& state : rpt_state_word) state = 0;
    // The bands hook in rpt_init builds the image; this covers a run started without it.
    if (rpt_page.empty()) build_bands();
    if (rpt_report->two_levels) {
        two_level_loop();
    } else {
        one_level_loop();
    }
    // The loops leave the last page in the image. It must be printed before the report footer,
    // because rpt_report_band clears the image.
    if (rpt_page_has_content) {
        rpt_page_footer();
        rpt_print_page();
    }
    rpt_report_band(RPT_REPORT_FOOTER);
}

bool rpt_group_break(int level) {
    if (rpt_report == nullptr || rpt_report->group_break == nullptr) return false;
    return rpt_report->group_break(level);
}

void rpt_report_band_line(int band, int line) {
    // A page header may be printed in the middle of a level band, so the band level is put back
    // afterwards.
    const int level = rpt_band_level;
    rpt_band_level = 0;
    rpt_line_has_content = true;
    if (rpt_report != nullptr && rpt_report->report_band_line != nullptr) {
        rpt_report->report_band_line(band, line);
    } else {
        rpt_band_text(0, band, line);
        rpt_next_line();
    }
    rpt_band_level = level;
}

void rpt_band_line(int level, int band, int line) {
    if (rpt_report == nullptr || !valid_level(level)) return;
    rpt_band_level = level;
    rpt_line_has_content = !(band == RPT_DETAIL && rpt_report->blank_detail[level]);
    if (rpt_report->band_line != nullptr) {
        rpt_report->band_line(level, band, line);
    } else {
        rpt_band_text(level, band, line);
        rpt_next_line();
    }
}

void rpt_report_band(int band) {
    rpt_horizontal_offset = 0;
    // A band longer than the page is cut: 80 lines on a 66-line page print as 66.
    const int lines = std::min<int>(report_lines(band), rpt_page_length);
    if (lines <= 0) return;
    rpt_in_report_band = true;
    // A page of its own: nothing the page header left in the image stays.
    rpt_clear_page();
    rpt_current_line = 1;
    for (int i = 1; i <= lines; ++i) rpt_report_band_line(band, i);
    rpt_print_page();
    rpt_current_line = 1;
    rpt_in_report_band = false;
}

void rpt_page_header() {
    rpt_horizontal_offset = 0;
    // The header is the top of the page: it never breaks the page itself.
    const bool was_in_band = rpt_in_report_band;
    rpt_in_report_band = true;
    for (int i = 1; i <= header_lines(); ++i) {
        rpt_abort_check();
        rpt_report_band_line(RPT_PAGE_HEADER, i);
    }
    rpt_in_report_band = was_in_band;
}

void rpt_page_footer() {
    rpt_horizontal_offset = 0;
    const int lines = report_lines(RPT_PAGE_FOOTER);
    if (lines <= 0) return;
    const bool was_in_band = rpt_in_report_band;
    rpt_in_report_band = true;
    // Jumps over the unused body lines to the line after rpt_body_end().
    rpt_current_line = rpt_page_length - lines + 1;
    for (int i = 1; i <= lines; ++i) {
        rpt_abort_check();
        rpt_report_band_line(RPT_PAGE_FOOTER, i);
    }
    rpt_in_report_band = was_in_band;
}

void rpt_group_header(int level) {
    if (rpt_report == nullptr || !valid_level(level)) return;
    const int lines = level_lines(level, RPT_GROUP_HEADER);
    const int needs = header_needs(level);
    if (rpt_body_end() - rpt_current_line + 1 < needs) {
        rpt_page_header_printed = false;
        if (rpt_current_line > header_lines() + 1) {
            // rpt_end_page may print this same header through rpt_new_page. Clearing the flag
            // first shows whether it did, so the header is not printed twice.
            g_group_header_printed = false;
            rpt_end_page(level);
            // The new page began with it.
            if (g_group_header_printed) return;
        }
        // Already at the top of a page: it goes here, whether it fits or not.
    }
    g_group_header_printed = true;
    // A header taller than an empty page is printed there whole, cut at
    // the page's end, without breaking the page inside it.
    const bool taller_than_page = header_lines() + needs > rpt_body_end();
    const bool was_in_band = rpt_in_report_band;
    if (taller_than_page) rpt_in_report_band = true;
    for (int i = 1; i <= lines; ++i) {
        rpt_abort_check();
        rpt_horizontal_offset = 0;
        rpt_band_line(level, RPT_GROUP_HEADER, i);
    }
    rpt_horizontal_offset = 0;
    if (taller_than_page) {
        rpt_in_report_band = was_in_band;
        if (rpt_current_line > rpt_body_end()) {
            // The lines may have run past the body, so the position is pulled back to just below
            // it. header_leaves_room is false for such a header, so the new page does not repeat
            // it.
            rpt_current_line = rpt_body_end() + 1;
            rpt_page_header_printed = false;
            rpt_end_page(level);
        }
    }
    rpt_flush_blank_lines();
}

void rpt_detail(int level) {
    if (!valid_level(level)) return;
    rpt_across_start(level);
    const int lines = level_lines(level, RPT_DETAIL);
    for (int i = 1; i <= lines; ++i) {
        rpt_abort_check();
        // A page break caused by the last line repeats the group header only if another record is
        // present; on earlier lines the rest of this record still follows.
        if (i == lines) rpt_levels[level].had = false;
        rpt_band_line(level, RPT_DETAIL, i);
    }
    rpt_levels[level].footer_pending = true;
    rpt_across_step(level);
    rpt_flush_blank_lines();
}

void rpt_group_footer(int level) {
    if (!valid_level(level)) return;
    rpt_across_start(level);
    const int lines = level_lines(level, RPT_GROUP_FOOTER);
    for (int i = 1; i <= lines; ++i) {
        rpt_abort_check();
        rpt_band_line(level, RPT_GROUP_FOOTER, i);
    }
    rpt_across_step(level);
    rpt_flush_blank_lines();
    // Set after the lines, so that a page break inside the footer still sees the state the caller
    // set.
    rpt_state_word[level] = 2;
}

void rpt_level_footer(int level) {
    if (!valid_level(level)) return;
    const int lines = level_lines(level, RPT_LEVEL_FOOTER);
    for (int i = 1; i <= lines; ++i) {
        rpt_abort_check();
        const bool open = rpt_levels[level].had;
        // A page break before the last line can then repeat the group header although the records
        // are finished. The last line uses the real value, and had is restored after each line.
        if (i != lines) rpt_levels[level].had = true;
        rpt_band_line(level, RPT_LEVEL_FOOTER, i);
        rpt_levels[level].had = open;
    }
    rpt_horizontal_offset = 0;
    rpt_flush_blank_lines();
}

void rpt_end_page(int level) {
    if (rpt_current_line <= header_lines()) return;
    if (rpt_current_line > header_lines() + 1) {
        rpt_page_footer();
        rpt_print_page();
        rpt_current_line = 1;
        ++rpt_page_number;
    } else {
        rpt_page_header_printed = true;  // only the header is there: the page is used again
    }
    rpt_new_page(level);
    rpt_horizontal_offset = 0;
}

void rpt_new_page(int level) {
    if (!rpt_page_header_printed) {
        rpt_page_header_printed = true;
        rpt_page_header();
    }
    if (valid_level(level) && rpt_state_word[level] != 1 && rpt_report->reprint[level] &&
        (rpt_levels[level].had || rpt_levels[level].present) && header_leaves_room(level)) {
        rpt_group_header(level);
    }
    if (rpt_memo_pending() && !g_continuing) {
        // rpt_end_page comes back into this method; the flag lets the nested call print the
        // headers without starting a second memo loop.
        g_continuing = true;
        while (rpt_continue_memos() && rpt_memo_pending()) {
            rpt_page_header_printed = false;
            // Makes the page count as used, so that rpt_end_page prints it, provided the body has
            // more than one line.
            rpt_current_line = rpt_body_end();
            rpt_end_page(level);
        }
        g_continuing = false;
        for (size_t slot = 0; slot < rpt_memo_slots.size(); ++slot) {
            int width = 0, lines = 0;
            const rpt_memo_slot& s = rpt_memo_slots[slot];
            // A slot with 4 lines in its picture and 4 or more printed has its remaining text
            // skipped; one that has printed nothing is left alone.
            if (s.printed > 0 && memo_parse_picture(s.picture.c_str(), &width, &lines) &&
                s.printed >= lines) {
                rpt_skip_memo_overflow(int(slot));
            }
        }
    }
}
