// DUELIST (see duelist_report.h).
#include "apps/reports/duelist/duelist_report.h"

int main() { return duelist_main(); }
