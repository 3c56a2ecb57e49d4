#include "utilrt/forms/message_boxes.h"

#include "forms/pictures.h"
#include "utilrt/forms/pictures.h"
#include "utilrt/forms/profile.h"
#include "utilrt/forms/rules.h"

namespace ut {

namespace {

// The check of the prompt in hand; a help routine may open a prompt of its
// own, so each prompt keeps the one it found and puts it back.
msg_check g_check = nullptr;

int counted_check(const char* text) { return g_check == nullptr || g_check(pstr(text)) != 0 ? 1 : 0; }

std::string limited(const pstr& text, int most) { return pstr_c(text).substr(0, static_cast<size_t>(most)); }

} // namespace

void msg_show(const pstr& title, const pstr& text, double seconds) {
    ::msg_show(pstr_c(title).c_str(), pstr_c(text).c_str(), seconds);
}

uint8_t msg_alert(const pstr& text) {
    return ::msg_alert(pstr_c(text).c_str());
}

void msg_prompt_value(pstr* result, char type, const pstr& title, const pstr& initial, const pstr& picture,
                      const pstr& error_text, msg_check check, msg_help help) {
    const msg_check outer = g_check;
    g_check = check;
    char out[PIC_BUFFER];
    ::msg_prompt_value(out, type, limited(title, UT_PROMPT_TEXT_MAX).c_str(), pstr_c(initial).c_str(),
                       pstr_c(pic_limit(picture)).c_str(), limited(error_text, UT_PROMPT_TEXT_MAX).c_str(),
                       counted_check, help);
    g_check = outer;
    *result = pstr(out);
}

void hlp_context_help(win_record* help_window) {
    ::hlp_context_help(help_window);
}

void hlp_edit_menu(win_record* help_window) {
    ::hlp_edit_menu(help_window);
}

} // namespace ut
