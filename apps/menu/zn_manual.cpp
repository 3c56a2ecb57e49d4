/*
 * Installs the manual viewer's hooks and exit handler once, however often it is called, and opens
 * manuals.
 */
#include "apps/menu/zn_manual.h"

#include <cstdlib>

#include "menus/manual_viewer.h"
#include "menus/manual_views.h"

void zn_manual_init() {
    static bool started = false;
    if (started) return;
    started = true;
    man_install_hooks();
    std::atexit(man_exit);
}

void zn_open_manual(const std::string& name) { man_open(name.c_str()); }
