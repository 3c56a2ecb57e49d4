/*
 * Prints the account statement from tables alone: the service lines, the payment heading and the
 * layout are combined into a definition that statment_main runs through rpt_report_main. It has no
 * selection function and no sort key function of its own.
 */
#include "apps/reports/statment/statment_report.h"

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/service_detail.h"

namespace {

// Detail lines 13 on; lines 1 to 12 are those of every statement.
const std::vector<const char*> service_lines = rpt_service_texts({
    "Insurance                       Benefit paid  Benefit pd  Went towards",
    "Co:       Date sub   Date recd  to Provider   to you      Deductable",
    "========= ========   =========  =========     =========   ==========",
    "#1                                                                 ",
    "#2                                                                 ",
    "#3                                                                 ",
    "",
});
const char* const payment_heading[] = {
    nullptr,
    "Personal",
    "payments  Date:      Check# Amount:   Full Amt: Memo:",
    "========  ========   ====== ========= ========= ====================",
};

constexpr rpt_service_layout LAYOUT = {59, true, false};

// Binds this report's layout to the shared line printer, which the definition calls with level,
// band and line.
void band_line(int level, int band, int line) { rpt_service_band_line(LAYOUT, level, band, line); }

}  // namespace

// Uses service_lines, which is initialised first because it is defined higher up.
const rpt_report_def statment_report = rpt_service_report(service_lines, payment_heading, band_line);
const rpt_report_settings statment_settings = {
    "KELDOV", 'C', nullptr, nullptr, 0, 0, 19, 1, 20, 3, 82, true,
};

// The null stands where other reports pass their selection function.
int statment_main() { return rpt_report_main("STATMENT", statment_settings, statment_report, nullptr); }
