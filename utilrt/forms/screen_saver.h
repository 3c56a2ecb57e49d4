// The utility programs' screen saver: the main library's (forms/screen_saver.h)
// under this runtime's rules (utilrt/forms/rules.h). The idle time counts
// with its fraction, so the saver starts on the first poll more than
// ssv_delay seconds after the last key; the screen's copy is taken from this
// runtime's heap (16 bytes over the screen's size) when its free memory
// exceeds the screen's size; the random places are seeded from the time of
// day; the delay prompt's picture is "3#" and its answer a 16-bit number.
#pragma once

#include <cstdint>

#include "forms/screen_saver.h"

namespace ut {

// Start-up: ssv_delay 150 (the main library's variable), the idle period
// begun, ssv_draw as the drawing routine and ssv_idle as the idle hook.
void ssv_init();
using ::ssv_ask_delay;
using ::ssv_check_delay;
using ::ssv_draw;
using ::ssv_idle;

} // namespace ut
