// The library services the program's start-up and command loop call, in
// one place: the library start-up, the data-path argument, the settings
// block of the program, the screen-saver delay and the on-line manual.
#pragma once

#include <cstdint>

#include "forms/settings_block.h"

// The start-up of the forms library: attribute file, picture flags and
// template set, default attribute after editing, data path = the current
// directory.
void app_library_start();

// The first argument as the data path: a switch ("-" or "/" first, or no
// argument) keeps the current directory; anything else must name an
// existing directory. The data path goes to app_data_path.
bool app_check_path_argument();

// The idle seconds before the screen saver starts.
int16_t app_saver_delay();
void app_set_saver_delay(int16_t delay);
// Asks for a new delay; Esc keeps it.
void app_ask_saver_delay();

// The settings block of the program (layout count, saver delay): loaded
// from / stored into the program's settings file.
void app_load_settings(exe_settings* settings);
void app_store_settings(const exe_settings& settings);

// Opens the on-line manual for the context-help boxes.
void app_open_manual(const char* name);

struct fld_table;
// The record list's summary line of the record in the field table's value
// buffers: " \263 " before each field the operator may see, at most 255
// characters.
char* app_summary_line(char* text, const fld_table* table);
