// What the menu module takes from modules that are not its own, in one
// place: the operator's security level, the search list, stored windows read
// from an open file, and the context-help box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct win_record;

// The logged-on operator's security level (0 to 9) from the shared block.
int mnu_services_operator_level();

// Looks for a file along the search list; the path found, or false.
bool mnu_services_find_file(const std::string& name, std::string* path);

// Reads the stored window record at the open file's position, or at the
// start of the bytes, and opens its window (hidden); null when it cannot be
// created.
win_record* mnu_services_read_window(int16_t handle);
win_record* mnu_services_read_window(const uint8_t* data, size_t size);

// Shows a help window the way context help does (a key removes it, F1 leads
// to the on-line manual); a null window shows the "no help" notice.
void mnu_services_context_help(win_record* window);

// Module start-ups the menu module needs, in their order.
void mnu_services_init();
