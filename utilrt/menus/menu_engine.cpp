#include "utilrt/menus/menu_engine.h"

#include "base/buffered_reader.h"
#include "base/video.h"
#include "utilrt/base/windows.h"
#include "utilrt/forms/rules.h"
#include "utilrt/menus/profile.h"

namespace ut {

namespace {

// The context being loaded, for the screen-lines hook.
const mnu_context* loading = nullptr;

void switch_to_taller_lines() {
    if (loading != nullptr && loading->lines_needed > UT_MNU_SHORT_LINES && vid_rows == UT_MNU_SHORT_LINES) {
        vid_toggle_lines();
    }
}

// Installs this runtime's loader rules for one call and puts back the ones
// it found.
class load_scope {
public:
    explicit load_scope(const mnu_context* ctx) : hook_(::mnu_screen_lines_hook), loading_(loading) {
        loading = ctx;
        ::mnu_screen_lines_hook = switch_to_taller_lines;
    }
    ~load_scope() {
        ::mnu_screen_lines_hook = hook_;
        loading = loading_;
    }
    load_scope(const load_scope&) = delete;
    load_scope& operator=(const load_scope&) = delete;

private:
    void (*hook_)();
    const mnu_context* loading_;
};

} // namespace

void mnu_init() { ::mnu_module = mnu_settings{}; }

void mnu_load(mnu_context* ctx, int first_menu, int max_menus, int load_mode) {
    load_scope scope(ctx);
    // The reader starts empty and is left off, so that help windows read
    // later from the open file go straight to it.
    rd_switch_on();
    ::mnu_load(ctx, first_menu, max_menus, load_mode);
    rd_switch_off();
}

void mnu_step_across(mnu_context* ctx, int direction) {
    const bool passes = ::mnu_bar_end_passes_info;
    ::mnu_bar_end_passes_info = UT_MNU_BAR_END_PASSES_INFO;
    ::mnu_step_across(ctx, direction);
    ::mnu_bar_end_passes_info = passes;
}

void mnu_item_help(mnu_context* ctx) {
    forms_scope scope;
    ::mnu_item_help(ctx);
}

} // namespace ut
