// The program's command-line arguments.
#pragma once

// The number of arguments including the program name (argc).
int arg_count();
// The i-th argument; 0 is the program's own path as DOS gives it. An empty
// text for an index out of range.
const char* arg_value(int i);
