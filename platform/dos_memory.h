// The program's memory (INT 21h functions 48h and 49h, and the heap the
// programs allocate from), with an optional budget: under QK_MEMORY the
// program has that many bytes in all, so that tests can run out of memory
// on purpose; without it allocation fails only when Linux refuses.
#pragma once

#include <cstdint>

#include "platform/dos_error.h"

// The budget in bytes, or 0 when there is none.
uint32_t dos_memory_budget();
// Sets the budget (0: none) for the rest of the run; tests use it. Blocks
// already allocated count against the new budget.
void dos_memory_set_budget(uint32_t bytes);
// Bytes allocated and not yet freed.
uint32_t dos_memory_in_use();

// A block of size bytes (aligned to 16), or null when the budget or Linux
// refuses it. A size of 0 gives a block of 0 usable bytes.
void* dos_memory_alloc(uint32_t size);
// Releases a block from dos_memory_alloc; DOS_EBLOCK for null.
uint16_t dos_memory_free(void* block);

// 48h with FFFFh paragraphs: the size of the largest block that can be had,
// in bytes (a multiple of 16): what the budget leaves; without a budget
// 7FFFFFF0h (Linux sets the limit).
int32_t dos_largest_free();
// 48h: a block of (size + 15) / 16 paragraphs, or null.
void* dos_alloc(int32_t size);
// 49h.
uint16_t dos_free(void* block);
