// The utility runtime's output-device writer: the main library's text
// writer and its failure and pause lines (forms/output_device.h), with
// length-prefixed texts. There is no character or window writer here.
#pragma once

#include <cstdint>

#include "forms/output_device.h"
#include "utilrt/base/counted_string.h"

namespace ut {

using ::dev_close_line;
using ::dev_failure_window;
using ::dev_print_status;

// Writes the text (any bytes) to the open handle, with CR LF when
// add_newline is set; the outcome in dev_print_status.
void dev_write_text(int16_t handle, const pstr& text, bool add_newline);
void dev_show_line(const pstr& text);

} // namespace ut
