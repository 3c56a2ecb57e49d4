#include "utilrt/base/base_rules.h"

#include <cstdint>

#include "base/shared_block.h"
#include "base/windows.h"
#include "utilrt/base/heap.h"

namespace ut {

namespace {

rt_profile g_in_force = rt_profile::main;

void* block_from_heap(int32_t size) {
    // Taken straight from the heap: a block that cannot be had is reported
    // by the caller's message line, not by the out-of-memory box.
    return size > 0 ? heap_alloc_quiet(static_cast<uint32_t>(size)) : nullptr;
}

const gv_block_rules k_block_rules = {UT_FORM_COUNTED, block_from_heap, heap_free, "\n"};

} // namespace

bool win_room_for(uint8_t width, uint8_t height) {
    const uint32_t need = static_cast<uint32_t>(width) * height * 2 + UT_WINDOW_SLACK;
    return heap_free_bytes() >= need;
}

void base_rules_install(rt_profile profile) {
    g_in_force = profile;
    const bool utility = profile == rt_profile::utility;
    gv_rules_in_use = utility ? &k_block_rules : &gv_standard_rules;
    win_memory_test = utility ? win_room_for : nullptr;
}

rt_profile base_rules_in_force() { return g_in_force; }

} // namespace ut
