/*
 * Brings up the utility runtime once, installing the rules and heap hook before the steps that may
 * allocate.
 */
#include "utilrt/base/start_up.h"

#include "utilrt/base/base_rules.h"
#include "utilrt/base/dates.h"
#include "utilrt/base/heap.h"
#include "utilrt/base/keyboard.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/base/windows.h"

namespace ut {

namespace {
bool g_started = false;
}

void start_up_common() {
    if (g_started) return;
    // Set before the steps run, so a nested call returns at once.
    g_started = true;
    base_rules_install(rt_profile::utility);
    mem_heap_handler_init();
    gv_attach();
    cur_init();
    kbd_init();
    vid_init();
    dt_init();
}

} // namespace ut
