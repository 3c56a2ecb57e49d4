// The one-line-per-group reports (TARNOPEL, DUELIST, DEDUCTS) as a table of
// placements. Level 1 detail line 1 adds the record's amounts to the
// report's total slots and takes no space; line 2, printed when the group
// ends, shows the group's name and the sums (or the maximum) of those
// slots, each adding its figure to a slot of the closing sums and resetting
// the slot it shows; a footer line prints the closing sums.
#pragma once

#include <cstdint>

#include "apps/reports/common/report_def.h"

enum rpt_column_kind : uint8_t {
    RPT_COLUMN_AMOUNT,    // a PATIEN1 amount "######.##"; line 2 its sum
    RPT_COLUMN_RECEIVED,  // what the patient received from the insurers; line 2 its sum
    RPT_COLUMN_AGE,       // SVC_AGE as computed, "######"; line 2 its maximum
};

// One column of detail lines 1 and 2.
struct rpt_group_column {
    rpt_column_kind kind;
    const char* field;  // the PATIEN1 field of an amount
    int column;         // on both lines
    int slot;           // line 1 adds to it; line 2 shows it and resets it
    int field_number;   // line 1's field number for the field conditions (0: none)
    int closing_slot;   // line 2 adds what it shows to it (0: none)
};

// One of the closing sums: the sum of slot, width 9 ("6#.2#") or 10
// ("7#.2#").
struct rpt_closing_sum {
    int slot;
    int column;
    int width;
};

struct rpt_group_table {
    const char* group_field;  // PATIEN1 field whose change ends a group
    int name_width;           // the group's name on line 2, column 1
    const char* name_picture;
    const rpt_group_column* columns;
    int column_count;
    // The line of the closing sums: level 0 (a report band) or 1, its band
    // and line.
    int closing_level, closing_band, closing_line;
    const rpt_closing_sum* sums;
    int sum_count;
};

// The band-line routines of a report of the table: the level band lines
// and the report band lines.
void rpt_group_band_line(const rpt_group_table& table, int level, int band, int line);
void rpt_group_report_band_line(const rpt_group_table& table, int band, int line);
// The field conditions: on detail line 1 every field with a number is
// hidden (it only adds to its slot).
bool rpt_group_line_condition(int level, int band, int line, int field);

// The report table: the page header, the column heads (level 1 group
// header), the two detail lines, the closing band of the texts given
// (null: none; entry 0 of each unused, with its count of lines); one
// level, one memo slot.
struct rpt_group_texts {
    const char* const* page_header;
    int page_header_lines;
    const char* const* column_heads;
    int column_head_lines;
    const char* const* detail;
    const char* const* closing;  // report footer or level 1 footer, as the table says
    int closing_lines;
};
rpt_report_def rpt_group_report(const rpt_group_table& table, const rpt_group_texts& texts,
                                 int line_width, int total_slots,
                                 void (*band_line)(int level, int band, int line),
                                 void (*report_band_line)(int band, int line));

// What the patient received from the insurers: PAID_YOU_AMT1 to 3 of the
// current PATIEN1 record, as a text of width 9 with 2 decimals.
const char* rpt_received_by_you(char* text);
