// KINFIX, the file-recovery program of the family-member file KINREC1.
#include "apps/recovery/common/fix_main.h"

int main() { return fix_main(fix_family_set); }
