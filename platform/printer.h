// The BIOS printer status (INT 17h function 02h) of LPT1..LPT3.
//
// A Linux machine has no parallel port to ask, so the status comes from the
// setting QK_LPTn_STATUS (n = 1..3), read on every call: "ready" (the
// default), "offline" or "paper" (out of paper).
#pragma once

#include <cstdint>

constexpr uint8_t PRN_STATUS_NOT_BUSY = 0x80;
constexpr uint8_t PRN_STATUS_PAPER_OUT = 0x20;
constexpr uint8_t PRN_STATUS_SELECTED = 0x10;
constexpr uint8_t PRN_STATUS_IO_ERROR = 0x08;

// The status byte of printer port 0..2 (LPT1..LPT3); other numbers ask LPT1.
uint8_t bios_printer_status(int port);
