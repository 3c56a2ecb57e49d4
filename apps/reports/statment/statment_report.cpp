#include "apps/reports/statment/statment_report.h"

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/level_walk.h"
#include "apps/reports/common/program_files.h"
#include "apps/reports/common/run_control.h"
#include "apps/reports/common/service_detail.h"

namespace {

const char* const service_lines[] = {
    nullptr,
    "Service                                 Family Member",
    "Date       Provider                       Name                 Description",
    "========   ============================== ==================== ===============",
    rpt_blanks(78),
    "                                Account Number:                               ",
    "",
    "Charge of  Amount due  Additional Notes:",
    "Service:   Provider:   ==================================================",
    "=========  =========                                                     ",
    rpt_blanks(73),
    rpt_blanks(73),
    "Last Bill Date:            Days overdue:       ",
    "Insurance                       Benefit paid  Benefit pd  Went towards",
    "Co:       Date sub   Date recd  to Provider   to you      Deductable",
    "========= ========   =========  =========     =========   ==========",
    "#1                                                                 ",
    "#2                                                                 ",
    "#3                                                                 ",
    "",
};
const char* const payment_heading[] = {
    nullptr,
    "Personal",
    "payments  Date:      Check# Amount:   Full Amt: Memo:",
    "========  ========   ====== ========= ========= ====================",
};
const char* const payment_lines[] = {nullptr, rpt_blanks(68)};

constexpr rpt_service_layout LAYOUT = {59, true, false};

void band_line(int level, int band, int line) { rpt_service_band_line(LAYOUT, level, band, line); }

rpt_report_def make_report() {
    rpt_report_def r{};
    r.level_lines[1][RPT_DETAIL] = 19;
    r.level_texts[1][RPT_DETAIL] = service_lines;
    r.level_lines[2][RPT_GROUP_HEADER] = 3;
    r.level_texts[2][RPT_GROUP_HEADER] = payment_heading;
    r.level_lines[2][RPT_DETAIL] = 1;
    r.level_texts[2][RPT_DETAIL] = payment_lines;
    for (int level = 1; level <= RPT_LEVEL_COUNT; ++level) {
        r.reprint[level] = 1;
        r.across_count[level] = 1;
    }
    r.line_width = 82;
    r.two_levels = true;
    r.memo_slots = 2;
    r.total_slots = 0;
    r.band_line = band_line;
    r.group_break = rpt_patient_break;
    return r;
}

}  // namespace

const rpt_report_def statment_report = make_report();
const rpt_report_settings statment_settings = {
    "KELDOV", 'C', nullptr, nullptr, 0, 0, 19, 1, 20, 3, 82, true,
};

int statment_main() {
    rpt_settings = &statment_settings;
    rpt_use_program(*rpt_find_program("STATMENT"));
    rpt_use_report(statment_report);
    rpt_select_hook = nullptr;
    return rpt_main();
}
