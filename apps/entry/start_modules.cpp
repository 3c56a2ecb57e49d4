/*
 * Starts the library modules by calling their init functions one after another, in a fixed order
 * from cur_init to mnu_init.
 */
#include "apps/entry/start_modules.h"

#include "base/cursor.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/shared_block.h"
#include "base/strings.h"
#include "base/video.h"
#include "engine/engine_state.h"
#include "forms/logon.h"
#include "forms/record_list.h"
#include "forms/startup.h"
#include "menus/choose_box.h"
#include "menus/manual_viewer.h"
#include "menus/menu_engine.h"

// Each call returns before the next one begins, and no result is looked at here.
void app_start_modules() {
    // The handle table needs no extending: the platform's holds 255 handles.
    cur_init();
    dt_init();
    str_init();
    mem_init();
    gv_attach();
    kbd_init();
    sec_init();
    vid_init();
    lib_init();
    chs_init();
    eng_init();
    brw_init();
    man_init();
    mnu_init();
}
