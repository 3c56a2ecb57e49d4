/*
 * Turns critical errors into failed DOS calls and keeps the details of the latest one for callers
 * to read.
 */
#include "base/critical.h"

uint8_t crit_error_code = 0;
uint16_t crit_error_ax = 0;
uint16_t crit_error_device = 0;

namespace {
bool g_crit_ready = false;
}

void crit_init() {
    if (g_crit_ready) {
        return;
    }
    g_crit_ready = true;
    platform_set_critical_error_handler(crit_handler);
    brk_handler();
}

int crit_handler(const critical_error_info& info) {
    crit_error_code = info.code;
    crit_error_ax = info.ax;
    crit_error_device = info.device_word;
    return CRIT_ANSWER_FAIL;
}

void brk_handler() {
    platform_ignore_break();
}

// Resets the code alone; the AX value and device word stay.
void crit_clear() {
    crit_error_code = 0;
}

uint8_t crit_last_error() {
    return crit_error_code;
}
