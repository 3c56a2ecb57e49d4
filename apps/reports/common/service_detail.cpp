/*
 * Lays out the service statement line by line and holds what report programs share to set up and
 * start a run. rpt_report_main puts a program's settings, files, table and selection hook in place
 * before it calls rpt_main. The table from rpt_service_report carries the report's band_line
 * routine, which through rpt_service_band_line reaches a level 1 detail line, a payment line or a
 * line of text alone. These line routines place the band text first, then any fields, and finish
 * with rpt_next_line. The text tables count from 1, so an entry's index is its line number.
 */
#include "apps/reports/common/service_detail.h"

#include "apps/memo/memo_chain.h"
#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/memo_placement.h"
#include "apps/reports/common/program_files.h"
#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_control.h"
#include "apps/reports/common/run_options.h"

namespace {

constexpr char DATE[] = "##/##/####";
// Nine characters with two decimals, matching the width 9 and decimals 2 passed with it; DATE
// likewise fills its width of 10.
constexpr char AMOUNT[] = "######.##";
constexpr int NOTES_SLOT = 1;

const char* patient(const char* name) { return rpt_field_value(RPT_PATIENT, name); }
const char* payment(const char* name) { return rpt_field_value(RPT_PAYMENT, name); }

// A 'C' field of the line.
void text(int level, int line, const char* value, int column, int width, const char* picture) {
    rpt_place_field(value, level, RPT_DETAIL, line, 0, column, width, 0, 0, RPT_ALIGN_LEFT, RPT_TYPE_CHAR, 0,
                    0, 0, picture);
}

// An 'N' field of the line.
void number(int level, int line, const char* value, int column, int width, int decimals,
            const char* picture) {
    rpt_place_field(value, level, RPT_DETAIL, line, 0, column, width, decimals, 0, RPT_ALIGN_LEFT,
                    RPT_TYPE_NUMBER, 0, 0, 0, picture);
}

// Detail lines 1 to 12 of the three statements.
const char* const service_head[] = {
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
};
// Entry 0 is unused. The last payment field starts in column 49 and is 20 wide, so it ends in 49 +
// 20 - 1 = 68, the length of the blanks.
const char* const payment_texts[] = {nullptr, rpt_blanks(68)};

// Lines 16 to 18: insurer k's dates and amounts.
void insurer_line(const rpt_service_layout& layout, int line, int k) {
    // The order within a row is the order of the five calls below, so the two must change
    // together.
    static const char* const names[3][5] = {
        {"SUB_INS1_DATE", "RECD_INS1_DATE", "PAID_PROV_AMT1", "PAID_YOU_AMT1", "TOWARDS_DEDUCT1"},
        {"SUB_INS2_DATE", "RECD_INS2_DATE", "PAID_PROV_AMT2", "PAID_YOU_AMT2", "TOWARDS_DEDUCT2"},
        {"SUB_INS3_DATE", "RECD_INS3_DATE", "PAID_PROV_AMT3", "PAID_YOU_AMT3", "TOWARDS_DEDUCT3"},
    };
    text(1, line, patient(names[k][0]), 11, 10, DATE);
    text(1, line, patient(names[k][1]), 22, 10, DATE);
    number(1, line, patient(names[k][2]), 33, 9, 2, AMOUNT);
    number(1, line, patient(names[k][3]), 47, 9, 2, AMOUNT);
    number(1, line, patient(names[k][4]), layout.deductible_column, 9, 2, AMOUNT);
}

}  // namespace

void rpt_service_detail_line(const rpt_service_layout& layout, int line) {
    rpt_band_text(1, RPT_DETAIL, line);
    switch (line) {
    case 4:
        text(1, line, patient("DR_SERVICE_DATE"), 1, 10, DATE);
        text(1, line, patient("DOC_NAME"), 12, 30, "30S");
        text(1, line, patient("FIRST_NAME"), 43, 20, "20S");
        text(1, line, patient("SVC_DESC"), 64, 15, "15S");
        break;
    case 5:
        text(1, line, patient("PATIENT_ACCOUNT"), 49, 30, "30S");
        break;
    case 9:
        if (layout.notes) {
            rpt_place_memo(RPT_MEMO_FROM_CHAIN, memo_field_value(patient("NOTES")), nullptr,
                           rpt_files[RPT_PATIENT].data.get(), 1, RPT_DETAIL, line, 0, 24, 0, "50*3", 0,
                           NOTES_SLOT);
        }
        break;
    case 10:
        number(1, line, patient("SVC_CHG"), 1, 9, 2, AMOUNT);
        number(1, line, patient("PROV_AMT_DUE"), 12, 9, 2, AMOUNT);
        break;
    case 11:
        rpt_compute_age();
        break;
    case 12:
        text(1, line, patient("LAST_BILL_DATE"), 17, 10, DATE);
        number(1, line, patient("SVC_AGE"), 42, 6, 0, "######");
        break;
    case 16:
    case 17:
    case 18:
        insurer_line(layout, line, line - 16);
        break;
    case 21:
        if (layout.amount_due_you) number(1, line, patient("YOU_AMT_DUE"), 43, 9, 2, AMOUNT);
        break;
    default:
        break;
    }
    rpt_next_line();
}

