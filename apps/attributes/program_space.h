// The display-attribute program's own space "QKPAPGEN": 414 bytes, the
// signature as a length-prefixed text (9 bytes), the size as a 32-bit
// value (414), then 401 bytes of data: five length-prefixed texts of up to
// 79 characters at data offsets 0, 80, 160, 240 and 320, and a byte at
// 400. The program uses the text at 320: the directory of the settings
// file. The space is handed over through a "QKGV" argument like the shared
// block, or made by the program itself, which is always the case when the
// menu program starts it.
#pragma once

#include <cstdint>
#include <string>

constexpr char APP_ATTR_SPACE_SIGNATURE[] = "QKPAPGEN";
constexpr int APP_ATTR_SPACE_DATA = 401;
constexpr int APP_ATTR_SPACE_TEXTS = 5;
constexpr int APP_ATTR_SPACE_TEXT_BYTES = 80;
constexpr int APP_ATTR_SETTINGS_PATH = 320;  // data offset of the settings path
constexpr int APP_ATTR_LAST_BYTE = 400;
constexpr char APP_ATTR_NO_SPACE[] = "Unable To Locate/Allocate The Requested Global Variable Space";

// 1 when the space was handed over, 0 when this program made it.
extern uint8_t app_attr_from_menu;
// The space's data (401 bytes), null before it is attached.
extern uint8_t* app_attr_space;

// Finds the first handed-over space with the signature among the "QKGV"
// arguments, or makes one; without either the no-space text goes to the
// screen and the program ends. Then app_attr_space_init. A space this
// program made is released at exit.
void app_attr_space_attach();
// Points the program at the space's data; a new space has its five texts
// cleared and the last byte 32.
void app_attr_space_init(uint8_t* space, bool handed_over);
// The settings path: the text at 320 of a handed-over space, else empty
// (the current directory).
std::string app_attr_settings_path();
