/*
 * Applies one profile to the engine first, then to the menus and forms rules, and remembers the
 * choice.
 */
#include "utilrt/menus/profile_select.h"

#include "base/memory.h"
#include "engine/engine_state.h"
#include "engine/limits.h"
#include "utilrt/engine/engine_start.h"
#include "utilrt/menus/menus_rules.h"

namespace ut {

namespace {
// Separate from the menus rules' own record: mnu_init changes that one, not this.
rt_profile g_in_force = rt_profile::main;
}

void rt_select_profile(rt_profile profile) {
    g_in_force = profile;
    if (profile == rt_profile::utility) {
        eng_use_utility_profile();
    } else {
        eng_select_profile(&eng_main_profile);
        // Main runs with no halt hook, whatever was set before.
        mem_halt_hook = nullptr;
    }
    menus_rules_install(profile);
}

rt_profile rt_profile_in_force() { return g_in_force; }

} // namespace ut
