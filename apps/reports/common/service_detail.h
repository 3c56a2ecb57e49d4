// The pieces the six report programs are made of beyond the shared
// machinery: a report table with the settings every report has, the run of
// a program, and the service statement that OVERPAID, OVERDUE and STATMENT
// print for each PATIEN1 record (level 1 detail) with the payments under it
// (level 2). The three statements differ only in a few places, given by
// the layout, and in the texts from detail line 13 on.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "apps/reports/common/report_def.h"

struct rpt_report_settings;

// A report table with what every report has: every level's group header
// printed again on a new page, one record a line (across count 1), the
// line width, the loop and the slot counts; no band yet.
rpt_report_def rpt_plain_report(int line_width, bool two_levels, int memo_slots, int total_slots);

// Runs the named program (its entry in the program files, with its own
// sort key when it has one), with the report's settings, tables and
// selection test (null: every record); the program's exit code.
int rpt_report_main(const char* program, const rpt_report_settings& settings,
                    const rpt_report_def& report, bool (*select)(int level),
                    char* (*sort_key)(char* key, const uint8_t* record) = nullptr);

struct rpt_service_layout {
    int deductible_column;  // TOWARDS_DEDUCT1 to 3 on lines 16 to 18
    bool notes;             // the NOTES memo on line 9 (memo slot 1)
    bool amount_due_you;    // YOU_AMT_DUE on line 21
};

// The level 1 detail texts of a statement: lines 1 to 12, the same in the
// three, then the report's own from line 13 (entry 0 unused).
std::vector<const char*> rpt_service_texts(std::initializer_list<const char*> from_line_13);

// The statement's report table: level 1 detail of the texts (their count
// less entry 0), level 2 group header of the three payment heading texts
// (entry 0 unused), one payment a line; line width 82, two memo slots,
// groups ending where PATK1 changes. band_line is the report's routine,
// which hands its layout to rpt_service_band_line.
rpt_report_def rpt_service_report(const std::vector<const char*>& detail_texts,
                                  const char* const* payment_heading,
                                  void (*band_line)(int level, int band, int line));

// The band-line routine of the three reports.
void rpt_service_band_line(const rpt_service_layout& layout, int level, int band, int line);
// Level 1 detail line of the statement: the band text, the fields, the
// advance.
void rpt_service_detail_line(const rpt_service_layout& layout, int line);
// Level 2 detail line 1: one payment.
void rpt_payment_line(int line);
// A band line that carries only its text.
void rpt_text_line(int level, int band, int line);
// Level 1 groups end where PATK1 changes.
bool rpt_patient_break(int level);

// A text of n blanks (n at most 80), for band lines whose text is blank;
// a constant, so that tables made before the program starts can hold it.
inline constexpr char rpt_spaces[] =
    "                                                                                ";
constexpr const char* rpt_blanks(int n) {
    constexpr int most = int(sizeof rpt_spaces) - 1;
    return rpt_spaces + most - (n < 0 ? 0 : n > most ? most : n);
}
