#include "apps/reports/deducts/deducts_report.h"

#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/level_walk.h"
#include "apps/reports/common/program_files.h"
#include "apps/reports/common/provider_lines.h"
#include "apps/reports/common/run_control.h"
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

// Total slots: the member's amounts per insurer, then their sums.
enum : int {
    THIRD = 1,
    SECOND = 2,
    FIRST = 3,
    FIRST_SUM = 4,
    SECOND_SUM = 5,
    THIRD_SUM = 6,
};
constexpr char AMOUNT[] = "######.##";
constexpr char SUM[] = "6#.2#";
constexpr char WIDE_SUM[] = "7#.2#";

const char* patient(const char* name) { return rpt_field_value(RPT_PATIENT, name); }

void detail_line(int line) {
    if (line == 2 && !rpt_group_ends("FIRST_NAME")) return;
    rpt_band_text(1, RPT_DETAIL, line);
    if (line == 1) {
        rpt_group_amount(patient("TOWARDS_DEDUCT1"), line, 1, 23, 9, 2, AMOUNT, FIRST);
        rpt_group_amount(patient("TOWARDS_DEDUCT2"), line, 2, 34, 9, 2, AMOUNT, SECOND);
        rpt_group_amount(patient("TOWARDS_DEDUCT3"), line, 3, 46, 9, 2, AMOUNT, THIRD);
        rpt_line_takes_no_space();
    } else {
        rpt_group_text(patient("FIRST_NAME"), line, 1, 20, "20S");
        rpt_group_sum(1, RPT_DETAIL, line, FIRST, false, 23, 9, SUM, FIRST_SUM, true);
        rpt_group_sum(1, RPT_DETAIL, line, SECOND, false, 34, 9, SUM, SECOND_SUM, true);
        rpt_group_sum(1, RPT_DETAIL, line, THIRD, false, 46, 9, SUM, THIRD_SUM, true);
    }
    rpt_next_line();
}

void footer_line(int line) {
    rpt_band_text(1, RPT_LEVEL_FOOTER, line);
    if (line == 2) {
        rpt_group_sum(1, RPT_LEVEL_FOOTER, line, FIRST_SUM, false, 22, 10, WIDE_SUM, 0, false);
        rpt_group_sum(1, RPT_LEVEL_FOOTER, line, SECOND_SUM, false, 33, 10, WIDE_SUM, 0, false);
        rpt_group_sum(1, RPT_LEVEL_FOOTER, line, THIRD_SUM, false, 45, 10, WIDE_SUM, 0, false);
    }
    rpt_next_line();
}

void band_line(int level, int band, int line) {
    if (level == 1 && band == RPT_DETAIL) {
        detail_line(line);
    } else if (level == 1 && band == RPT_LEVEL_FOOTER) {
        footer_line(line);
    } else {
        rpt_text_line(level, band, line);
    }
}

// Line 1's three amounts (fields 1 to 3) are hidden: the line only adds
// them up.
bool line_condition(int level, int band, int line, int field) {
    return !(level == 1 && band == RPT_DETAIL && line == 1 && field >= 1 && field <= 3);
}

rpt_report_def make_report() {
    rpt_report_def r{};
    r.level_lines[1][RPT_GROUP_HEADER] = 4;
    r.level_texts[1][RPT_GROUP_HEADER] = column_heads;
    r.level_lines[1][RPT_DETAIL] = 2;
    r.level_texts[1][RPT_DETAIL] = member_lines;
    r.level_lines[1][RPT_LEVEL_FOOTER] = 2;
    r.level_texts[1][RPT_LEVEL_FOOTER] = footer_lines;
    for (int level = 1; level <= RPT_LEVEL_COUNT; ++level) {
        r.reprint[level] = 1;
        r.across_count[level] = 1;
    }
    r.line_width = 79;
    r.two_levels = false;
    r.memo_slots = 1;
    r.total_slots = 6;
    r.band_line = band_line;
    r.line_condition = line_condition;
    return r;
}

}  // namespace

const rpt_report_def deducts_report = make_report();
const rpt_report_settings deducts_settings = {
    "KELDOV", 'C', nullptr, nullptr, 0, 0, 19, 1, 20, 3, 79, true,
};

bool deducts_select(int level) {
    if (level != 1) return true;
    rpt_condition[0] = str_to_real(patient("TOWARDS_DEDUCT1")) != 0;
    rpt_condition[1] = str_to_real(patient("TOWARDS_DEDUCT2")) != 0;
    rpt_condition[2] = str_to_real(patient("TOWARDS_DEDUCT3")) != 0;
    return rpt_condition[0] || rpt_condition[1] || rpt_condition[2];
}

int deducts_main() {
    rpt_settings = &deducts_settings;
    rpt_use_program(*rpt_find_program("DEDUCTS"));
    rpt_use_report(deducts_report);
    rpt_select_hook = deducts_select;
    return rpt_main();
}
