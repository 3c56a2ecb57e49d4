// OVERDUE (see overdue_report.h).
#include "apps/reports/overdue/overdue_report.h"

int main() { return overdue_main(); }
