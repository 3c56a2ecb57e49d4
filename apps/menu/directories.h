// ZN's directories: the work directory where a station's chain file lies,
// changing the current directory (which then is the data directory), and
// the status fields that show the date and the data directory.
#pragma once

#include <cstdint>
#include <string>

// The work directory: ESPATH when it names an existing directory (taken
// as it stands, as a prefix), else a private directory of the user's own
// (made with mode 0700 and used only when it is the user's and closed to
// others), in DOS form with a closing backslash. Empty when neither can
// be had: no chain file is then read.
std::string run_find_work_directory();

// Enters the directory (and its drive). A path longer than 79 characters
// is refused (PATH NOT FOUND) rather than cut into another one. On success
// the data directory becomes the new current directory and the status
// fields are drawn again. Returns 0 or the DOS error.
uint16_t run_change_directory(const std::string& path);

// The current directory of the current drive, as DOS gives it.
std::string run_current_directory();

// The date in the header and the data directory in the footer, where the
// menu file places them.
void run_show_status();
// Blanks the 64 places of the data-directory field.
void run_clear_path_field();
// The clock and the lock keys, while a key is awaited.
void run_show_clock();
