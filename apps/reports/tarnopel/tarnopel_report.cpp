/*
 * Prints one line per provider with totals at the end, driven by a group table. The columns name
 * the fields and the slots they are summed in, the closing sums name the slots shown in the
 * footer, and the two band functions pass the table to the shared group printer. tarnopel_select
 * decides which services are counted at all.
 */
#include "apps/reports/tarnopel/tarnopel_report.h"

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/provider_lines.h"
#include "apps/reports/common/service_detail.h"
#include "base/numbers.h"

namespace {

// Entry 0 of these text tables is unused, so an entry's index is its line number and the line
// counts given below leave it out.
const char* const page_header[] = {
    nullptr,
    "                     List of providers and balances yet due:",
    "                     =======================================",
    "",
};
const char* const column_heads[] = {
    nullptr,
    "                                                            Days     YOU",
    "Provider                      Charge   You paid  You recd. Overdue MUST PAY",
    "============================ ========= ========= ========= ======= ========",
};
const char* const provider_lines[] = {nullptr, rpt_blanks(77), rpt_blanks(76)};
const char* const report_footer[] = {
    nullptr,
    "                            ========= ========== ========== =========",
    rpt_blanks(69),
    "",
};

// Line 1 adds SVC_CHG to slot 5, TOT_U_PAID to 10, what the patient
// received to 8, the age (field 1, hidden) to 12 and PROV_AMT_DUE to 1;
// line 2 shows them, the sums adding to 6, 11, 9 and 7 for the footer.
const rpt_group_column columns[] = {
    {RPT_COLUMN_AMOUNT, "SVC_CHG", 30, 5, 0, 6},
    {RPT_COLUMN_AMOUNT, "TOT_U_PAID", 40, 10, 0, 11},
    {RPT_COLUMN_RECEIVED, nullptr, 51, 8, 0, 9},
    {RPT_COLUMN_AGE, nullptr, 61, 12, 1, 0},
    {RPT_COLUMN_AMOUNT, "PROV_AMT_DUE", 68, 1, 0, 7},
};
// Slots 6, 11, 9 and 7 are the ones the columns feed for the footer. The age has 0 in that place
// and no entry here, so it gets no closing total.
const rpt_closing_sum sums[] = {{6, 29, 9}, {11, 39, 10}, {9, 50, 10}, {7, 61, 9}};
// The 5 and the 4 are the lengths of columns and sums, and have to change with those arrays.
const rpt_group_table table = {
    "DOC_NAME", 28, "30S", columns, 5, 0, RPT_REPORT_FOOTER, 2, sums, 4,
};

void band_line(int level, int band, int line) { rpt_group_band_line(table, level, band, line); }
void report_band_line(int band, int line) { rpt_group_report_band_line(table, band, line); }

}  // namespace

const rpt_report_def tarnopel_report = rpt_group_report(
    table, {page_header, 3, column_heads, 3, provider_lines, report_footer, 3}, 90, 12, band_line,
    report_band_line);
const rpt_report_settings tarnopel_settings = {
    "TARNOPEL", 'N', "#", "2", 24, 2, 21, 4, 22, 6, 90, true,
};

bool tarnopel_select(int level) {
    if (level != 1) return true;
    // Both texts are turned into numbers first, so blanks or zeros around a digit do not matter.
    return str_to_real(rpt_field_value(RPT_PATIENT, "RECD_INS")) == str_to_real(rpt_option);
}

int tarnopel_main() { return rpt_report_main("TARNOPEL", tarnopel_settings, tarnopel_report, tarnopel_select); }
