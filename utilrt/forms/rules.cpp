/*
 * Switches the main library's forms between its own behaviour and this runtime's by setting the
 * library's rule pointers and hooks. The small functions here adapt this runtime's counted texts,
 * heap and window opener to the plain signatures those hooks take, and the constant tables group
 * them by module. One install call sets them all, together with the base rules, and records which
 * profile is in force.
 */
#include "utilrt/forms/rules.h"

#include <string>

#include "base/keyboard.h"
#include "base/windows.h"
#include "forms/attribute_file.h"
#include "forms/char_picker.h"
#include "forms/context_help.h"
#include "forms/dos_command.h"
#include "forms/field_editor.h"
#include "forms/help_windows.h"
#include "forms/logon.h"
#include "forms/message_boxes.h"
#include "forms/record_list.h"
#include "forms/screen_saver.h"
#include "platform/clock.h"
#include "utilrt/base/base_rules.h"
#include "utilrt/base/heap.h"
#include "utilrt/base/helpers.h"
#include "utilrt/base/windows.h"
#include "utilrt/forms/char_picker.h"
#include "utilrt/forms/profile.h"

namespace ut {

// Filled during static initialisation. The field rules hold this set's address, not a copy, so
// keys a program adds later count without a new install.
char_set fld_exit_keys = [] {
    char_set set{};
    fld_add_standard_exit_keys(&set);
    return set;
}();

namespace {

rt_profile g_in_force = rt_profile::main;

// Shift+F1: the free memory on the line above the window's view.
bool show_free_memory(uint8_t key, bool extended, win_record* window) {
    // Any other key draws nothing and gives false.
    if (!(extended && key == KEY_SHIFT_F1)) return false;
    const pstr figure = str_format_long(static_cast<int32_t>(heap_free_bytes()), UT_FREE_MEMORY_PLACES);
    ut::win_write(figure, 0, window->view_x, window->view_y - 1, nullptr);
    return true;
}

// Shared by the attribute-file reader and the saver's delay prompt, so both read numbers through
// this runtime's str_to_int.
int32_t sixteen_bit_number(const char* text) { return str_to_int(pstr(text)); }

// A file that cannot be read to its end: what was read is kept, the rest
// stays at its defaults, and the operator is told.
void alert_read_error(const char* file_name, uint16_t error) {
    // The whole text is cut to the alert's width, so a long file name can push the error message
    // off the end.
    const std::string text = std::string(UT_ATTR_READ_FAILED_TEXT) + file_name + " - " + dos_error_message(error);
    ::msg_alert(text.substr(0, UT_ALERT_WIDTH).c_str());
}

int open_window(uint8_t id, int16_t x, int16_t y, uint8_t width, uint8_t height, uint8_t fill_attr,
                uint8_t border_attr, uint8_t shadow, const uint8_t border[WIN_BORDER_CHARS], uint8_t title_pos,
                const char* title) {
    return ut::win_open(id, x, y, width, height, fill_attr, border_attr, shadow, border, title_pos, pstr(title));
}

// The screen saver.
bool room_for_copy(size_t bytes) { return heap_free_bytes() > bytes; }
void* alloc_copy(size_t bytes) { return heap_alloc(static_cast<uint32_t>(bytes + UT_SAVER_COPY_EXTRA)); }
void free_copy(void* copy) { heap_free(copy); }
// Hundredths of a second since midnight: 01:02:03.04 gives 3723 * 100 + 4 = 372304. The largest
// value, just under 8.64 million, fits easily.
uint32_t time_of_day_seed() {
    clock_wall_time now{};
    clock_wall(&now);
    return static_cast<uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.hundredths);
}

// The password dialog.
void mistyped_beep() { snd_beep(UT_MISTYPED_BEEP); }

// The field editor's Alt+F1: this runtime's picker, in its own colour.
int pick_in_default_colour(uint8_t* key, uint16_t, uint8_t help_colour) {
    // The colour the editor passes is ignored and 0 goes to the picker in its place; the help
    // colour is passed on.
    return ut::fld_pick_character(key, 0, help_colour);
}

const fld_key_rules k_field_rules = {&fld_exit_keys, false, UT_TAB_STEP};
const hlp_rules k_help_rules = {UT_NO_HELP_TEXT, show_free_memory};
const cfg_read_rules k_reading_rules = {UT_ATTR_LINE_MAX, sixteen_bit_number, alert_read_error};
const ssv_rules k_saver_rules = {true,           room_for_copy,    alloc_copy, free_copy, time_of_day_seed,
                                 UT_DELAY_PICTURE, sixteen_bit_number};
const brw_rules k_list_rules = {UT_LIST_MOVE_DOWN_EXTRA};
const sec_dialog_rules k_dialog_rules = {mistyped_beep, kbd_upcase};

} // namespace

// May be called again to change profile. For the main profile the saver, list and dialog pointers
// go back to null, while the others return to the library's standard tables.
void forms_rules_install(rt_profile profile) {
    base_rules_install(profile);
    g_in_force = profile;
    const bool utility = profile == rt_profile::utility;
    fld_key_rules_in_use = utility ? &k_field_rules : &fld_standard_keys;
    hlp_rules_in_use = utility ? &k_help_rules : &hlp_standard_rules;
    cfg_reading_in_use = utility ? &k_reading_rules : &cfg_standard_reading;
    msg_open_window = utility ? open_window : ::win_open;
    ssv_rules_in_use = utility ? &k_saver_rules : nullptr;
    brw_rules_in_use = utility ? &k_list_rules : nullptr;
    sec_dialog_rules_in_use = utility ? &k_dialog_rules : nullptr;
    hlp_profile_in_use = utility ? HLP_PROFILE_UTILITY : HLP_PROFILE_LIBRARY;
    if (utility) {
        fld_character_picker = pick_in_default_colour;
    } else if (fld_character_picker == pick_in_default_colour) {
        // Only this runtime's own picker is taken out again; one that a program has set since then
        // stays.
        fld_character_picker = ::fld_pick_character;
    }
}

rt_profile forms_rules_in_force() { return g_in_force; }

} // namespace ut
