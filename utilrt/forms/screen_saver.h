// The utility programs' screen saver: the main library's (forms/screen_saver.h)
// with this runtime's rules installed for each call. The idle time counts
// with its fraction, so the saver starts on the first poll more than
// ssv_delay seconds after the last key; the screen's copy is taken from this
// runtime's heap (16 bytes over the screen's size) when its free memory
// exceeds the screen's size; the random places are seeded from the time of
// day; the delay prompt's picture is "3#" and its answer a 16-bit number.
#pragma once

#include <cstdint>

namespace ut {

// Start-up: ssv_delay 150 (the main library's variable), the idle period
// begun, ssv_draw as the drawing routine and ssv_idle as the idle hook.
void ssv_init();
void ssv_idle();
void ssv_draw();
int16_t ssv_ask_delay();
int ssv_check_delay(const char* text);

} // namespace ut
