// TESTRPT: the test report (see test_report.h).
#include "apps/reports/testrpt/test_report.h"

int main() { return test_report_main(); }
