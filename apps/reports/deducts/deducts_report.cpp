/*
 * Defines the deductibles report as data for the shared group-line routines, with lines grouped by
 * FIRST_NAME and three sums carried into the level footer. deducts_main hands the settings, table
 * and selection test to rpt_report_main; the two band_line wrappers then pass printing back to the
 * shared code together with this report's table.
 */
#include "apps/reports/deducts/deducts_report.h"

#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/provider_lines.h"
#include "apps/reports/common/service_detail.h"
#include "base/numbers.h"

namespace {

const char* const column_heads[] = {
    nullptr,
    "                         Deductables Met",
    "                         ===============",
    "Family Member Name   Ins. Co 1   Ins. Co 2   Ins. Co 3",
    "==================   ==========  =========   =========",
};
const char* const member_lines[] = {nullptr, rpt_blanks(77), rpt_blanks(54)};
const char* const footer_lines[] = {
    nullptr,
    "                     ========== ==========  ==========",
    rpt_blanks(54),
};

// Line 1 adds the three TOWARDS_DEDUCT amounts (fields 1 to 3, hidden) to
// slots 3, 2 and 1; line 2 shows the member's sums, adding them to 4, 5
// and 6 for the level footer.
const rpt_group_column columns[] = {
    {RPT_COLUMN_AMOUNT, "TOWARDS_DEDUCT1", 23, 3, 1, 4},
    {RPT_COLUMN_AMOUNT, "TOWARDS_DEDUCT2", 34, 2, 2, 5},
    {RPT_COLUMN_AMOUNT, "TOWARDS_DEDUCT3", 46, 1, 3, 6},
};
// Slot, column and width, set under the rules of the footer's first line: the last sum covers
// columns 45 to 54, the length of the blank line.
const rpt_closing_sum sums[] = {{4, 22, 10}, {5, 33, 10}, {6, 45, 10}};
const rpt_group_table table = {
    "FIRST_NAME", 20, "20S", columns, 3, 1, RPT_LEVEL_FOOTER, 2, sums, 3,
};

void band_line(int level, int band, int line) { rpt_group_band_line(table, level, band, line); }
void report_band_line(int band, int line) { rpt_group_report_band_line(table, band, line); }

}  // namespace

const rpt_report_def deducts_report = rpt_group_report(
    table, {nullptr, 0, column_heads, 4, member_lines, footer_lines, 2}, 79, 6, band_line, report_band_line);
const rpt_report_settings deducts_settings = {
    "KELDOV", 'C', nullptr, nullptr, 0, 0, 19, 1, 20, 3, 79, true,
};

bool deducts_select(int level) {
    if (level != 1) return true;
    static const char* const amounts[] = {"TOWARDS_DEDUCT1", "TOWARDS_DEDUCT2", "TOWARDS_DEDUCT3"};
    // All three flags are set before the test, so none keeps the previous record's value. Amounts
    // of 0, 25.00 and 0 give false, true, false, and the record is taken.
    for (int k = 0; k < 3; ++k) rpt_condition[k] = str_to_real(rpt_field_value(RPT_PATIENT, amounts[k])) != 0;
    return rpt_condition[0] || rpt_condition[1] || rpt_condition[2];
}

int deducts_main() { return rpt_report_main("DEDUCTS", deducts_settings, deducts_report, deducts_select); }
