// The utility runtime's display-attribute file reader: the main library's
// (forms/attribute_file.h) with the file name taken as at most 79
// characters, lines as at most 80 and values as 16-bit numbers (low 8 bits
// kept). A file that cannot be read to its end keeps what was read, the
// rest at its defaults, and an alert names the file and the DOS error (a
// stop here would keep the menu program, and with it every other program,
// from starting). The utility programs never write the file through this
// unit.
#pragma once

#include <cstdint>

#include "forms/attribute_file.h"
#include "utilrt/base/counted_string.h"

namespace ut {

using ::cfg_attribute_defaults;
using ::cfg_attributes;
using ::cfg_error_hook;

void cfg_read_attributes(const pstr& file_name);
void cfg_report_error(uint8_t kind, const pstr& file_name, const pstr& line, const pstr& value);

} // namespace ut
