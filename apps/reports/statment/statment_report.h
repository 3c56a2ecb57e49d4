// STATMENT: an account statement of every service in PATK1 order, with
// its insurers, its notes and the payments made for it, one patient's
// services to a page.
#pragma once

#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_options.h"

extern const rpt_report_def statment_report;
extern const rpt_report_settings statment_settings;

// Sets the report up and runs it; the program's exit code.
int statment_main();
