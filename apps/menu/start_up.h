// ZN's start-up and orderly end.
#pragma once

// The program: start-up, the menu file, the key loop, the end. Ends the
// process with exit code 0 (98 or 99 when an item hands a program over).
int run_main();

// The utility runtime's modules in ZN's order.
void run_start_modules();
