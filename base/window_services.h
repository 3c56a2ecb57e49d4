// What the window manager and the screen files take from the memory and
// path modules, in one place: checked memory for windows and the image,
// and the search along the library's search list.
#pragma once

#include <cstddef>

void* win_services_alloc(size_t size);
void win_services_free(void* block);

// The full path of the file found along the search list (the current
// directory first), or an empty text.
void win_services_search(char* destination, const char* name, const char* list);
// The library's search list.
const char* win_services_search_list();
