#include "utilrt/forms/rules.h"

#include <cstdio>
#include <cstdlib>

#include "base/keyboard.h"
#include "base/windows.h"
#include "utilrt/base/heap.h"
#include "utilrt/base/helpers.h"
#include "utilrt/base/windows.h"
#include "utilrt/forms/profile.h"

namespace ut {

char_set fld_exit_keys = [] {
    char_set set{};
    fld_add_standard_exit_keys(&set);
    return set;
}();

namespace {

// Shift+F1: the free memory on the line above the window's view.
bool show_free_memory(uint8_t key, bool extended, win_record* window) {
    if (!(extended && key == KEY_SHIFT_F1)) return false;
    const pstr figure = str_format_long(static_cast<int32_t>(heap_free_bytes()), UT_FREE_MEMORY_PLACES);
    ut::win_write(figure, 0, window->view_x, window->view_y - 1, nullptr);
    return true;
}

int32_t sixteen_bit_number(const char* text) { return str_to_int(pstr(text)); }

[[noreturn]] void end_with_read_error(const char*) {
    std::printf("%s\n", UT_READ_ERROR_TEXT);
    std::fflush(stdout);
    std::exit(UT_READ_ERROR_CODE);
}

int open_window(uint8_t id, int16_t x, int16_t y, uint8_t width, uint8_t height, uint8_t fill_attr,
                uint8_t border_attr, uint8_t shadow, const uint8_t border[WIN_BORDER_CHARS], uint8_t title_pos,
                const char* title) {
    return ut::win_open(id, x, y, width, height, fill_attr, border_attr, shadow, border, title_pos, pstr(title));
}

const fld_key_rules k_field_rules = {&fld_exit_keys, false, UT_TAB_STEP};
const hlp_rules k_help_rules = {UT_NO_HELP_TEXT, show_free_memory};
const cfg_read_rules k_reading_rules = {UT_ATTR_LINE_MAX, sixteen_bit_number, end_with_read_error};

} // namespace

forms_scope::forms_scope()
    : field_(fld_key_rules_in_use), help_(hlp_rules_in_use), reading_(cfg_reading_in_use), opener_(msg_open_window) {
    fld_key_rules_in_use = &k_field_rules;
    hlp_rules_in_use = &k_help_rules;
    cfg_reading_in_use = &k_reading_rules;
    msg_open_window = open_window;
}

forms_scope::~forms_scope() {
    fld_key_rules_in_use = field_;
    hlp_rules_in_use = help_;
    cfg_reading_in_use = reading_;
    msg_open_window = opener_;
}

} // namespace ut
