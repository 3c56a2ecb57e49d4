// ZN, the menu program.
#include "apps/menu/start_up.h"

int main() { return run_main(); }
