// TARNOPEL (see tarnopel_report.h).
#include "apps/reports/tarnopel/tarnopel_report.h"

int main() { return tarnopel_main(); }
