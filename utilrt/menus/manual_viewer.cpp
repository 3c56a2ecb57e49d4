/*
 * Installs this runtime's menu rules before starting the library's viewer, and opens manuals by
 * counted name.
 */
#include "utilrt/menus/manual_viewer.h"

#include "utilrt/menus/menus_rules.h"

namespace ut {

void man_init() {
    menus_rules_install(rt_profile::utility);
    ::man_init();
}

void man_open(const pstr& name) { ::man_open(pstr_c(name).c_str()); }

} // namespace ut
