// A small program over the forms library, for the end-to-end tests: the
// library start-up, the data path from the first argument, two prompts
// (a surname through "20S", an amount through "6#.2#") and a message box
// with what was typed.
//
//   qk_forms_demo [data directory | switches]
//
// Exit codes: 0 after the message, 2 when the first prompt is left with
// Esc, 3 for an invalid data path.
#include <string>

#include "base/keyboard.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/windows.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/startup.h"

namespace {

int not_blank(const char* text) { return !str_is_blank(text); }

std::string trimmed(const char* text) {
    std::string s = text;
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

}  // namespace

int main() {
    lib_init();
    if (!cfg_check_path_argument()) {
        snd_beep(1);
        msg_show("ERROR", CFG_INVALID_PATH_TEXT, 4);
        return 3;
    }
    win_write(("Data path: " + std::string(cfg_data_path)).c_str(), 0x0F, 1, 1, nullptr);

    char surname[STR_MAX + 1];
    msg_prompt_value(surname, 'C', "Patient Surname", "", "20S", "Surname Required", not_blank,
                     str_no_help);
    if (fld_exit_key == KEY_ESC) return 2;
    char amount[STR_MAX + 1];
    msg_prompt_value(amount, 'N', "Amount Paid", "0", "6#.2#", "", str_accept_any, str_no_help);

    std::string saved = "Surname : " + trimmed(surname) + "   Amount : " + trimmed(amount);
    msg_show("Saved", saved.c_str(), 0);
    kbd_read_hook();
    return 0;
}
