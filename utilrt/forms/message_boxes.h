// The utility runtime's message, prompt and context-help boxes: the main
// library's (forms/message_boxes.h, forms/context_help.h) on
// length-prefixed texts. The prompt takes a title and an error text of up
// to 80 characters and a picture of up to 20. The context-help notice reads
// "No "Context Sensitive Help" has been defined for this item." in a
// 61-column window at column 10; Shift+F1 in a help window shows the free
// memory. The manual mark goes on bordered help windows wider than 20
// columns, as in the main library.
#pragma once

#include <cstdint>

#include "forms/context_help.h"
#include "forms/message_boxes.h"
#include "utilrt/base/counted_string.h"

namespace ut {

using ::hlp_manual_available;
using ::man_state;
using ::man_view_hook;

void msg_show(const pstr& title, const pstr& text, double seconds);
uint8_t msg_alert(const pstr& text);

using msg_check = int (*)(const pstr& text);
using msg_help = void (*)();
void msg_prompt_value(pstr* result, char type, const pstr& title, const pstr& initial, const pstr& picture,
                      const pstr& error_text, msg_check check, msg_help help);

void hlp_context_help(win_record* help_window);
void hlp_edit_menu(win_record* help_window);

} // namespace ut
