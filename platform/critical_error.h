// DOS critical errors (INT 24h) and Ctrl-Break.
//
// A DOS service that meets a device failure (drive not ready, write-
// protected disk, printer out of paper) raises a critical error before it
// returns: the installed handler records it and answers; with no handler
// the answer is Fail. The service then returns its ordinary error code.
#pragma once

#include <cstdint>

// Error codes as DOS hands them to the handler (DI's low byte).
enum : uint8_t {
    CRIT_WRITE_PROTECT = 0,
    CRIT_UNKNOWN_UNIT = 1,
    CRIT_NOT_READY = 2,
    CRIT_UNKNOWN_COMMAND = 3,
    CRIT_CRC = 4,
    CRIT_BAD_REQUEST = 5,
    CRIT_SEEK = 6,
    CRIT_UNKNOWN_MEDIA = 7,
    CRIT_SECTOR_NOT_FOUND = 8,
    CRIT_PAPER_OUT = 9,
    CRIT_WRITE_FAULT = 10,
    CRIT_READ_FAULT = 11,
    CRIT_GENERAL_FAILURE = 12,
};

// The handler's answers.
enum : int { CRIT_ANSWER_IGNORE = 0, CRIT_ANSWER_RETRY = 1, CRIT_ANSWER_ABORT = 2, CRIT_ANSWER_FAIL = 3 };

struct critical_error_info {
    uint8_t code;         // one of CRIT_*
    uint16_t ax;          // AH: kind of failure (bit 7 clear: disk), AL: drive (0 = A:)
    uint16_t device_word; // first word of the failing device's header
};

using critical_error_handler = int (*)(const critical_error_info& info);

// Installs the INT 24h handler (null: none).
void platform_set_critical_error_handler(critical_error_handler handler);

// Raised by a DOS service; returns the handler's answer (Fail without one).
int platform_critical_error(uint8_t code, uint16_t ax, uint16_t device_word);

// Ctrl-Break and Ctrl-C never end a program: SIGINT and SIGQUIT are ignored
// (in a terminal in raw mode Ctrl-C arrives as the key 3).
void platform_ignore_break();
