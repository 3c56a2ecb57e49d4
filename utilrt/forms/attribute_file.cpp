/*
 * Hands both calls to the main library as NUL-ended texts; only the name of the file to read is
 * cut, to UT_ATTR_NAME_MAX characters.
 */
#include "utilrt/forms/attribute_file.h"

#include "utilrt/forms/profile.h"

namespace ut {

void cfg_read_attributes(const pstr& file_name) {
    ::cfg_read_attributes(pstr_c(file_name).substr(0, UT_ATTR_NAME_MAX).c_str());
}

void cfg_report_error(uint8_t kind, const pstr& file_name, const pstr& line, const pstr& value) {
    ::cfg_report_error(kind, pstr_c(file_name).c_str(), pstr_c(line).c_str(), pstr_c(value).c_str());
}

} // namespace ut
