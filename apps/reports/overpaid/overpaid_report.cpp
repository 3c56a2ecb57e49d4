/*
 * Prints the services with money due back to the patient, using the shared service layout and two
 * callbacks of its own. overpaid_main passes everything to rpt_report_main; overpaid_select then
 * decides on the amount, and overpaid_sort_key turns the service date into a text that sorts by
 * time.
 */
#include "apps/reports/overpaid/overpaid_report.h"

#include <cstdio>
#include <cstring>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/service_detail.h"
#include "base/dates.h"
#include "base/numbers.h"

namespace {

// Detail lines 13 on; lines 1 to 12 are those of every statement.
const std::vector<const char*> service_lines = rpt_service_texts({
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
});
const char* const payment_heading[] = {
    nullptr,
    "Personal",
    "payments  Date:      Check# Amount:   Full Amt  Memo:",
    "========  ========   ====== ========= ========  ====================",
};

constexpr rpt_service_layout LAYOUT = {60, true, true};

void band_line(int level, int band, int line) { rpt_service_band_line(LAYOUT, level, band, line); }

}  // namespace

// Takes service_lines as already built, so it has to follow it in the file.
const rpt_report_def overpaid_report = rpt_service_report(service_lines, payment_heading, band_line);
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
    // Going through the day number leaves the country's order to the date services. With the month
    // first, "03152024" gives "20240315"; a six-digit "031524" followed by blanks first gains the
    // current century.
    const int32_t day = dt_day_number(served);
    char text[32];
    // The remainders hold year, month and day to 4, 2 and 2 digits, so the text has the 8
    // characters that the key is made of.
    std::snprintf(text, sizeof text, "%04d%02d%02d", dt_year_of(day) % 10000, dt_month_of(day) % 100,
                  dt_day_of(day) % 100);
    // The ninth byte is the terminator, so key needs room for 9.
    std::memcpy(key, text, 9);
    return key;
}

bool overpaid_select(int level) {
    if (level != 1) return true;
    // The comparison is strict: with 10.00 typed, 10.00 is left out and 10.01 is printed. With
    // 0.00, every amount above zero is.
    return str_to_real(rpt_field_value(RPT_PATIENT, "YOU_AMT_DUE")) > str_to_real(rpt_option);
}

int overpaid_main() { return rpt_report_main("OVERPAID", overpaid_settings, overpaid_report, overpaid_select, overpaid_sort_key); }
