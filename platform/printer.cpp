/*
 * Builds the status byte from an environment setting; an unset or empty one counts as ready.
 */
#include "platform/printer.h"

#include <cstdlib>
#include <cstring>

uint8_t bios_printer_status(int port) {
    if (port < 0 || port > 2) {
        port = 0;
    }
    char name[] = "QK_LPT1_STATUS";
    // Index 6 is the digit in the name, so port 2 reads QK_LPT3_STATUS.
    name[6] = static_cast<char>('1' + port);
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0' || std::strcmp(value, "ready") == 0) {
        return PRN_STATUS_NOT_BUSY | PRN_STATUS_SELECTED;
    }
    if (std::strcmp(value, "paper") == 0) {
        return PRN_STATUS_NOT_BUSY | PRN_STATUS_PAPER_OUT | PRN_STATUS_SELECTED | PRN_STATUS_IO_ERROR;
    }
    return PRN_STATUS_NOT_BUSY | PRN_STATUS_IO_ERROR; // offline, and anything unknown
}
