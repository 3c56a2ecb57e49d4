// The quit question of the data-entry programs.
#pragma once

// "Quit Database (Y/N)?" as a one-letter prompt with the answer Y given;
// true when the operator answered Y and did not leave with Esc.
bool dep_ask_quit();
