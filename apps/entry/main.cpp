// KINREC, the family-member data-entry program.
#include "apps/entry/main_loop.h"

int main() { return app_main(); }
