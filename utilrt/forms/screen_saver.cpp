/*
 * Sets the saver's starting delay and hooks its routines into the keyboard's idle polling.
 */
#include "utilrt/forms/screen_saver.h"

#include "base/keyboard.h"
#include "forms/screen_saver.h"

namespace ut {

void ssv_init() {
    ::ssv_delay = SSV_DEFAULT_DELAY;
    kbd_activity = 1;
    ::ssv_draw_hook = ssv_draw;
    kbd_idle_hook = ssv_idle;
}

} // namespace ut
