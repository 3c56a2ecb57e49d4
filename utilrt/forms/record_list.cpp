#include "utilrt/forms/record_list.h"

#include <string>

#include "base/shared_block.h"
#include "utilrt/forms/pictures.h"
#include "utilrt/forms/profile.h"
#include "utilrt/forms/rules.h"

namespace ut {

namespace {

const brw_rules k_list_rules = {UT_LIST_MOVE_DOWN_EXTRA};

} // namespace

void brw_init() { ::brw_init_list(); }

int32_t brw_list_records(int16_t file, int16_t index, const char* start_text, idx_file_block* index_block,
                         const uint8_t placement[4]) {
    forms_scope forms;
    const brw_rules* before = brw_rules_in_use;
    brw_rules_in_use = &k_list_rules;
    const int32_t chosen = ::brw_list_records(file, index, start_text, index_block, placement);
    brw_rules_in_use = before;
    return chosen;
}

pstr brw_format_line(const fld_table* table) {
    const std::string separator = " \xB3 ";
    const int level = gv_level();
    const size_t full = static_cast<size_t>(UT_STR_MAX);
    std::string line;
    for (uint16_t i = 0; table != nullptr && i < table->field_count && line.size() < full; ++i) {
        const fld_descriptor& field = table->fields[i];
        if (field.type == FLD_TYPE_MEMO || field.access_level > level) continue;
        const pstr text = fld_format(pstr(field.value != nullptr ? field.value : ""), field.type, 1, 0,
                                     pstr(field.picture != nullptr ? field.picture : ""));
        line += separator;
        line += text.view();
        if (line.size() > full) line.resize(full);
    }
    return pstr(line);
}

} // namespace ut
