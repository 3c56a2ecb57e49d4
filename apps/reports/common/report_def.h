// What one report is made of: its band tables (how many lines each band
// has and their texts), the per-level page rules, the line width, the
// printer code letters, and the hooks for what differs per report (the
// band-line routines, the group-break test and the field conditions).
//
// A report program fills one rpt_report_def, hands it to rpt_use_report
// and runs rpt_main (run_control.h); everything else is shared.
//
// Bands: report bands 1 report header, 2 page header, 3 page footer,
// 4 report footer; level bands (per level 1 to 4) 1 group header,
// 2 detail, 3 group footer, 4 level footer. A band with 0 lines is absent.
#pragma once

#include <cstdint>

#include "apps/reports/common/level_walk.h"

constexpr int RPT_BAND_COUNT = 4;
enum : int {
    RPT_REPORT_HEADER = 1,
    RPT_PAGE_HEADER = 2,
    RPT_PAGE_FOOTER = 3,
    RPT_REPORT_FOOTER = 4,
};
enum : int {
    RPT_GROUP_HEADER = 1,
    RPT_DETAIL = 2,
    RPT_GROUP_FOOTER = 3,
    RPT_LEVEL_FOOTER = 4,
};
// Code letters in one attribute string: at most 5 and a NUL.
constexpr int RPT_CODE_LETTERS = 6;

// Per level: the code letters switched at the start and the end of each
// band line (empty: no attribute node).
struct rpt_level_codes {
    char start_off[RPT_CODE_LETTERS];
    char start_on[RPT_CODE_LETTERS];
    char end_off[RPT_CODE_LETTERS];
    char end_on[RPT_CODE_LETTERS];
};

struct rpt_report_def {
    // Lines per band (entry 0 unused).
    int16_t report_lines[RPT_BAND_COUNT + 1];
    int16_t level_lines[RPT_LEVEL_COUNT + 1][RPT_BAND_COUNT + 1];
    // Texts per band: entry i (from 1) is line i's text; null: every line
    // of the band is empty. A text longer than the line width is cut.
    const char* const* report_texts[RPT_BAND_COUNT + 1];
    const char* const* level_texts[RPT_LEVEL_COUNT + 1][RPT_BAND_COUNT + 1];
    // Per level: 1 = the group header is printed again at the top of a new
    // page; lines that must fit below the current line before the group
    // header is printed; 1 = a detail line on which nothing was placed
    // takes no space; records printed side by side, their step and per
    // band whether the band text is cut to the step.
    uint8_t reprint[RPT_LEVEL_COUNT + 1];
    int16_t keep_lines[RPT_LEVEL_COUNT + 1];
    uint8_t blank_detail[RPT_LEVEL_COUNT + 1];
    int16_t across_count[RPT_LEVEL_COUNT + 1];
    int16_t across_step[RPT_LEVEL_COUNT + 1];
    uint8_t across_flags[RPT_LEVEL_COUNT + 1][RPT_BAND_COUNT + 1];
    rpt_level_codes level_codes[RPT_LEVEL_COUNT + 1];
    int line_width;       // characters per printed line
    bool two_levels;      // the two-level loop (else the one-level loop)
    int memo_slots;       // memo slots used (numbered from 0)
    int total_slots;      // total slots used (numbered from 1)
    bool alignment_test;  // ask "Is Report Aligned Correctly?" after the first printed page
    const char* opening_codes;  // code letters sent (off sequences) before the first line
    const char* closing_codes;  // and after the last
    // The band-line routines: compose one line and advance (field_placement.h
    // has the pieces). Null: the line's text alone.
    void (*report_band_line)(int band, int line);
    void (*band_line)(int level, int band, int line);
    // True when the level's group ends after the current record. Null: never.
    bool (*group_break)(int level);
    // True when field number field (from 1) of the band line is to be
    // placed. Null: every field is.
    bool (*line_condition)(int level, int band, int line, int field);
};

// The report in force; set by rpt_use_report.
extern const rpt_report_def* rpt_report;
// Makes the report current and plugs its page image, loop, printer codes
// and totals into the run control's hooks.
void rpt_use_report(const rpt_report_def& report);
