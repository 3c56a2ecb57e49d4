// PATFIX, the file-recovery program of the patient set: PATIEN1 (with its
// memo chains) and PATIEN2.
#include "apps/recovery/common/fix_main.h"

int main() { return fix_main(fix_patient_set); }
