// TESTRPT, a report made of tables only: each service in the order of its
// date (through TEMP1.IDX), its charge and notes, the payments made for
// it, a page per patient, page numbers at the foot of each page and the
// totals on a page of their own at the end. It is none of the suite's six
// reports; it runs their shared machinery from end to end.
#pragma once

#include "apps/reports/common/report_def.h"
#include "apps/reports/common/run_options.h"

extern const rpt_report_def test_report;
extern const rpt_report_settings test_report_settings;

// Sets the report up and runs it; the program's exit code.
int test_report_main();
