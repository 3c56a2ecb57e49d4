#include "base/window_services.h"

#include <cstdint>

#include "base/memory.h"
#include "base/paths.h"
#include "base/shared_block.h"

void* win_services_alloc(size_t size) {
    // Blocks are 16-bit sized, as every allocation of the library; nothing
    // the window manager asks for (at most an 80 x 50 image) comes near that.
    if (size > UINT16_MAX) mem_fatal_box(MEM_NO_MEMORY_TEXT);
    return mem_alloc(static_cast<uint16_t>(size));
}

void win_services_free(void* block) { mem_free(block); }

void win_services_search(char* destination, const char* name, const char* list) {
    path_search(destination, name, list);
}

const char* win_services_search_list() { return path_search_list; }
