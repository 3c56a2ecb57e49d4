#include "apps/reports/overpaid/overpaid_report.h"

#include <cstdio>
#include <cstring>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/level_walk.h"
#include "apps/reports/common/program_files.h"
#include "apps/reports/common/run_control.h"
#include "apps/reports/common/service_detail.h"
#include "base/dates.h"
#include "base/numbers.h"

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
    "Insurance                       Benefit paid  Benefit pd   Went towards",
    "Co:       Date sub   Date recd  to Provider   to you       Deductable",
    "========= ========   =========  =========     =========    =========",
    "#1                                                                  ",
    "#2                                                                  ",
    "#3                                                                  ",
    "",
    "",
    "AMOUNT OVERPAID TO PROVIDOR AND DUE YOU:           ",
    "",
};
const char* const payment_heading[] = {
    nullptr,
    "Personal",
    "payments  Date:      Check# Amount:   Full Amt  Memo:",
    "========  ========   ====== ========= ========  ====================",
};
const char* const payment_lines[] = {nullptr, rpt_blanks(68)};

constexpr rpt_service_layout LAYOUT = {60, true, true};

void band_line(int level, int band, int line) { rpt_service_band_line(LAYOUT, level, band, line); }

rpt_report_def make_report() {
    rpt_report_def r{};
    r.level_lines[1][RPT_DETAIL] = 22;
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

const rpt_report_def overpaid_report = make_report();
const rpt_report_settings overpaid_settings = {
    "OVERPAID", 'N', "######.##", "     0.00", 14, 2, 19, 4, 20, 6, 82, true,
};

char* overpaid_sort_key(char* key, const uint8_t* record) {
    char served[9];
    std::memcpy(served, rpt_field_in(RPT_PATIENT, "DR_SERVICE_DATE", const_cast<uint8_t*>(record)), 8);
    served[8] = '\0';
    key[0] = '\0';
    // A date that is not one (blank, damaged) sorts first.
    if (!dt_validate(served)) return std::strcpy(key, "00000000");
    const int32_t day = dt_day_number(served);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", dt_year_of(day) % 10000, dt_month_of(day) % 100,
                  dt_day_of(day) % 100);
    std::memcpy(key, text, 9);
    return key;
}

bool overpaid_select(int level) {
    if (level != 1) return true;
    return str_to_real(rpt_field_value(RPT_PATIENT, "YOU_AMT_DUE")) > str_to_real(rpt_option);
}

int overpaid_main() {
    rpt_settings = &overpaid_settings;
    rpt_program_files program = *rpt_find_program("OVERPAID");
    program.sort_key = overpaid_sort_key;
    rpt_use_program(program);
    rpt_use_report(overpaid_report);
    rpt_select_hook = overpaid_select;
    return rpt_main();
}
