#include "utilrt/menus/menu_engine.h"

#include "base/buffered_reader.h"
#include "utilrt/menus/menus_rules.h"

namespace ut {

void mnu_init() {
    menus_rules_install(rt_profile::utility);
    ::mnu_module = mnu_settings{};
}

void mnu_load(mnu_context* ctx, int first_menu, int max_menus, int load_mode) {
    // The reader starts empty and is left off, so that help windows read
    // later from the open file go straight to it.
    rd_switch_on();
    ::mnu_load(ctx, first_menu, max_menus, load_mode);
    rd_switch_off();
}

} // namespace ut
