// KINREC, the family-member data-entry program.
#include "apps/kinrec/main_loop.h"

int main() { return app_main(); }
