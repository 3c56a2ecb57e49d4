#include "utilrt/menus/menus_rules.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "menus/choose_box.h"
#include "menus/manual_viewer.h"
#include "menus/menu_engine.h"
#include "menus/menu_file.h"
#include "utilrt/base/windows.h"
#include "utilrt/forms/rules.h"
#include "utilrt/menus/profile.h"

namespace ut {

namespace {

rt_profile g_in_force = rt_profile::main;

// A file that needs more lines than a 25-line screen has switches the
// screen to its taller text mode; a screen still too short gets the
// loader's console message.
void switch_to_taller_lines(int lines_needed) {
    if (lines_needed > UT_MNU_SHORT_LINES && vid_rows == UT_MNU_SHORT_LINES) vid_toggle_lines();
}

const chs_rules k_choose_rules{UT_CHS_MAX_ENTRIES, UT_CHS_DROP_TRAILING_BAR, UT_CHS_LEFT_GAP, ::kbd_upcase};
const man_rules k_manual_rules = {UT_MAN_XREF_TOPIC_MAX, UT_MAN_CON_REFUSED};

} // namespace

void menus_rules_install(rt_profile profile) {
    forms_rules_install(profile);
    g_in_force = profile;
    const bool utility = profile == rt_profile::utility;
    mnu_screen_lines_hook = utility ? switch_to_taller_lines : mnu_keep_screen_lines;
    mnu_bar_end_passes_info = utility ? UT_MNU_BAR_END_PASSES_INFO : false;
    chs_active_rules = utility ? &k_choose_rules : &chs_default_rules;
    man_rules_in_use = utility ? &k_manual_rules : &man_standard_rules;
}

rt_profile menus_rules_in_force() { return g_in_force; }

} // namespace ut
