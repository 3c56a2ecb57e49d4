/*
 * Passes allocations to the DOS allocator and, when one fails, lets a replaceable hook choose
 * between null and another attempt.
 */
#include "utilrt/base/heap.h"

#include "base/keyboard.h"
#include "base/memory.h"
#include "platform/dos_memory.h"
#include "utilrt/base/profile.h"

namespace ut {

int (*heap_error_hook)(uint32_t size) = nullptr;

void mem_heap_handler_init() { heap_error_hook = mem_heap_error; }

int mem_heap_error(uint32_t size) {
    if (size == 0) return UT_HEAP_FAIL;
    ::mem_fatal_box_text(UT_NO_MEMORY_TEXT, ::kbd_read);
}

void* heap_alloc(uint32_t size) {
    for (;;) {
        if (void* block = dos_memory_alloc(size)) return block;
        // The hook is asked after each failed attempt, so one that answers UT_HEAP_RETRY must have
        // released memory first or the loop goes on.
        if (heap_error_hook == nullptr || heap_error_hook(size) != UT_HEAP_RETRY) return nullptr;
    }
}

void* heap_alloc_quiet(uint32_t size) { return dos_memory_alloc(size); }

void heap_free(void* block) {
    if (block != nullptr) dos_memory_free(block);
}

uint32_t heap_free_bytes() {
    const int32_t n = dos_largest_free();
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

} // namespace ut
