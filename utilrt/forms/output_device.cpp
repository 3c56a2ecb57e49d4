/*
 * Sends counted texts to the main library: dev_write_text by pointer and length, dev_show_line as
 * a NUL-ended text.
 */
#include "utilrt/forms/output_device.h"

#include "utilrt/forms/rules.h"

namespace ut {

void dev_write_text(int16_t handle, const pstr& text, bool add_newline) {
    ::dev_write_bytes(handle, text.data(), static_cast<size_t>(text.size()), add_newline);
}

void dev_show_line(const pstr& text) {
    ::dev_show_line(pstr_c(text).c_str());
}

} // namespace ut
