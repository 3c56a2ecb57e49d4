/*
 * Offers Y in advance, so the exit key is tested too: Esc must not count as consent.
 */
#include "apps/entry/common/quit_question.h"

#include "apps/entry/common/entry_texts.h"
#include "base/keyboard.h"
#include "base/strings.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"

bool dep_ask_quit() {
    char answer[4];
    msg_prompt_value(answer, 'C', DEP_TEXT_QUIT, "Y", "U", "", str_check_yes_no, str_no_help);
    return fld_exit_key != KEY_ESC && answer[0] == 'Y';
}
