// DOCFIX, the file-recovery program of the doctor file DR1.
#include "apps/recovery/common/fix_main.h"

int main() { return fix_main(fix_doctor_set); }
