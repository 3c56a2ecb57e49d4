// OVERDUE: the services on which an amount is still owed to the provider
// after a number of days, oldest first; each with its insurers and the
// payments made for it, one patient's services to a page.
#pragma once

#include <cstdint>

#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_options.h"

extern const rpt_report_def overdue_report;
extern const rpt_report_settings overdue_settings;

// The age in days of the PATIEN1 record in buffer as the report prints it:
// counted to today while PROV_AMT_DUE is above 0, else as stored.
int32_t overdue_age(const uint8_t* record);
// Sort key of TEMP1.IDX: that age, right-aligned in 6 characters.
char* overdue_sort_key(char* key, const uint8_t* record);
// Selection: that age at least the days typed as the report option, and
// PROV_AMT_DUE not 0.
bool overdue_select(int level);
// Sets the report up and runs it; the program's exit code.
int overdue_main();
