/*
 * Gives the main library's picture functions counted texts, and shows the two mismatch messages.
 * Only pic_limit and fld_format cut the picture to UT_PICTURE_MAX; the others pass it at full
 * length.
 */
#include "utilrt/forms/pictures.h"

#include "base/windows.h"
#include "utilrt/base/helpers.h"
#include "utilrt/forms/profile.h"
#include "utilrt/forms/rules.h"

namespace ut {

pstr pic_limit(const pstr& picture) { return pstr(picture.view().substr(0, UT_PICTURE_MAX)); }

pstr pic_expand(const pstr& picture) {
    char out[PIC_BUFFER];
    // The text is copied into the returned pstr before out goes out of scope.
    return pstr(::pic_expand(out, pstr_c(picture).c_str()));
}

// Counts the picture as written, neither expanded nor cut.
int pic_length(const pstr& picture) { return picture.size(); }

int pic_decimals(const pstr& picture) { return ::pic_decimals(pstr_c(picture).c_str()); }

uint8_t pic_input_positions(const pstr& picture, char type) {
    return ::pic_input_positions(pstr_c(picture).c_str(), type);
}

int pic_check_mismatch(const pstr& value, const pstr& picture, char type) {
    return ::pic_check_mismatch(pstr_c(value).c_str(), pstr_c(picture).c_str(), type);
}

bool pic_is_plain(char type, const pstr& picture) { return ::pic_is_plain(type, pstr_c(picture).c_str()); }

pstr fld_format(const pstr& value, char type, int first_column, int count, const pstr& picture) {
    char out[PIC_BUFFER];
    return pstr(::fld_format(out, pstr_c(value).c_str(), type, first_column, count,
                             pstr_c(pic_limit(picture)).c_str()));
}

void pic_show_mismatch(const char* first, const char* second) {
    for (const char* text : {first, second}) {
        // Both texts share row 1, so clearing it first keeps the tail of a longer first text from
        // showing behind the second.
        vid_clear_line(1);
        ::win_write(text, UT_MISMATCH_COLOUR, 1, 1, nullptr);
        kbd_wait_seconds(UT_MISMATCH_SECONDS);
    }
    vid_clear_line(1);
}

} // namespace ut
