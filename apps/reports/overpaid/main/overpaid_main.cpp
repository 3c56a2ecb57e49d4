// OVERPAID (see overpaid_report.h).
#include "apps/reports/overpaid/overpaid_report.h"

int main() { return overpaid_main(); }
