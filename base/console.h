// The console line services.
#pragma once

#include <cstdint>

// Moves the cursor to column 1 of the row (from 1) and clears from there
// to the end of the line in the console's text attribute.
void vid_clear_line(uint8_t row);
