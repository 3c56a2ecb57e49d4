/*
 * Hands control to pw_main and returns its result as exit code.
 */
#include "apps/operators/operator_main.h"

int main() { return pw_main(); }
