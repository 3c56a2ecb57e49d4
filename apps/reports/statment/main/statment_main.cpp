// STATMENT (see statment_report.h).
#include "apps/reports/statment/statment_report.h"

int main() { return statment_main(); }
