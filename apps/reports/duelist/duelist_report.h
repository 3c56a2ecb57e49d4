// DUELIST: one line per provider over every service: the charges, the
// amount due to the provider, what the patient paid and received and the
// longest time a service has been owing; the totals at the end.
#pragma once

#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_options.h"

extern const rpt_report_def duelist_report;
extern const rpt_report_settings duelist_settings;

// Sets the report up and runs it; the program's exit code.
int duelist_main();
