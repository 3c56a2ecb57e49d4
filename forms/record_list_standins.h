// Stand-ins for the keyboard and tone services the record list and the
// logon dialogs call, until the lower library's base/keyboard.h and
// base/tones.h land on this branch; nothing else defines these names, and
// this header goes when they come.
#pragma once

#include <cstdint>

inline uint8_t standin_no_key() { return 27; }
inline uint8_t (*kbd_read_hook)() = standin_no_key;
inline uint8_t kbd_last_extended = 0;
inline uint16_t kbd_console_input() { return 0; }
inline uint8_t kbd_upcase(uint8_t c) {
    return !kbd_last_extended && c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}
inline int standin_beeps = 0;
inline void snd_beep(uint16_t) { ++standin_beeps; }
inline void snd_delay(uint16_t) {}
