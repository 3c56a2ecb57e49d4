// The bytes a report sends to its output device. A printed page goes out
// in one write: while a page is being written its text and printer codes
// gather here, and the page's end sends them together, through the
// output-device writer with its Abort/Retry and pause questions. Outside
// a page (opening and closing codes) the bytes go out at once.
#pragma once

#include <cstddef>

// From here to rpt_end_page_output the bytes gather.
void rpt_begin_page_output();
// Sends what has gathered in one write and stops gathering.
void rpt_end_page_output();
// The bytes, and CR LF after them when add_newline is set; nothing once a
// write has failed or been stopped (dev_print_status not 0).
void rpt_output(const char* bytes, size_t length, bool add_newline);
