#include "base/window_services.h"

#include <cstdlib>
#include <cstring>
#include <new>

void* win_services_alloc(size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void win_services_free(void* block) { std::free(block); }

void win_services_apply_cursor(const uint8_t*) {}
void win_services_move_cursor(const uint8_t*) {}
void win_services_read_cursor(uint8_t record[4]) {
    record[0] = 0x30;
    record[1] = 0;
    record[2] = 1;
    record[3] = 1;
}
void win_services_hidden_cursor(uint8_t record[4]) {
    record[0] = 0x30;
    record[1] = 0;
}
void win_services_hide_cursor() {}
bool win_services_key_waiting() { return true; }
uint8_t win_services_read_key() { return 27; }
void win_services_delay_ms(int) {}
void win_services_search(char* destination, const char* name, const char*) {
    std::strncpy(destination, name, 79);
    destination[79] = 0;
}
const char* win_services_search_list() { return ""; }
