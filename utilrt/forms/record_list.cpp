/*
 * Joins the visible fields of one record into a single summary line, formatting each value through
 * this runtime's picture code. The list's start-up is handed straight to the main library.
 */
#include "utilrt/forms/record_list.h"

#include <cstring>
#include <string>
#include <string_view>

#include "base/shared_block.h"
#include "forms/field_editor.h"
#include "utilrt/forms/pictures.h"
#include "utilrt/forms/profile.h"

namespace ut {

void brw_init() { ::brw_init_list(); }

pstr brw_format_line(const fld_table* table) {
    const std::string separator = " \xB3 ";
    const int level = gv_level();
    const size_t full = static_cast<size_t>(UT_STR_MAX);
    std::string line;
    // A null table gives an empty line, and a full line ends the walk.
    for (uint16_t i = 0; table != nullptr && i < table->field_count && line.size() < full; ++i) {
        const fld_descriptor& field = table->fields[i];
        // A skipped field leaves no separator behind either.
        if (field.type == FLD_TYPE_MEMO || field.access_level > level) continue;
        const char* picture = field.picture != nullptr ? field.picture : "";
        // The field's own characters only: a record whose field lacks its
        // NUL is not read past the field.
        const std::string_view value =
            field.value != nullptr
                ? std::string_view(field.value, strnlen(field.value, ::fld_width(field.type, picture)))
                : std::string_view();
        const pstr text = fld_format(pstr(value), field.type, 1, 0, pstr(picture));
        line += separator;
        line += text.view();
        // With 250 characters held, a separator of 3 and a text of 10 make 263, cut here to 255,
        // which then stops the loop.
        if (line.size() > full) line.resize(full);
    }
    return pstr(line);
}

} // namespace ut
