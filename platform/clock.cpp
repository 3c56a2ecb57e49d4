/*
 * Serves elapsed time, wall time and waits from one shared state that the first call sets up,
 * either on the system clocks or on a virtual clock read from QK_NOW. Virtual time is a fixed
 * start plus a millisecond count, so waits and explicit advances move elapsed and wall time
 * together. Waits run the hook first, then move the count, block, or do both.
 */
#include "platform/clock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

void (*clock_before_wait_hook)() = nullptr;

namespace {

struct clock_state {
    bool ready = false;
    bool virtual_clock = false;
    time_t virtual_start = 0; // local broken-down start, as seconds of timegm
    int64_t virtual_ms = 0;   // virtual milliseconds elapsed
    int64_t real_origin_ns = 0;
};

clock_state g_clock;

int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Parses "YYYY-MM-DD HH:MM:SS"; false when the text is not such a moment.
bool parse_moment(const char* text, time_t* out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // The trailing %c catches extra text: a seventh conversion makes the count differ from 6 and
    // the moment is refused.
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
        return false;
    }
    if (y < 1980 || y > 2107 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 ||
        s > 59 || h < 0 || mi < 0 || s < 0) {
        return false;
    }
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    *out = timegm(&t);
    return true;
}

void ensure_ready() {
    if (g_clock.ready) {
        return;
    }
    // The real clock's zero is taken here, so elapsed time counts from the first call that needs
    // the clock. An empty QK_NOW counts as unset; a malformed one ends the program with status 2.
    g_clock.ready = true;
    g_clock.real_origin_ns = monotonic_ns();
    const char* now = std::getenv("QK_NOW");
    if (now != nullptr && *now != '\0') {
        if (parse_moment(now, &g_clock.virtual_start)) {
            g_clock.virtual_clock = true;
        } else {
            std::fprintf(stderr, "QK_NOW=\"%s\" is not a moment of the form YYYY-MM-DD HH:MM:SS\n", now);
            std::exit(2);
        }
    }
}

// Wall time as broken-down local time plus milliseconds.
void wall_now(tm* out, int* ms) {
    if (g_clock.virtual_clock) {
        // After 61500 virtual ms this is the start plus 61 seconds, with 500 left for the
        // milliseconds.
        time_t t = g_clock.virtual_start + static_cast<time_t>(g_clock.virtual_ms / 1000);
        gmtime_r(&t, out); // the virtual start is already local time
        *ms = static_cast<int>(g_clock.virtual_ms % 1000);
        return;
    }
    // Setting the system date moves this time but not clock_now_ms, which reads the monotonic
    // clock.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    localtime_r(&ts.tv_sec, out);
    *ms = static_cast<int>(ts.tv_nsec / 1000000);
}

} // namespace

bool clock_is_virtual() {
    ensure_ready();
    return g_clock.virtual_clock;
}

int64_t clock_now_ms() {
    ensure_ready();
    if (g_clock.virtual_clock) {
        return g_clock.virtual_ms;
    }
    return (monotonic_ns() - g_clock.real_origin_ns) / 1000000;
}

uint32_t clock_ticks() {
    tm t{};
    int ms = 0;
    // wall_now does not set up the clock itself, so this must come before it.
    ensure_ready();
    wall_now(&t, &ms);
    // At 01:00:00 this is 3600000 ms, which gives 65543 ticks; the division drops the fraction.
    // The 64-bit type matters, as the product exceeds 32 bits.
    const int64_t since_midnight_ms =
        ((static_cast<int64_t>(t.tm_hour) * 60 + t.tm_min) * 60 + t.tm_sec) * 1000 + ms;
    // 1193180 / 65536 ticks a second.
    return static_cast<uint32_t>(since_midnight_ms * 1193180 / (65536LL * 1000));
}

void clock_wall(clock_wall_time* out) {
    tm t{};
    int ms = 0;
    ensure_ready();
    wall_now(&t, &ms);
    out->year = t.tm_year + 1900;
    out->month = t.tm_mon + 1;
    out->day = t.tm_mday;
    out->weekday = t.tm_wday;
    out->hour = t.tm_hour;
    out->minute = t.tm_min;
    out->second = t.tm_sec;
    out->hundredths = ms / 10;
}

namespace {

// Runs the before-wait hook, moves a virtual clock by ms and, when real is
// set or the clock is real, blocks in the kernel for ms.
void wait_ms(int64_t ms, bool real) {
    ensure_ready();
    // A zero or negative wait returns before the hook runs, so it flushes nothing.
    if (ms <= 0) {
        return;
    }
    if (clock_before_wait_hook != nullptr) {
        clock_before_wait_hook();
    }
    if (g_clock.virtual_clock) {
        g_clock.virtual_ms += ms;
        if (!real) {
            return;
        }
    }
    timespec rest{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    // A signal cuts the sleep short and leaves the unslept time in rest, so the loop resumes with
    // just that; other errors end the wait.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

}  // namespace

void clock_sleep_ms(int64_t ms) { wait_ms(ms, false); }

void clock_wait_other_ms(int64_t ms) { wait_ms(ms, true); }

void clock_restart_virtual() {
    ensure_ready();
    g_clock.virtual_ms = 0;
}

void clock_advance_ms(int64_t ms) {
    ensure_ready();
    // On the real clock, or with a negative step, nothing changes, so virtual time cannot be moved
    // back here.
    if (g_clock.virtual_clock && ms > 0) {
        g_clock.virtual_ms += ms;
    }
}
