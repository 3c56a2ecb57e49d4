// The mouse driver (INT 33h) in miniature, fed by the terminal's SGR mouse
// reports. The pointer lives in the driver's pixel space (8 pixels a text
// cell); a report moves it by the cells the terminal's pointer moved since
// the previous report, so re-placing the pointer (function 4) works as on a
// PC. Installed only in a terminal with mouse reports on (where the
// terminal has a mouse, or QK_MOUSE=on; never with QK_MOUSE=off); until the
// terminal reports anything the pointer rests where it is placed and no
// button is down.
#pragma once

#include "platform/key_decoder.h"

// True when a driver is installed (the vector of INT 33h is not 0).
bool mouse_driver_installed();
void mouse_install(int columns, int rows);

// Function 0: resets the driver; returns the number of buttons (0: none).
int mouse_reset();
// Functions 1 and 2.
void mouse_show();
void mouse_hide();
// Function 3: buttons (01h left, 02h right, 04h middle) and pointer pixels.
void mouse_state(int* buttons, int* x, int* y);
// Function 4: puts the pointer at pixel (x, y) within the limits.
void mouse_place(int x, int y);
// Functions 5 and 6 (button 0 left, 1 right, 2 middle): presses or releases
// counted since the last call for that button.
int mouse_presses(int button);
int mouse_releases(int button);
// Functions 7 and 8: pointer limits in pixels.
void mouse_xlimits(int low, int high);
void mouse_ylimits(int low, int high);
// Function 0Ah (software text cursor masks) and 0Fh (mickeys per 8 pixels).
void mouse_text_cursor(int screen_mask, int cursor_mask);
void mouse_ratio(int horizontal, int vertical);

// A report from the terminal.
void mouse_feed(const mouse_report& report);

// For tests: installs a driver without a terminal.
void mouse_install_for_test(int columns, int rows);
