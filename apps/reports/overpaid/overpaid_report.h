// OVERPAID: the services on which the provider has been paid more than the
// charge, so that an amount is due back to the patient, in the order of
// their service dates; each with its insurers and the payments made for
// it, one patient's services to a page.
#pragma once

#include <cstdint>

#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_options.h"

extern const rpt_report_def overpaid_report;
extern const rpt_report_settings overpaid_settings;

// Sort key of TEMP1.IDX: DR_SERVICE_DATE as year, month and day (the file
// keeps it in the country's order, which is not date order across years).
char* overpaid_sort_key(char* key, const uint8_t* record);
// Selection: YOU_AMT_DUE above the amount typed as the report option.
bool overpaid_select(int level);
// Sets the report up and runs it; the program's exit code.
int overpaid_main();
