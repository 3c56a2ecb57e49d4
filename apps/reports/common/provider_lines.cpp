#include "apps/reports/common/provider_lines.h"

#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/page_image.h"
#include "apps/reports/common/service_detail.h"
#include "base/numbers.h"

namespace {

constexpr char AMOUNT[] = "######.##";
constexpr char SUM[] = "6#.2#";
constexpr char WIDE_SUM[] = "7#.2#";
constexpr char AGE[] = "######";
constexpr char MOST_DAYS[] = "6#";

const char* patient(const char* name) { return rpt_field_value(RPT_PATIENT, name); }

// Line 1: the record's amounts into their slots; the line takes no space.
void add_record(const rpt_group_table& table) {
    for (int i = 0; i < table.column_count; ++i) {
        const rpt_group_column& c = table.columns[i];
        char received[32];
        const char* value = c.field != nullptr ? patient(c.field) : nullptr;
        int width = 9, decimals = 2;
        const char* picture = AMOUNT;
        if (c.kind == RPT_COLUMN_RECEIVED) {
            value = rpt_received_by_you(received);
            picture = SUM;
        } else if (c.kind == RPT_COLUMN_AGE) {
            // The age is computed before SVC_AGE is fetched, so the value placed is the one for
            // this record.
            rpt_compute_age();
            value = patient("SVC_AGE");
            width = 6;
            decimals = 0;
            picture = AGE;
        }
        rpt_place_field(value, 1, RPT_DETAIL, 1, c.field_number, c.column, width, decimals, 0,
                        RPT_ALIGN_LEFT, RPT_TYPE_NUMBER, c.slot, 0, 0, picture);
    }
    --rpt_current_line;
}

// Line 2: the group's name and figures, each slot reset once shown.
void show_group(const rpt_group_table& table) {
    rpt_place_field(patient(table.group_field), 1, RPT_DETAIL, 2, 0, 1, table.name_width, 0, 0,
                    RPT_ALIGN_LEFT, RPT_TYPE_CHAR, 0, 0, 0, table.name_picture);
    for (int i = 0; i < table.column_count; ++i) {
        const rpt_group_column& c = table.columns[i];
        // An age column shows the largest value in its slot, not the sum, and so has width 6 and
        // no decimals.
        const bool most = c.kind == RPT_COLUMN_AGE;
        rpt_place_total(c.slot, most, 1, RPT_DETAIL, 2, 0, c.column, most ? 6 : 9, most ? 0 : 2,
                        RPT_RESET_AFTER, c.closing_slot, 0, c.slot, most ? MOST_DAYS : SUM);
    }
}

void closing_sums(const rpt_group_table& table) {
    for (int i = 0; i < table.sum_count; ++i) {
        const rpt_closing_sum& s = table.sums[i];
        // These slots hold what show_group added through closing_slot. Width 9 fits six digits,
        // the point and two decimals; width 10 takes the picture with seven digits.
        rpt_place_total(s.slot, false, table.closing_level, table.closing_band, table.closing_line, 0,
                        s.column, s.width, 2, 0, 0, 0, 0, s.width > 9 ? WIDE_SUM : SUM);
    }
}

// Line 2's condition: the group field of the current record differs from
// that of the look-ahead record, or there is none; kept in the condition
// byte.
bool group_ends(const rpt_group_table& table) {
    // Only neighbouring records are compared, so level 1 must read in group_field order. For
    // groups A, A, B the test is true on the second A and on B; unsorted A, B, A would print A
    // twice.
    rpt_condition[0] = rpt_lookahead_differs(1, table.group_field);
    return rpt_condition[0] != 0;
}

}  // namespace

void rpt_group_band_line(const rpt_group_table& table, int level, int band, int line) {
    // Returns before any text or line advance, so a record inside a group leaves no blank line and
    // its slots go on adding up.
    if (level == 1 && band == RPT_DETAIL && line == 2 && !group_ends(table)) return;
    rpt_band_text(level, band, line);
    if (level == 1 && band == RPT_DETAIL) {
        if (line == 1) add_record(table);
        if (line == 2) show_group(table);
    } else if (level == table.closing_level && band == table.closing_band && line == table.closing_line) {
        closing_sums(table);
    }
    rpt_next_line();
}

void rpt_group_report_band_line(const rpt_group_table& table, int band, int line) {
    rpt_band_text(0, band, line);
    // The level is tested because band numbers mean different things per level: band 3 is the page
    // footer here but the group footer at level 1.
    if (table.closing_level == 0 && band == table.closing_band && line == table.closing_line) {
        closing_sums(table);
    }
    rpt_next_line();
}

bool rpt_group_line_condition(int level, int band, int line, int field) {
    return !(level == 1 && band == RPT_DETAIL && line == 1 && field != 0);
}

// The definition keeps the text pointers, not copies, so the arrays and strings must outlive it;
// the texts struct itself need not.
rpt_report_def rpt_group_report(const rpt_group_table& table, const rpt_group_texts& texts,
                                 int line_width, int total_slots,
                                 void (*band_line)(int level, int band, int line),
                                 void (*report_band_line)(int band, int line)) {
    rpt_report_def r = rpt_plain_report(line_width, false, 1, total_slots);
    if (texts.page_header != nullptr) {
        r.report_lines[RPT_PAGE_HEADER] = int16_t(texts.page_header_lines);
        r.report_texts[RPT_PAGE_HEADER] = texts.page_header;
    }
    r.level_lines[1][RPT_GROUP_HEADER] = int16_t(texts.column_head_lines);
    r.level_texts[1][RPT_GROUP_HEADER] = texts.column_heads;
    r.level_lines[1][RPT_DETAIL] = 2;
    r.level_texts[1][RPT_DETAIL] = texts.detail;
    // The closing texts go to the same level and band that the band-line routines test, so the
    // sums land on the band whose text was stored for them.
    if (table.closing_level == 0) {
        r.report_lines[table.closing_band] = int16_t(texts.closing_lines);
        r.report_texts[table.closing_band] = texts.closing;
    } else {
        r.level_lines[table.closing_level][table.closing_band] = int16_t(texts.closing_lines);
        r.level_texts[table.closing_level][table.closing_band] = texts.closing;
    }
    r.report_band_line = report_band_line;
    r.band_line = band_line;
    r.line_condition = rpt_group_line_condition;
    return r;
}

// The caller supplies the buffer, with room for at least 9 characters and a NUL. Amounts of
// 100.00, 25.50 and 10.00 give 135.50.
const char* rpt_received_by_you(char* text) {
    const double sum = str_to_real(rpt_field_value(RPT_PATIENT, "PAID_YOU_AMT1")) +
                       str_to_real(rpt_field_value(RPT_PATIENT, "PAID_YOU_AMT2")) +
                       str_to_real(rpt_field_value(RPT_PATIENT, "PAID_YOU_AMT3"));
    return str_format_real(text, sum, 9, 2);
}
