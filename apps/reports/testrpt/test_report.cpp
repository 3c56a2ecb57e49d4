/*
 * Builds a two-level report by hand, services at level 1 and their payments at level 2, without
 * the ready-made service or group definitions. make_report fills a definition with line counts,
 * texts and three callbacks; test_report_main installs the settings, the program's files and that
 * definition, in this order, before rpt_main runs them. For each line the band functions put down
 * the fixed text, then the fields, then move on.
 */
#include "apps/reports/testrpt/test_report.h"

#include <cstdio>

#include "apps/memo/memo_chain.h"
#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/memo_placement.h"
#include "apps/reports/common/page_image.h"
#include "apps/reports/common/program_files.h"
#include "apps/reports/common/run_control.h"

namespace {

const char* const page_header[] = {
    nullptr, "Services and payments",
    "=================================================================================="};
const char* const page_footer[] = {nullptr, "                                            Page"};
const char* const report_footer[] = {nullptr, "Total charged:", "Total paid:"};
const char* const service_lines[] = {nullptr, "", "Charge:            Due:", "Notes:", ""};
const char* const payment_heading[] = {nullptr, "    Payments:"};

// Total slots count from 1, since 0 in field() means that nothing is added up, while memo slots
// count from 0. make_report reserves 2 and 1 of them.
constexpr int CHARGED = 1;  // total slots
constexpr int PAID = 2;
constexpr int NOTES_SLOT = 0;

const char* patient(const char* name) { return rpt_field_value(RPT_PATIENT, name); }
const char* payment(const char* name) { return rpt_field_value(RPT_PAYMENT, name); }

// Shortens rpt_place_field to the arguments that vary in this report. A total other than 0 names
// the slot to which the value is added.
void field(const char* value, int level, int band, int line, int column, int width,
           const char* picture, int type, int total = 0) {
    rpt_place_field(value, level, band, line, 0, column, width, 2, 0, RPT_ALIGN_LEFT, type, total,
                    0, 0, picture);
}

void report_band_line(int band, int line) {
    // Level 0 stands for the bands that belong to the report as a whole.
    rpt_band_text(0, band, line);
    if (band == RPT_PAGE_FOOTER) {
        char number[8];
        std::snprintf(number, sizeof number, "%4d", rpt_page_number);
        field(number, 0, band, line, 50, 4, "4#", RPT_TYPE_NUMBER);
    } else if (band == RPT_REPORT_FOOTER) {
        rpt_place_total(line == 1 ? CHARGED : PAID, false, 0, band, line, 0, 16, 10, 2, 0, 0, 0, 0,
                        "7#.2#");
    }
    // Called for every line, including those that hold only text, so that the next line does not
    // land on this one.
    rpt_next_line();
}

void band_line(int level, int band, int line) {
    rpt_band_text(level, band, line);
    if (level == 1 && band == RPT_DETAIL) {
        switch (line) {
        case 1:
            field(patient("DR_SERVICE_DATE"), level, band, line, 1, 10, "##/##/####", RPT_TYPE_CHAR);
            field(patient("DOC_NAME"), level, band, line, 12, 30, "30S", RPT_TYPE_CHAR);
            field(patient("FIRST_NAME"), level, band, line, 43, 20, "20S", RPT_TYPE_CHAR);
            break;
        case 2:
            // Printing the charge also adds it to CHARGED, as the payment amount below adds to
            // PAID; the report footer reads both slots.
            field(patient("SVC_CHG"), level, band, line, 9, 9, "######.##", RPT_TYPE_NUMBER, CHARGED);
            field(patient("PROV_AMT_DUE"), level, band, line, 25, 9, "######.##", RPT_TYPE_NUMBER);
            break;
        case 3:
            rpt_place_memo(RPT_MEMO_FROM_CHAIN, memo_field_value(patient("NOTES")), nullptr,
                           rpt_files[RPT_PATIENT].data.get(), level, band, line, 0, 8, 0, "50*3", 0,
                           NOTES_SLOT);
            break;
        }
    } else if (level == 2 && band == RPT_DETAIL) {
        field(payment("PAYMENT_DATE"), level, band, line, 5, 10, "##/##/####", RPT_TYPE_CHAR);
        field(payment("PAYMENT_AMOUNT"), level, band, line, 17, 9, "######.##", RPT_TYPE_NUMBER, PAID);
        field(payment("PAYMENT_DESC"), level, band, line, 28, 20, "20S", RPT_TYPE_CHAR);
    }
    rpt_next_line();
}

// One test serves both levels, with the level passed through.
bool group_break(int level) { return rpt_lookahead_differs(level, "PATK1"); }

rpt_report_def make_report() {
    // The definition starts zeroed, so a band not named below has no lines and no texts.
    rpt_report_def r{};
    r.report_lines[RPT_PAGE_HEADER] = 2;
    r.report_lines[RPT_PAGE_FOOTER] = 1;
    r.report_lines[RPT_REPORT_FOOTER] = 2;
    r.report_texts[RPT_PAGE_HEADER] = page_header;
    r.report_texts[RPT_PAGE_FOOTER] = page_footer;
    r.report_texts[RPT_REPORT_FOOTER] = report_footer;
    // The four lines are a blank one that carries only fields, the charge, the notes and a blank
    // spacer. Entry 0 of service_lines is not counted.
    r.level_lines[1][RPT_DETAIL] = 4;
    r.level_texts[1][RPT_DETAIL] = service_lines;
    r.level_lines[2][RPT_GROUP_HEADER] = 1;
    r.level_texts[2][RPT_GROUP_HEADER] = payment_heading;
    // The payment line has fields but no text, so its entry in level_texts stays null.
    r.level_lines[2][RPT_DETAIL] = 1;
    for (int level = 1; level <= RPT_LEVEL_COUNT; ++level) {
        r.reprint[level] = 1;
        r.across_count[level] = 1;
    }
    r.line_width = 82;
    r.two_levels = true;
    r.memo_slots = 1;
    r.total_slots = 2;
    r.report_band_line = report_band_line;
    r.band_line = band_line;
    r.group_break = group_break;
    return r;
}

}  // namespace

const rpt_report_def test_report = make_report();
const rpt_report_settings test_report_settings = {
    "TESTRPT", 'C', nullptr, nullptr, 0, 0, 19, 1, 20, 3, 82, true,
};

int test_report_main() {
    rpt_settings = &test_report_settings;
    // The report runs on the files of the OVERPAID program entry.
    rpt_use_program(*rpt_find_program("OVERPAID"));
    rpt_use_report(test_report);
    return rpt_main();
}
