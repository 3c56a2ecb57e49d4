/*
 * Puts counted strings around the main library's password scrambler and change dialog. The dialog
 * works on fixed fields of SEC_PASSWORD_LENGTH bytes, which are wiped before the answer is
 * returned.
 */
#include "utilrt/forms/password_change.h"

#include <algorithm>
#include <cstring>

#include "forms/logon.h"
#include "forms/password_scramble.h"
#include "utilrt/forms/profile.h"

namespace ut {

namespace {

void wipe(void* buffer, size_t n) {
    // Volatile keeps the compiler from dropping these stores, since the buffers are not read again
    // afterwards.
    volatile auto* p = static_cast<volatile uint8_t*>(buffer);
    for (size_t i = 0; i < n; ++i) p[i] = 0;
}

} // namespace

void sec_scramble(pstr* output, uint8_t mode, const pstr& input, uint8_t level) {
    const auto n = static_cast<size_t>(input.size());
    ::sec_scramble_bytes(output->bytes + 1, mode, input.bytes + 1, n, level);
    output->bytes[0] = static_cast<uint8_t>(n);
}

void sec_window_width() {
    // With a longest text of 27 characters and an extra of 12, the width is 39.
    const int longest = *std::max_element(std::begin(UT_PASSWORD_TEXT_LENGTHS), std::end(UT_PASSWORD_TEXT_LENGTHS));
    ::sec_width = static_cast<uint8_t>(longest + UT_PASSWORD_WIDTH_EXTRA);
}

void sec_init() { sec_window_width(); }

pstr sec_ask_new_password(const pstr& old_scrambled, uint8_t level) {
    // The old password as the library's 8-byte field: a shorter text leaves
    // zero bytes, which no new password scrambles to.
    char old_field[SEC_PASSWORD_LENGTH] = {};
    std::memcpy(old_field, old_scrambled.data(),
                std::min(static_cast<size_t>(old_scrambled.size()), SEC_PASSWORD_LENGTH));
    char result[SEC_PASSWORD_LENGTH] = {};
    pstr answer;
    // The length is passed explicitly because the scrambled password fills result and leaves no
    // NUL. If the dialog returns 0, answer stays empty.
    if (::sec_ask_new_password(result, old_field, level)) answer.assign(std::string_view(result, SEC_PASSWORD_LENGTH));
    wipe(result, sizeof result);
    wipe(old_field, sizeof old_field);
    return answer;
}

} // namespace ut
