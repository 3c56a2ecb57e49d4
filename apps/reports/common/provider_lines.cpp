#include "apps/reports/common/provider_lines.h"

#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/page_image.h"
#include "apps/reports/common/report_def.h"
#include "base/numbers.h"

void rpt_group_amount(const char* value, int line, int field, int column, int width, int decimals,
                      const char* picture, int total) {
    rpt_place_field(value, 1, RPT_DETAIL, line, field, column, width, decimals, 0, RPT_ALIGN_LEFT,
                    RPT_TYPE_NUMBER, total, 0, 0, picture);
}

void rpt_group_text(const char* value, int line, int column, int width, const char* picture) {
    rpt_place_field(value, 1, RPT_DETAIL, line, 0, column, width, 0, 0, RPT_ALIGN_LEFT, RPT_TYPE_CHAR, 0, 0,
                    0, picture);
}

void rpt_group_sum(int level, int band, int line, int slot, bool maximum, int column, int width,
                   const char* picture, int total, bool reset) {
    rpt_place_total(slot, maximum, level, band, line, 0, column, width, maximum ? 0 : 2,
                    reset ? RPT_RESET_AFTER : 0, total, 0, reset ? slot : 0, picture);
}

void rpt_footer_sum(int line, int slot, int column, int width, const char* picture) {
    rpt_place_total(slot, false, 0, RPT_REPORT_FOOTER, line, 0, column, width, 2, 0, 0, 0, 0, picture);
}

const char* rpt_received_by_you(char* text) {
    const double sum = str_to_real(rpt_field_value(RPT_PATIENT, "PAID_YOU_AMT1")) +
                       str_to_real(rpt_field_value(RPT_PATIENT, "PAID_YOU_AMT2")) +
                       str_to_real(rpt_field_value(RPT_PATIENT, "PAID_YOU_AMT3"));
    return str_format_real(text, sum, 9, 2);
}

void rpt_line_takes_no_space() { --rpt_current_line; }

bool rpt_group_ends(const char* field) {
    rpt_condition[0] = rpt_lookahead_differs(1, field);
    return rpt_condition[0] != 0;
}
