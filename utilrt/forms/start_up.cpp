/*
 * Puts the forms modules into their starting state once per run, and settles the data path. The
 * path argument has to be checked after lib_init, because lib_init sets the data path to the
 * current directory and would overwrite the argument's.
 */
#include "utilrt/forms/start_up.h"

#include <cstdio>
#include <string>

#include "base/command_line.h"
#include "base/keyboard.h"
#include "base/paths.h"
#include "base/screen_files.h"
#include "forms/char_picker.h"
#include "forms/context_help.h"
#include "forms/field_editor.h"
#include "forms/output_device.h"
#include "forms/pictures.h"
#include "forms/screen_saver.h"
#include "utilrt/base/helpers.h"
#include "utilrt/base/profile.h"
#include "utilrt/forms/attribute_file.h"
#include "utilrt/forms/pictures.h"
#include "utilrt/forms/profile.h"
#include "utilrt/forms/rules.h"

namespace ut {

namespace {

bool g_started = false;

constexpr uint8_t PICKER_START_COLUMN = 8;
constexpr uint8_t PICKER_START_ROW = 1;

const char_set k_template_set = [] {
    char_set set{};
    set_of_string(&set, "XA#ULSZB");
    return set;
}();

void set_data_path(const std::string& path) {
    // A path longer than the library's buffer is cut to fit and still ends in a NUL.
    std::snprintf(::cfg_data_path, sizeof ::cfg_data_path, "%s", path.c_str());
}

} // namespace

void lib_init() {
    if (g_started) return;
    // Later calls return at once, so hooks and flags a program has changed since are kept.
    g_started = true;
    // Installed before the attribute file is read below, so that its line limit, number rule and
    // error alert already apply.
    forms_rules_install(rt_profile::utility);
    ::dev_print_status = DEV_STATUS_OK;
    ::man_state = 0;
    ::man_view_hook = nullptr;
    ::pic_blank_empty = true;
    ::pic_skip_check = true;
    ::pic_last_mismatch = false;
    ::pic_mismatch_notice = ut::pic_show_mismatch;
    ::ssv_delay = SSV_DEFAULT_DELAY;
    ::kbd_activity = 1;
    ::ssv_draw_hook = ::ssv_draw;
    ::kbd_idle_hook = ::ssv_idle;
    ::fld_key_hook = nullptr;

    // Must come before the line after it, which takes its attribute from the values read here.
    cfg_read_attributes(pstr(CFG_ATTRIBUTE_FILE));

    ::fld_default_attr_after = ::cfg_attributes.active;
    ::fld_auto_exit_off = false;
    char dir[PATH_MAX_TEXT + 1];
    path_current_dir(dir, 0);
    set_data_path(dir);
    scr_data_path = ::cfg_data_path;
    ::pic_template_set = k_template_set;
    // The digit places take the country's decimal separator (the dates'
    // start-up has read it).
    ::pic_build_number_set();
    ::pick_last_column = PICKER_START_COLUMN;
    ::pick_last_row = PICKER_START_ROW;
}

bool cfg_check_path_argument() {
    char upper[UT_STR_MAX + 1];
    std::snprintf(upper, sizeof upper, "%s", arg_count() > 1 ? arg_value(1) : "-");
    const std::string argument = kbd_upcase_text(upper, upper);
    if (cfg_is_switch(argument.c_str()) || argument.find(UT_SHARED_BLOCK_MARKER) != std::string::npos) return true;
    char canonical[PATH_MAX_TEXT + 1];
    std::string path = path_canonical(canonical, argument.substr(0, UT_PATH_MAX).c_str());
    // A root keeps its backslash: "C:\" has 3 characters and stays, while "C:\DATA\" becomes
    // "C:\DATA".
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    // The data path changes even when the result is false, so a caller that carries on after false
    // works with the new path.
    set_data_path(path);
    return !path.empty() && path_is_directory(pstr(path)) != 0;
}

void lib_reset_for_tests() { g_started = false; }

} // namespace ut
