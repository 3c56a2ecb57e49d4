#include "base/window_services.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/dos_file.h"

void* win_services_alloc(size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void win_services_free(void* block) { std::free(block); }

void win_services_search(char* destination, const char* name, const char*) {
    destination[0] = 0;
    int16_t handle = -1;
    if (dos_open(name, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) != DOS_OK) return;
    dos_close(handle);
    std::strncpy(destination, name, 79);
    destination[79] = 0;
}
const char* win_services_search_list() { return ""; }
