#include "apps/kinrec/start_modules.h"

#include "apps/kinrec/library_seam.h"
#include "base/cursor.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "base/shared_block.h"
#include "base/strings.h"
#include "base/video.h"
#include "engine/engine_state.h"
#include "forms/record_list.h"
#include "menus/menu_engine.h"

void app_start_modules() {
    cur_init();
    dt_init();
    // str_init joins when the forms library takes its exit keys from it.
    mem_init();
    gv_attach();
    kbd_init();
    vid_init();
    app_library_start();
    eng_init();
    brw_init();
    mnu_init();
}
