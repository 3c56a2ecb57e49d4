// The pieces a band-line routine composes its line from: the band's own
// text, fields through their pictures (with field conditions and running
// totals), derived values, and the line advance.
//
// A band-line routine of a report (rpt_report_def::band_line) runs, for
// one line: its line condition (returning at once when it is false: no
// text, no fields, no advance), rpt_band_text, its placements, then
// rpt_next_line. Stepping rpt_current_line back by one before the advance
// makes the line take no space: the next band line is composed over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Alignment and type codes of a placement.
enum : int { RPT_ALIGN_LEFT = 0, RPT_ALIGN_CENTRE = 1, RPT_ALIGN_RIGHT = 2 };
enum : int { RPT_TYPE_CHAR = 0, RPT_TYPE_NUMBER = 1, RPT_TYPE_MEMO = 2 };
// Reset mode that resets a total after placing.
constexpr int RPT_RESET_AFTER = 3;

struct rpt_total_slot {
    double sum = 0;
    double average = 0;
    double maximum = 0;
    double minimum = 32767;
    int16_t count = 0;
};
// Slots numbered from 1 (entry 0 unused), as many as the report uses.
extern std::vector<rpt_total_slot> rpt_totals;

// State of the line being composed.
extern bool rpt_line_has_content;
extern int rpt_pending_blank_lines;
extern bool rpt_in_report_band;  // no page break while set
// The last results of the report's conditions and selection tests.
extern uint8_t rpt_condition[8];

// Sizes the total slots for the report and resets them.
void rpt_reset_totals();
void rpt_total_reset(int slot);
void rpt_total_add(int slot, const char* value);
// The slot, null for a number outside the slots.
rpt_total_slot* rpt_total(int slot);

// Copies length characters into the current page line at the column
// (from 1, plus the horizontal offset), replacing what stood there; what
// runs past the line is cut.
void rpt_put_text(const char* text, size_t length, int column);

// Overlays the text of (level, band, line) on the current page line from
// the horizontal offset: the text's blanks are transparent and its other
// characters go only where the line holds a blank. Level 0: a report band.
void rpt_band_text(int level, int band, int line);

// Places one field: the value formatted through the picture to the width
// (alignment code), at the column (plus the horizontal offset) of the
// current line, unless the field condition hides it. The value is added to
// total_slot first (0: none), hidden or not; with reset mode 3 and keep 0
// reset_slot is reset first. A number that does not fit the width shows
// as '*' over the width, never cut.
void rpt_place_field(const char* value, int level, int band, int line, int field, int column,
                     int width, int decimals, int reset_mode, int align, int type, int total_slot,
                     int keep, int reset_slot, const char* picture);
// Places the sum (maximum: false) or the maximum (true) of a slot as an
// 'N' field of the width and decimals.
void rpt_place_total(int slot, bool maximum, int level, int band, int line, int field, int column,
                     int width, int decimals, int reset_mode, int total_slot, int keep,
                     int reset_slot, const char* picture);

// The report's field condition (level band), field 0 always shown.
bool rpt_line_condition(int level, int band, int line, int field);
// The condition of a report-band field: always true.
bool rpt_report_condition(int band, int line, int field);
// True when the level's look-ahead record differs from the current one in
// the field, or when there is no look-ahead record (the last record ends
// its group).
bool rpt_lookahead_differs(int level, const char* field);

// SVC_AGE := today's day number minus that of DR_SERVICE_DATE, in the
// current PATIEN1 record, when PROV_AMT_DUE is above 0.
void rpt_compute_age();

// Side by side printing; with an across count of 1 the start notes the
// start line and clears the horizontal offset, the step does nothing.
void rpt_across_start(int level);
void rpt_across_step(int level);

char rpt_align_code(int code);
char rpt_type_code(int code);

// Advances the current line after a band line that holds something (a
// page break when it passes the page's last body line, unless a report
// band is being printed); a line without content is held back as a
// pending blank line.
void rpt_next_line();
// Advances over the pending blank lines.
void rpt_flush_blank_lines();
// The level whose band is being printed (page breaks use it).
extern int rpt_band_level;
