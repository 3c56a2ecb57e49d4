/*
 * Sleeps the whole time despite signals: nanosleep leaves the unslept rest in its second argument,
 * and the loop goes on with that.
 */
#include "platform/share_wait.h"

#include <cerrno>
#include <ctime>

void dos_share_wait_ms(int ms) {
    if (ms <= 0) return;
    timespec rest{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}
