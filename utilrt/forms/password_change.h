// The utility programs' password scrambler and "Change Password
// (Esc-Abort)" dialog, over the main library's (forms/password_scramble.h,
// forms/logon.h): one rule and one table of shifts, so a password scrambled
// here unscrambles in every logon. Texts are counted; passwords are at most
// 8 characters. Nothing here logs or shows a password, and the dialog
// clears its copies of what was typed.
#pragma once

#include <cstdint>

#include "utilrt/base/counted_string.h"

namespace ut {

// Scrambles (SEC_SCRAMBLE) or unscrambles (SEC_UNSCRAMBLE) the input's
// characters at the security level; the output has the input's length.
void sec_scramble(pstr* output, uint8_t mode, const pstr& input, uint8_t level);

// The dialog's window width: the longest of its texts plus 12 (39).
void sec_window_width();
// Start-up: only the window width.
void sec_init();

// Asks for a new password and its verification ("8B" fields, nothing
// echoed; a blank or different entry beeps and asks again). Returns the new
// password scrambled at the level (8 characters, blank-padded before the
// scramble), or an empty text after Esc or when it equals old_scrambled.
pstr sec_ask_new_password(const pstr& old_scrambled, uint8_t level);

} // namespace ut
