/*
 * Hands out malloc blocks and counts their bytes against an optional budget. The rounded size
 * stored before each block lets dos_memory_free lower the count by what dos_memory_alloc added, so
 * a pointer must come from here and be freed only once.
 */
#include "platform/dos_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Every block carries its size in a 16-byte header, so that freeing gives
// the budget back exactly.
constexpr uint32_t HEADER = 16;
constexpr uint32_t NO_BUDGET_LARGEST = 0x7FFFFFF0u;

struct memory_state {
    bool ready = false;
    uint32_t budget = 0;
    uint32_t in_use = 0;
};

memory_state g_memory;

// Parses "65536", "64K" or "2M"; 0 when the text is not such a size.
uint32_t parse_size(const char* text) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (end == text) return 0;
    if (*end == 'K' || *end == 'k') {
        v *= 1024;
        ++end;
    } else if (*end == 'M' || *end == 'm') {
        v *= 1024 * 1024;
        ++end;
    }
    if (*end != '\0' || v > 0xFFFFFFF0ull) return 0;
    return static_cast<uint32_t>(v);
}

void ensure_ready() {
    if (g_memory.ready) return;
    g_memory.ready = true;
    const char* env = std::getenv("QK_MEMORY");
    // Text that parse_size refuses gives 0, which means no budget.
    if (env != nullptr) g_memory.budget = parse_size(env);
}

} // namespace

uint32_t dos_memory_budget() {
    ensure_ready();
    return g_memory.budget;
}

void dos_memory_set_budget(uint32_t bytes) {
    // Must come first, or a later call could read QK_MEMORY over the budget set here.
    ensure_ready();
    g_memory.budget = bytes;
}

uint32_t dos_memory_in_use() { return g_memory.in_use; }

void* dos_memory_alloc(uint32_t size) {
    ensure_ready();
    uint32_t rounded = (size + 15u) & ~15u;
    // Near the top of the range size + 15 wraps to a small number; such sizes are refused here.
    if (size > 0xFFFFFFF0u - HEADER || rounded < size) return nullptr;
    // Testing rounded first keeps the subtraction from wrapping. With a budget of 1000 and 896 in
    // use, 100 bytes round to 112 and are refused, as 896 > 888.
    if (g_memory.budget != 0 && (rounded > g_memory.budget || g_memory.in_use > g_memory.budget - rounded)) {
        return nullptr;
    }
    auto* raw = static_cast<unsigned char*>(std::malloc(rounded + HEADER));
    if (raw == nullptr) return nullptr;
    std::memcpy(raw, &rounded, sizeof rounded);
    g_memory.in_use += rounded;
    return raw + HEADER;
}

uint16_t dos_memory_free(void* block) {
    if (block == nullptr) return DOS_EBLOCK;
    unsigned char* raw = static_cast<unsigned char*>(block) - HEADER;
    uint32_t rounded = 0;
    std::memcpy(&rounded, raw, sizeof rounded);
    g_memory.in_use -= rounded;
    std::free(raw);
    return DOS_OK;
}

int32_t dos_largest_free() {
    ensure_ready();
    if (g_memory.budget == 0) return static_cast<int32_t>(NO_BUDGET_LARGEST);
    // A budget set below what is in use leaves 0.
    uint32_t free_bytes = g_memory.in_use >= g_memory.budget ? 0 : g_memory.budget - g_memory.in_use;
    return static_cast<int32_t>(free_bytes & ~15u);
}

void* dos_alloc(int32_t size) {
    if (size < 0) return nullptr;
    return dos_memory_alloc(static_cast<uint32_t>(size));
}

uint16_t dos_free(void* block) { return dos_memory_free(block); }