void rpt_payment_line(int line) {
    rpt_band_text(2, RPT_DETAIL, line);
    text(2, line, payment("PAYMENT_DATE"), 11, 10, DATE);
    // The check number is placed as a 'C' field, unlike the amounts after it.
    text(2, line, payment("CHECK_NUM"), 22, 6, "######");
    number(2, line, payment("PAYMENT_AMOUNT"), 29, 9, 2, AMOUNT);
    number(2, line, payment("PAYMENT_FULL_AMT"), 39, 9, 2, AMOUNT);
    text(2, line, payment("PAYMENT_DESC"), 49, 20, "20S");
    rpt_next_line();
}

void rpt_text_line(int level, int band, int line) {
    rpt_band_text(level, band, line);
    rpt_next_line();
}

// Only the two detail bands have fields; the level 2 group header, for instance, goes to
// rpt_text_line.
void rpt_service_band_line(const rpt_service_layout& layout, int level, int band, int line) {
    if (level == 1 && band == RPT_DETAIL) {
        rpt_service_detail_line(layout, line);
    } else if (level == 2 && band == RPT_DETAIL) {
        rpt_payment_line(line);
    } else {
        rpt_text_line(level, band, line);
    }
}

// For level 2 the answer is false without looking ahead.
bool rpt_patient_break(int level) { return level == 1 && rpt_lookahead_differs(level, "PATK1"); }

rpt_report_def rpt_plain_report(int line_width, bool two_levels, int memo_slots, int total_slots) {
    rpt_report_def r{};
    // Levels count from 1; entry 0 and whatever is not set here stay zero or null from the r{}
    // above.
    for (int level = 1; level <= RPT_LEVEL_COUNT; ++level) {
        r.reprint[level] = 1;
        r.across_count[level] = 1;
    }
    r.line_width = line_width;
    r.two_levels = two_levels;
    r.memo_slots = memo_slots;
    r.total_slots = total_slots;
    return r;
}

int rpt_report_main(const char* program, const rpt_report_settings& settings,
                    const rpt_report_def& report, bool (*select)(int level),
                    char* (*sort_key)(char* key, const uint8_t* record)) {
    // Keeps the address, not a copy, so the settings must outlive the run.
    rpt_settings = &settings;
    // A copy, so that the report's own sort key replaces the table's for this run only. The name
    // must have an entry, as the result is dereferenced at once.
    rpt_program_files files = *rpt_find_program(program);
    if (sort_key != nullptr) files.sort_key = sort_key;
    rpt_use_program(files);
    rpt_use_report(report);
    rpt_select_hook = select;
    return rpt_main();
}

std::vector<const char*> rpt_service_texts(std::initializer_list<const char*> from_line_13) {
    std::vector<const char*> texts{nullptr};
    texts.insert(texts.end(), std::begin(service_head), std::end(service_head));
    texts.insert(texts.end(), from_line_13);
    return texts;
}

rpt_report_def rpt_service_report(const std::vector<const char*>& detail_texts,
                                  const char* const* payment_heading,
                                  void (*band_line)(int level, int band, int line)) {
    rpt_report_def r = rpt_plain_report(82, true, 2, 0);
    r.level_lines[1][RPT_DETAIL] = int16_t(detail_texts.size() - 1);
    // Points into the caller's vector, which must live as long as the table and not grow or be
    // reassigned meanwhile, since that can move its storage.
    r.level_texts[1][RPT_DETAIL] = detail_texts.data();
    r.level_lines[2][RPT_GROUP_HEADER] = 3;
    r.level_texts[2][RPT_GROUP_HEADER] = payment_heading;
    r.level_lines[2][RPT_DETAIL] = 1;
    r.level_texts[2][RPT_DETAIL] = payment_texts;
    r.band_line = band_line;
    r.group_break = rpt_patient_break;
    return r;
}
