#include "apps/reports/tarnopel/tarnopel_report.h"

#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/level_walk.h"
#include "apps/reports/common/program_files.h"
#include "apps/reports/common/provider_lines.h"
#include "apps/reports/common/run_control.h"
#include "apps/reports/common/service_detail.h"
#include "base/numbers.h"

namespace {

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

// Total slots.
enum : int {
    DUE = 1,            // PROV_AMT_DUE of the group's services
    CHARGE = 5,         // SVC_CHG
    CHARGE_SUM = 6,     // the providers' charges, for the report footer
    DUE_SUM = 7,
    RECEIVED = 8,       // what the patient received from the insurers
    RECEIVED_SUM = 9,
    PAID = 10,          // TOT_U_PAID
    PAID_SUM = 11,
    AGE = 12,           // SVC_AGE, for its maximum
};
constexpr char AMOUNT[] = "######.##";
constexpr char SUM[] = "6#.2#";
constexpr char WIDE_SUM[] = "7#.2#";

const char* patient(const char* name) { return rpt_field_value(RPT_PATIENT, name); }

void detail_line(int line) {
    if (line == 2 && !rpt_group_ends("DOC_NAME")) return;
    rpt_band_text(1, RPT_DETAIL, line);
    if (line == 1) {
        rpt_group_amount(patient("SVC_CHG"), line, 0, 30, 9, 2, AMOUNT, CHARGE);
        rpt_group_amount(patient("TOT_U_PAID"), line, 0, 40, 9, 2, AMOUNT, PAID);
        rpt_compute_age();
        char received[32];
        rpt_group_amount(rpt_received_by_you(received), line, 0, 51, 9, 2, SUM, RECEIVED);
        rpt_group_amount(patient("SVC_AGE"), line, 1, 61, 6, 0, "######", AGE);
        rpt_group_amount(patient("PROV_AMT_DUE"), line, 0, 68, 9, 2, AMOUNT, DUE);
        rpt_line_takes_no_space();
    } else {
        rpt_group_text(patient("DOC_NAME"), line, 1, 28, "30S");
        rpt_group_sum(1, RPT_DETAIL, line, CHARGE, false, 30, 9, SUM, CHARGE_SUM, true);
        rpt_group_sum(1, RPT_DETAIL, line, PAID, false, 40, 9, SUM, PAID_SUM, true);
        rpt_group_sum(1, RPT_DETAIL, line, RECEIVED, false, 51, 9, SUM, RECEIVED_SUM, true);
        rpt_group_sum(1, RPT_DETAIL, line, AGE, true, 61, 6, "6#", 0, true);
        rpt_group_sum(1, RPT_DETAIL, line, DUE, false, 68, 9, SUM, DUE_SUM, true);
    }
    rpt_next_line();
}

void band_line(int level, int band, int line) {
    if (level == 1 && band == RPT_DETAIL) {
        detail_line(line);
    } else {
        rpt_text_line(level, band, line);
    }
}

void report_band_line(int band, int line) {
    rpt_band_text(0, band, line);
    if (band == RPT_REPORT_FOOTER && line == 2) {
        rpt_footer_sum(line, CHARGE_SUM, 29, 9, SUM);
        rpt_footer_sum(line, PAID_SUM, 39, 10, WIDE_SUM);
        rpt_footer_sum(line, RECEIVED_SUM, 50, 10, WIDE_SUM);
        rpt_footer_sum(line, DUE_SUM, 61, 9, SUM);
    }
    rpt_next_line();
}

// Line 1's SVC_AGE (field 1) is hidden: the line only adds it up.
bool line_condition(int level, int band, int line, int field) {
    return !(level == 1 && band == RPT_DETAIL && line == 1 && field == 1);
}

rpt_report_def make_report() {
    rpt_report_def r{};
    r.report_lines[RPT_PAGE_HEADER] = 3;
    r.report_texts[RPT_PAGE_HEADER] = page_header;
    r.report_lines[RPT_REPORT_FOOTER] = 3;
    r.report_texts[RPT_REPORT_FOOTER] = report_footer;
    r.level_lines[1][RPT_GROUP_HEADER] = 3;
    r.level_texts[1][RPT_GROUP_HEADER] = column_heads;
    r.level_lines[1][RPT_DETAIL] = 2;
    r.level_texts[1][RPT_DETAIL] = provider_lines;
    for (int level = 1; level <= RPT_LEVEL_COUNT; ++level) {
        r.reprint[level] = 1;
        r.across_count[level] = 1;
    }
    r.line_width = 90;
    r.two_levels = false;
    r.memo_slots = 1;
    r.total_slots = 12;
    r.report_band_line = report_band_line;
    r.band_line = band_line;
    r.line_condition = line_condition;
    return r;
}

}  // namespace

const rpt_report_def tarnopel_report = make_report();
const rpt_report_settings tarnopel_settings = {
    "TARNOPEL", 'N', "#", "2", 24, 2, 21, 4, 22, 6, 90, true,
};

bool tarnopel_select(int level) {
    if (level != 1) return true;
    return str_to_real(patient("RECD_INS")) == str_to_real(rpt_option);
}

int tarnopel_main() {
    rpt_settings = &tarnopel_settings;
    rpt_use_program(*rpt_find_program("TARNOPEL"));
    rpt_use_report(tarnopel_report);
    rpt_select_hook = tarnopel_select;
    return rpt_main();
}
