// The page image: a report composes each page in memory, line by line,
// and writes the whole page to the output when it is complete, so that a
// field of a later band line (memo text running down beside other fields,
// a page footer at the bottom) can be placed on a line begun earlier.
//
// Lines 1 to the page length (line 0 is not used), each the line width of
// blanks, with its attribute nodes: where on the line printer codes are
// switched off and on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/reports/common/report_def.h"

constexpr char RPT_TEXT_ALIGNED[] = "Is Report Aligned Correctly?";
constexpr char RPT_TEXT_PRESS_KEY[] = "Press Any Key to Continue";
// Characters of a line that the screen shows.
constexpr int RPT_SCREEN_LINE = 79;
// Column of a node that stands at the end of its line.
constexpr uint8_t RPT_END_OF_LINE = 255;

struct rpt_attr_node {
    uint8_t column;  // from 1; RPT_END_OF_LINE: at the end of the line
    char off[RPT_CODE_LETTERS];
    char on[RPT_CODE_LETTERS];
};

struct rpt_page_line {
    std::string text;                   // line width characters
    std::vector<rpt_attr_node> attrs;   // in column order
};

// The image (entry 0 unused) and the composing state.
extern std::vector<rpt_page_line> rpt_page;
extern int rpt_line_width;
extern int rpt_current_line;        // the line being composed, from 1
extern int16_t rpt_page_number;     // from 1
extern bool rpt_page_has_content;   // a level band was placed on the page
extern int rpt_horizontal_offset;   // added to every column (0: across count 1)

// Allocates the image for rpt_page_length lines of the report's width, cleared.
void rpt_alloc_page();
// Blank-fills every line and empties its attribute nodes.
void rpt_clear_page();
// The image and the band-text store for the report in force.
void rpt_build_bands();
// The stored text of a band line; level 0 for a report band. Empty for a
// line the band does not have.
const std::string& rpt_stored_text(int level, int band, int line);

// The text of a page line, null outside the page.
std::string* rpt_page_text(int line);
// Adds an attribute node to the current line.
void rpt_add_attr(const char* off, const char* on, int column);

// Writes one line to the output: on the screen its first 79 characters,
// on a printer the text with its codes switched at their columns and the
// trailing blanks cut; then CR LF.
void rpt_print_line(const rpt_page_line& line);
// Writes the page (after the alignment test of the first printed page when
// the report asks for it), runs the abort check, clears the page and, on
// the screen, waits for a key with the prompt on row 25.
void rpt_print_page();
