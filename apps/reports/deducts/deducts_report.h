// DEDUCTS: the amounts that went towards each family member's deductibles,
// one line per family member with the sums for the three insurers, and
// their totals below.
#pragma once

#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_options.h"

extern const rpt_report_def deducts_report;
extern const rpt_report_settings deducts_settings;

// Selection: a service with any amount towards a deductible.
bool deducts_select(int level);
// Sets the report up and runs it; the program's exit code.
int deducts_main();
