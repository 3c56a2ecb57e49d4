/*
 * Defines the provider balance list as data for the shared group-line routines, with lines grouped
 * by DOC_NAME and four sums carried into the report footer. duelist_main passes no selection test,
 * so every record counts, and the wrappers below supply this report's table when a band line is
 * printed.
 */
#include "apps/reports/duelist/duelist_report.h"

#include "apps/reports/common/provider_lines.h"
#include "apps/reports/common/service_detail.h"

namespace {

const char* const page_header[] = {
    nullptr,
    "         List of providers and balances yet due:",
    "         =======================================",
    "",
};
const char* const column_heads[] = {
    nullptr,
    "                                                                        Days",
    "Provider                      Charge     Amt due   You paid   You recd. Overdue",
    "============================ =========  =========  =========  ========= =======",
};
const char* const provider_lines[] = {nullptr, rpt_blanks(79), rpt_blanks(78)};
const char* const report_footer[] = {
    nullptr,
    "                            ========= =========   ========== ==========",
    rpt_blanks(71),
    "",
};

// Line 1 adds SVC_CHG to slot 5, PROV_AMT_DUE to 1, TOT_U_PAID to 10, what
// the patient received to 8 and the age (field 1, hidden) to 12; line 2
// shows them, the sums adding to 6, 7, 11 and 9 for the footer.
const rpt_group_column columns[] = {
    {RPT_COLUMN_AMOUNT, "SVC_CHG", 30, 5, 0, 6},
    {RPT_COLUMN_AMOUNT, "PROV_AMT_DUE", 41, 1, 0, 7},
    {RPT_COLUMN_AMOUNT, "TOT_U_PAID", 52, 10, 0, 11},
    {RPT_COLUMN_RECEIVED, nullptr, 63, 8, 0, 9},
    {RPT_COLUMN_AGE, nullptr, 73, 12, 1, 0},
};
// Four sums for five columns: the age has no closing slot, hence its final 0 above, and no total.
// The last sum covers columns 62 to 71, the length of the blank footer line.
const rpt_closing_sum sums[] = {{6, 29, 9}, {7, 39, 9}, {11, 51, 10}, {9, 62, 10}};
// The name is 28 wide, leaving column 29 blank before the charges in column 30.
const rpt_group_table table = {
    "DOC_NAME", 28, "30S", columns, 5, 0, RPT_REPORT_FOOTER, 2, sums, 4,
};

void band_line(int level, int band, int line) { rpt_group_band_line(table, level, band, line); }
void report_band_line(int band, int line) { rpt_group_report_band_line(table, band, line); }

}  // namespace

// The 12 total slots must cover the highest slot number in columns, which is the age's 12.
const rpt_report_def duelist_report = rpt_group_report(
    table, {page_header, 3, column_heads, 3, provider_lines, report_footer, 3}, 79, 12, band_line,
    report_band_line);
const rpt_report_settings duelist_settings = {
    "KELDOV", 'C', nullptr, nullptr, 0, 0, 19, 1, 20, 3, 79, true,
};

int duelist_main() { return rpt_report_main("DUELIST", duelist_settings, duelist_report, nullptr); }
