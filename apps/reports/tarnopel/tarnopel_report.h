// TARNOPEL: one line per provider with the charges, what the patient paid
// and received, the longest time a service has been owing and what the
// patient must still pay, over the services that as many insurers as the
// report option says have paid; the totals at the end.
#pragma once

#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_options.h"

extern const rpt_report_def tarnopel_report;
extern const rpt_report_settings tarnopel_settings;

// Selection: RECD_INS equal to the digit typed as the report option.
bool tarnopel_select(int level);
// Sets the report up and runs it; the program's exit code.
int tarnopel_main();
