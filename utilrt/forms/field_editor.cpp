/*
 * Adapts the main library's field display and editor to counted texts, cutting the picture with
 * pic_limit first. An edit works on a local NUL-ended copy, which goes back into the caller's
 * string whether or not the value changed.
 */
#include "utilrt/forms/field_editor.h"

#include <cstring>

#include "forms/pictures.h"
#include "utilrt/forms/pictures.h"

namespace ut {

void fld_display(int column, int row, const pstr& value, char type, const pstr& picture, int first_column,
                 int width, uint8_t attribute, win_record* window) {
    ::fld_display(column, row, pstr_c(value).c_str(), type, pstr_c(pic_limit(picture)).c_str(), first_column,
                  width, attribute, window);
}

int fld_edit(int column, int row, pstr* buffer, char type, const pstr& picture, int width,
             uint8_t attribute_after, win_record* window) {
    char text[PIC_BUFFER];
    const std::string value = pstr_c(*buffer);
    std::memcpy(text, value.c_str(), value.size() + 1);
    // The temporary holding the picture lives until this call returns, so its pointer stays valid
    // throughout the edit.
    const int changed = ::fld_edit(column, row, text, type, pstr_c(pic_limit(picture)).c_str(), width,
                                   attribute_after, window);
    *buffer = pstr(text);
    return changed;
}

} // namespace ut
