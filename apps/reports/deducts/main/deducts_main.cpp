// DEDUCTS (see deducts_report.h).
#include "apps/reports/deducts/deducts_report.h"

int main() { return deducts_main(); }
