// Shows a manual the way a utility program does, for the end-to-end tests.
//
//   qk_ut_manual_walk NAME
//
// Starts as a utility program (the utility profile for the whole process:
// common services, forms, menus, choose boxes, manual), opens NAME (found
// along the search list, else as given) and runs the viewer until Esc.
// Ends with code 0, or 1 when the manual cannot be opened. In headless mode
// the screen is dumped as "exit" at the end.
#include <cstdio>

#include "platform/console.h"
#include "platform/headless.h"
#include "utilrt/base/start_up.h"
#include "utilrt/forms/start_up.h"
#include "utilrt/menus/choose_box.h"
#include "utilrt/menus/manual_viewer.h"
#include "utilrt/menus/menu_engine.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qk_ut_manual_walk NAME\n");
        return 2;
    }
    ut::start_up_common();
    ut::lib_init();
    ut::mnu_init();
    ut::chs_init();
    ut::man_init();
    ut::man_open(argv[1]);
    if (ut::man_state == MAN_FAILED) return 1;
    ut::man_view();
    if (console_headless()) headless_dump("exit");
    return 0;
}
