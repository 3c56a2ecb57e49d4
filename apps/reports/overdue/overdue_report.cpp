#include "apps/reports/overdue/overdue_report.h"

#include <cstdio>
#include <cstring>

#include "apps/reports/common/field_placement.h"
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
    "Insurance                       Benefit paid  Benefit pd  Went towards",
    "Co:       Date sub   Date recd  to Provider   to you      Decductable",
    "========= ========   =========  =========     =========   =========",
    "#1                                                                 ",
    "#2                                                                 ",
    "#3                                                                 ",
    "",
};
const char* const payment_heading[] = {
    nullptr,
    "Personal",
    "payments  Date:      Check# Amount:   Full Amt  Memo",
    "========  ========   ====== ========= ========= ==========",
};
const char* const payment_lines[] = {nullptr, rpt_blanks(68)};

constexpr rpt_service_layout LAYOUT = {59, false, false};
constexpr int AGE_WIDTH = 6;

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

const char* field_in(const uint8_t* record, const char* name) {
    return rpt_field_in(RPT_PATIENT, name, const_cast<uint8_t*>(record));
}

}  // namespace

const rpt_report_def overdue_report = make_report();
const rpt_report_settings overdue_settings = {
    "OVERDUE", 'N', "#######", "      0", 16, 2, 19, 4, 20, 6, 82, true,
};

int32_t overdue_age(const uint8_t* record) {
    const char* stored = field_in(record, "SVC_AGE");
    if (str_to_real(field_in(record, "PROV_AMT_DUE")) <= 0) return static_cast<int32_t>(str_to_real(stored));
    char today[16], served[9];
    std::memcpy(served, field_in(record, "DR_SERVICE_DATE"), 8);
    served[8] = '\0';
    return dt_day_number(dt_today(today)) - dt_day_number(served);
}

char* overdue_sort_key(char* key, const uint8_t* record) {
    str_format_real(key, double(overdue_age(record)), AGE_WIDTH, 0);
    key[AGE_WIDTH] = '\0';
    return key;
}

bool overdue_select(int level) {
    if (level != 1) return true;
    const uint8_t* record = rpt_files[RPT_PATIENT].record;
    rpt_condition[0] = overdue_age(record) >= str_to_real(rpt_option);
    rpt_condition[1] = str_to_real(rpt_field_value(RPT_PATIENT, "PROV_AMT_DUE")) != 0;
    return rpt_condition[0] && rpt_condition[1];
}

int overdue_main() {
    rpt_settings = &overdue_settings;
    rpt_program_files program = *rpt_find_program("OVERDUE");
    program.sort_key = overdue_sort_key;
    rpt_use_program(program);
    rpt_use_report(overdue_report);
    rpt_select_hook = overdue_select;
    return rpt_main();
}
