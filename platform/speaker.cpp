/*
 * Follows one tone at a time: speaker_on notes its start, and speaker_off measures it, logs it and
 * rings the bell if it was long enough. Tones are timed by the program's clock, but the gap
 * between bells by real time.
 */
#include "platform/speaker.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/console.h"

namespace {

constexpr int64_t k_click_ms = 30;

struct speaker_state {
    bool on = false;
    uint16_t divisor = 0;
    unsigned hz = 0;
    int64_t since = 0;
    // Far enough back that the default gap does not hold up the first bell.
    int64_t last_bell = -1000000;
    FILE* log = nullptr;
};

speaker_state g_speaker;

int64_t bell_gap() {
    const char* text = std::getenv("QK_BELL_GAP");
    // Text that is not a number reads as 0, which lets every bell through.
    return (text != nullptr && *text != '\0') ? std::atoll(text) : 250;
}

void ring() {
    const int64_t now = console_real_ms();
    if (now - g_speaker.last_bell >= bell_gap()) {
        g_speaker.last_bell = now;
        console_send("\a");
    }
}

} // namespace

void speaker_start() {
    const char* path = std::getenv("QK_TONES");
    if (path != nullptr && *path != '\0' && g_speaker.log == nullptr) {
        g_speaker.log = std::fopen(path, "w");
        if (g_speaker.log == nullptr) {
            std::fprintf(stderr, "QK_TONES: cannot write %s\n", path);
        }
    }
}

void speaker_on(uint16_t divisor, unsigned hz) {
    // Ends the running tone first, so that it gets its own log line and length.
    if (g_speaker.on) {
        speaker_off();
    }
    g_speaker.on = true;
    g_speaker.divisor = divisor;
    g_speaker.hz = hz;
    g_speaker.since = clock_now_ms();
}

void speaker_off() {
    if (!g_speaker.on) {
        return;
    }
    g_speaker.on = false;
    const int64_t ms = clock_now_ms() - g_speaker.since;
    if (g_speaker.log != nullptr) {
        std::fprintf(g_speaker.log, "%u %lld\n", g_speaker.hz, static_cast<long long>(ms));
        std::fflush(g_speaker.log);
    }
    // A tone of 30 ms rings and one of 29 does not; both have been logged above.
    if (ms >= k_click_ms) {
        ring();
    }
}

bool speaker_sounding() {
    return g_speaker.on;
}

uint16_t speaker_divisor() {
    return g_speaker.divisor;
}

void speaker_bell() {
    ring();
}
