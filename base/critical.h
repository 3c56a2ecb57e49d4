// The DOS critical-error handler and the Ctrl-Break handler: a failing disk
// or printer becomes an ordinary error code of the DOS call, and Ctrl-Break
// never ends a program.
#pragma once

#include <cstdint>

#include "platform/critical_error.h"

// DOS's code of the last critical error (0 write-protect, 2 drive not
// ready, ... 12 general failure), beside it DOS's AX value and the first
// word of the failing device's header.
extern uint8_t crit_error_code;
extern uint16_t crit_error_ax;
extern uint16_t crit_error_device;

// Once: installs crit_handler and brk_handler.
void crit_init();

// Records the error and answers Fail; shows nothing.
int crit_handler(const critical_error_info& info);

// Answers "continue": Ctrl-Break and Ctrl-C are ignored.
void brk_handler();

void crit_clear();
uint8_t crit_last_error();
