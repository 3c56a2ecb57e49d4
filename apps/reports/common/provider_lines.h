// The pieces of the one-line-per-group reports (TARNOPEL, DUELIST,
// DEDUCTS): a detail line 1 that only adds the record's amounts to the
// report's total slots and takes no space, a line 2 that prints the
// group's sums when the group ends, and the report's closing sums.
#pragma once

// An 'N' field of the record on a level 1 detail line, added to total
// slot (0: none); field is its number for the field conditions (0: always
// shown).
void rpt_group_amount(const char* value, int line, int field, int column, int width, int decimals,
                      const char* picture, int total);
// A 'C' field of the record on a level 1 detail line.
void rpt_group_text(const char* value, int line, int column, int width, const char* picture);
// The sum (or the maximum) of slot as an 'N' field of a level band line,
// added to total (0: none); with reset, slot is reset after placing.
void rpt_group_sum(int level, int band, int line, int slot, bool maximum, int column, int width,
                   const char* picture, int total, bool reset);
// The report footer's sum of slot (no reset).
void rpt_footer_sum(int line, int slot, int column, int width, const char* picture);
// What the patient received from the insurers: PAID_YOU_AMT1 to 3 of the
// current PATIEN1 record, as a text of width 9 with 2 decimals.
const char* rpt_received_by_you(char* text);
// Makes the detail line just composed take no space: the next line is
// composed over it.
void rpt_line_takes_no_space();
// Line 2's condition: the field of the current record differs from that
// of the look-ahead record, or there is none; kept in rpt_condition[0].
bool rpt_group_ends(const char* field);
