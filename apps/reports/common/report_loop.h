// The report loop and the band drivers: level 1 walked in the report's
// order (and, in a two-level report, the level-2 records of each level-1
// record), the bands of each record printed into the page image, and a
// new page started whenever the page is full or a level-1 group ends.
//
// A page begins with the page header and, when the page breaks inside a
// group, the group header again and the memo text the last page could not
// hold; it ends with the page footer at the bottom.
#pragma once

#include <cstdint>

// Per level: 0 normal, 1 a group break being handled, 2 after a group footer.
extern int rpt_state_word[];
extern bool rpt_page_header_printed;

// The last line of a page's body: page length minus the page footer.
int rpt_body_end();

// The loop (two levels or one, as the report says).
void rpt_run_report();

// Band 1 (report header) or 4 (report footer): printed alone on a page of
// its own, from the top of an empty page image.
void rpt_report_band(int band);
void rpt_page_header();
void rpt_page_footer();
void rpt_group_header(int level);
void rpt_detail(int level);
void rpt_group_footer(int level);
void rpt_level_footer(int level);
// Ends the current page when something below the page header is on it,
// and starts the next.
void rpt_end_page(int level);
void rpt_new_page(int level);
// The report's group-break test of the level; false without one.
bool rpt_group_break(int level);

// One line of a report band / a level band through the report's routine
// (the line's text alone when it has none).
void rpt_report_band_line(int band, int line);
void rpt_band_line(int level, int band, int line);
