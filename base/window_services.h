// What the window manager takes from the cursor, keyboard and memory
// modules, in one place: window and image memory, the hardware cursor as a
// window's cursor record sets it, and the key-waiting test.
#pragma once

#include <cstddef>
#include <cstdint>

void* win_services_alloc(size_t size);
void win_services_free(void* block);

// Cursor records: start line, end line, row, column (from 1).
void win_services_apply_cursor(const uint8_t record[4]);  // shape and position
void win_services_move_cursor(const uint8_t record[4]);   // position only
void win_services_read_cursor(uint8_t record[4]);
void win_services_hidden_cursor(uint8_t record[4]);       // hidden shape into the record
void win_services_hide_cursor();

// True when the key-poll hook reports a waiting key.
bool win_services_key_waiting();

// Waits for and returns a key through the key-read hook.
uint8_t win_services_read_key();
// Waits the given milliseconds.
void win_services_delay_ms(int ms);
// The full path of the file found along the search list (the current
// directory first), or an empty text.
void win_services_search(char* destination, const char* name, const char* list);
// The library's search list.
const char* win_services_search_list();
