/*
 * Passes a device failure to the one handler kept in g_handler and returns its answer unchanged,
 * and sets the two keyboard signals to be ignored.
 */
#include "platform/critical_error.h"

#include <signal.h>

namespace {
critical_error_handler g_handler = nullptr;
}

void platform_set_critical_error_handler(critical_error_handler handler) {
    g_handler = handler;
}

int platform_critical_error(uint8_t code, uint16_t ax, uint16_t device_word) {
    if (g_handler == nullptr) {
        return CRIT_ANSWER_FAIL;
    }
    return g_handler(critical_error_info{code, ax, device_word});
}

void platform_ignore_break() {
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
}
