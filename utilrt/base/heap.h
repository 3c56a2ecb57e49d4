// The utility runtime's heap: allocation through one allocator whose
// failure hook decides what a failed allocation does. The utility programs'
// start-up installs mem_heap_error there first, so that running out of
// memory anywhere ends the program with the out-of-memory box.
#pragma once

#include <cstdint>

namespace ut {

// What the hook answers: give the caller a null block, or try again.
constexpr int UT_HEAP_FAIL = 0;
constexpr int UT_HEAP_NULL = 1;
constexpr int UT_HEAP_RETRY = 2;

// The failure hook, given the size that could not be had; none at start
// (a failed allocation then gives null).
extern int (*heap_error_hook)(uint32_t size);

// Installs mem_heap_error as the failure hook.
void mem_heap_handler_init();

// The hook: a size of 0 returns UT_HEAP_FAIL at once; any other runs the
// halt's clean-up (the program's fatal hook, every open file closed with
// its cached pages written), clears the screen, shows "NOT ENOUGH MEMORY
// Press Any Key to Continue" in the fatal box, reads a key with the
// runtime's own key read (not the key hook), clears the screen and ends the
// program. Exit handlers run.
int mem_heap_error(uint32_t size);

// A block of size bytes from the heap; on failure the hook is asked (and
// may not return); null when it answers so.
void* heap_alloc(uint32_t size);
// A block straight from the heap, the failure hook not asked: null when
// there is none.
void* heap_alloc_quiet(uint32_t size);
void heap_free(void* block);
// The bytes the heap can still give.
uint32_t heap_free_bytes();

} // namespace ut
