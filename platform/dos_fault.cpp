/*
 * Injects planned failures into file reads and writes by counting them. The plan comes from
 * QK_FAULTS at the first check, or from dos_fault_set, and shares g_faults with the two counters.
 * For a write, dos_fault_before_write must run first, since it advances the count that
 * dos_fault_after_write and dos_fault_disk_full compare with the plan. Operations are numbered
 * from 1, so a zero position switches a fault off.
 */
#include "platform/dos_fault.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/dos_fault_internal.h"

namespace {

struct fault_state {
    bool ready = false;
    dos_fault_plan plan;
    uint32_t reads = 0;
    uint32_t writes = 0;
};

fault_state g_faults;

void ensure_ready() {
    if (g_faults.ready) {
        return;
    }
    g_faults.ready = true;
    const char* env = std::getenv("QK_FAULTS");
    if (env != nullptr && *env != '\0') {
        dos_fault_plan plan;
        // A malformed text is dropped as a whole; no part of it takes effect.
        if (dos_fault_parse(env, &plan)) {
            g_faults.plan = plan;
        }
    }
}

bool parse_number(const std::string& text, uint32_t* out) {
    // Nine digits at most keep the value at or below 999,999,999, so the sum below cannot overflow
    // 32 bits.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    *out = v;
    return true;
}

} // namespace

bool dos_fault_parse(const char* text, dos_fault_plan* plan) {
    // Items collect in a local plan that is copied out only at the end, so a failed parse leaves
    // the caller's plan as it was. For "write=3:29,kill=5" the third write fails with code 29 and
    // the process dies after the fifth.
    dos_fault_plan p;
    std::string all = text;
    size_t i = 0;
    while (i < all.size()) {
        size_t j = all.find(',', i);
        if (j == std::string::npos) j = all.size();
        std::string item = all.substr(i, j - i);
        i = j + 1;
        size_t eq = item.find('=');
        if (eq == std::string::npos) return false;
        std::string key = item.substr(0, eq);
        std::string value = item.substr(eq + 1);
        std::string second;
        size_t colon = value.find(':');
        if (colon != std::string::npos) {
            second = value.substr(colon + 1);
            value = value.substr(0, colon);
        }
        uint32_t k = 0, v = 0;
        if (!parse_number(value, &k)) return false;
        bool needs_second = key == "read" || key == "write" || key == "short";
        // The keys read, write and short demand a second number, so "read=2" is refused; the
        // others forbid one, so "full=4:1" is refused too.
        if (needs_second ? !parse_number(second, &v) : colon != std::string::npos) return false;
        if (key == "read") {
            p.read_fail_at = k;
            p.read_fail_code = static_cast<uint16_t>(v);
        } else if (key == "write") {
            p.write_fail_at = k;
            p.write_fail_code = static_cast<uint16_t>(v);
        } else if (key == "short") {
            p.short_write_at = k;
            p.short_write_bytes = v;
        } else if (key == "full") {
            p.disk_full_at = k;
        } else if (key == "kill") {
            p.kill_after_write = k;
        } else {
            return false;
        }
    }
    *plan = p;
    return true;
}

void dos_fault_set(const dos_fault_plan* plan) {
    // Marking the state ready keeps a later check from replacing this plan with the one in
    // QK_FAULTS. The counters restart, so positions count from this call.
    g_faults.ready = true;
    g_faults.plan = plan != nullptr ? *plan : dos_fault_plan{};
    g_faults.reads = 0;
    g_faults.writes = 0;
}

uint32_t dos_fault_reads() { return g_faults.reads; }
uint32_t dos_fault_writes() { return g_faults.writes; }

uint16_t dos_fault_before_read() {
    ensure_ready();
    ++g_faults.reads;
    if (g_faults.plan.read_fail_at != 0 && g_faults.reads == g_faults.plan.read_fail_at) {
        return g_faults.plan.read_fail_code;
    }
    return DOS_OK;
}

uint16_t dos_fault_before_write(uint32_t* count) {
    ensure_ready();
    ++g_faults.writes;
    const dos_fault_plan& p = g_faults.plan;
    // A planned error comes first and leaves *count alone. A full disk instead returns DOS_OK with
    // *count at 0, and does so from its position onward, while the error and the short write
    // strike once. With "short=2:100" a second write of 512 bytes shrinks to 100, but one of 64
    // stays whole.
    if (p.write_fail_at != 0 && g_faults.writes == p.write_fail_at) {
        return p.write_fail_code;
    }
    if (p.disk_full_at != 0 && g_faults.writes >= p.disk_full_at) {
        *count = 0;
    } else if (p.short_write_at != 0 && g_faults.writes == p.short_write_at && p.short_write_bytes < *count) {
        *count = p.short_write_bytes;
    }
    return DOS_OK;
}

void dos_fault_after_write() {
    if (g_faults.plan.kill_after_write != 0 && g_faults.writes == g_faults.plan.kill_after_write) {
        // SIGKILL cannot be caught, so no exit handler runs and no buffered output is flushed,
        // much as in a sudden crash.
        kill(getpid(), SIGKILL);
    }
}

bool dos_fault_disk_full() {
    ensure_ready();
    // Compares with the writes begun so far and does not advance the count, so asking does not
    // shift later faults.
    return g_faults.plan.disk_full_at != 0 && g_faults.writes >= g_faults.plan.disk_full_at;
}
