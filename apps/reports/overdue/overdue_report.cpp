/*
 * Prints the services still owed to the provider by giving the shared report machinery its tables
 * and callbacks. overdue_main passes rpt_report_main the settings, the definition, the selection
 * and the sort key. The selection and the key both take the age from overdue_age, so a service is
 * chosen and ordered by the same figure.
 */
#include "apps/reports/overdue/overdue_report.h"

#include <cstdio>
#include <cstring>

#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/service_detail.h"
#include "base/dates.h"
#include "base/numbers.h"

namespace {

// Detail lines 13 on; lines 1 to 12 are those of every statement.
const std::vector<const char*> service_lines = rpt_service_texts({
    "Insurance                       Benefit paid  Benefit pd  Went towards",
    "Co:       Date sub   Date recd  to Provider   to you      Decductable",
    "========= ========   =========  =========     =========   =========",
    "#1                                                                 ",
    "#2                                                                 ",
    "#3                                                                 ",
    "",
});
const char* const payment_heading[] = {
    nullptr,
    "Personal",
    "payments  Date:      Check# Amount:   Full Amt  Memo",
    "========  ========   ====== ========= ========= ==========",
};

constexpr rpt_service_layout LAYOUT = {59, false, false};

// The definition takes a function of level, band and line alone, so this one supplies the layout.
void band_line(int level, int band, int line) { rpt_service_band_line(LAYOUT, level, band, line); }

constexpr int AGE_WIDTH = 6;

const char* field_in(const uint8_t* record, const char* name) {
    return rpt_field_in(RPT_PATIENT, name, const_cast<uint8_t*>(record));
}

}  // namespace

// Must stay below service_lines, because objects of one file are initialised in the order of their
// definitions.
const rpt_report_def overdue_report = rpt_service_report(service_lines, payment_heading, band_line);
const rpt_report_settings overdue_settings = {
    "OVERDUE", 'N', "#######", "      0", 16, 2, 19, 4, 20, 6, 82, true,
};

int32_t overdue_age(const uint8_t* record) {
    const char* stored = field_in(record, "SVC_AGE");
    if (str_to_real(field_in(record, "PROV_AMT_DUE")) <= 0) return static_cast<int32_t>(str_to_real(stored));
    char today[16], served[9];
    // Only the 8 date characters are taken and then terminated, ready for dt_day_number. A service
    // of 1 March seen on 15 March has an age of 14.
    std::memcpy(served, field_in(record, "DR_SERVICE_DATE"), 8);
    served[8] = '\0';
    return dt_day_number(dt_today(today)) - dt_day_number(served);
}

char* overdue_sort_key(char* key, const uint8_t* record) {
    str_format_real(key, double(overdue_age(record)), AGE_WIDTH, 0);
    // The blanks in front make text order follow number order, "    45" before "   120". The key
    // needs 7 bytes.
    key[AGE_WIDTH] = '\0';
    return key;
}

bool overdue_select(int level) {
    if (level != 1) return true;
    const uint8_t* record = rpt_files[RPT_PATIENT].record;
    // Both conditions are stored before they are combined, so rpt_condition[1] is set even when
    // the first one fails. With 30 typed, an age of 30 passes and 29 does not.
    rpt_condition[0] = overdue_age(record) >= str_to_real(rpt_option);
    rpt_condition[1] = str_to_real(rpt_field_value(RPT_PATIENT, "PROV_AMT_DUE")) != 0;
    return rpt_condition[0] && rpt_condition[1];
}

int overdue_main() { return rpt_report_main("OVERDUE", overdue_settings, overdue_report, overdue_select, overdue_sort_key); }
