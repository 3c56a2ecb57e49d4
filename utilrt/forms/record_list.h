// The utility programs' " List of Records " window: the main library's
// (forms/record_list.h) under this runtime's rules (utilrt/forms/rules.h).
// Alt-M moves the window two rows further down than the library allows; the
// summary line appends each visible field's separator and text and cuts the
// line at 255 characters. Hooks, settings and results are the library's.
#pragma once

#include <cstdint>

#include "forms/field_table.h"
#include "forms/record_list.h"
#include "utilrt/base/counted_string.h"

namespace ut {

// The list's own start-up: the ring and the hooks cleared; it starts no
// other module.
void brw_init();

using ::brw_list_records;

// The summary line of the record in the field table's value buffers: for
// each field neither a memo nor above the operator's level, " \263 " and the
// field's display text, the line cut to 255 characters; the walk ends once
// the line holds 255.
pstr brw_format_line(const fld_table* table);

} // namespace ut
