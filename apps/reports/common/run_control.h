// The frame every report program runs in: start-up and the options
// dialog, the device question, the output handle and the printing window,
// the key wait at the end, the abort check while output is written, and
// the closing of the files.
//
// A program sets rpt_settings (and the hooks of the steps it has), then
// calls rpt_main and ends with its result.
#pragma once

#include <cstdint>

struct win_record;

constexpr char RPT_TEXT_NOT_FROM_MENU[] =
    "*** You Must enter the system via a menu - Program Aborted ***";
constexpr char RPT_TEXT_INVALID_PATH[] =
    "*** You have supplied an invalid path - Program Aborted ***";
constexpr char RPT_TEXT_INITIALIZING[] = "*** Initializing, Please Wait ... ***";
constexpr char RPT_TEXT_NO_WINDOW[] = "Window : NOT ENOUGH MEMORY";
constexpr char RPT_TEXT_CANNOT_OPEN[] =
    "* ERROR - Cannot Open or Create All Files Needed By The System *";
constexpr char RPT_TEXT_NO_FILTER_WINDOW[] = "Cannot open Filter Window : ";
constexpr char RPT_TEXT_CLOSING[] = "*** Closing Files - Please Wait ***";
constexpr char RPT_TEXT_NO_MORE_DATA[] = "No More Data - Press any key to continue";
constexpr char RPT_TEXT_ACCESS_DENIED[] = "Printer : ACCESS DENIED";
constexpr char RPT_TEXT_CANNOT_ACCESS[] =
    "Cannot Access Report Output Device, Process Terminated";
constexpr char RPT_TEXT_PRINTING[] = "*** Printing Report To Device:";
constexpr char RPT_TEXT_KEY_TO_ABORT[] = "Press Any Key to Abort During Processing.";
constexpr char RPT_TEXT_PRINTER_READY[] = "The printer is online and ready - Continue (Y/N)?";
constexpr char RPT_TEXT_PRINTER_OFFLINE[] =
    "Printer is Offline, Out Of Paper, or Disconnected - Retry/Ignore/Abort";
constexpr char RPT_TEXT_DEVICE_READY[] = "Is the I/O Device online and ready (Y/N)?";
constexpr char RPT_TEXT_ERROR_TITLE[] = "ERROR";
constexpr uint8_t RPT_BOX_ATTR = 31;
constexpr uint8_t RPT_SHADOW = 8;
constexpr int RPT_BOX_ROW = 12;
constexpr double RPT_ERROR_SECONDS = 4;

// Run state.
extern win_record* rpt_print_window;     // the printing window, none when not shown
extern bool rpt_pause_each_page;         // the screen device: wait after each page
extern bool rpt_no_print_window;         // the screen device: no printing window
extern int16_t rpt_saved_saver_delay;
extern char rpt_message[128];            // the text of a start-up that failed

// The steps later parts of a report add; none: nothing is done.
extern void (*rpt_build_bands_hook)();        // page image for rpt_page_length
extern void (*rpt_run_report_hook)();         // the report loop
extern void (*rpt_load_printer_codes_hook)();
extern void (*rpt_opening_codes_hook)();      // sent before the first line
extern void (*rpt_closing_codes_hook)();      // sent after the last line
extern void (*rpt_reset_totals_hook)();
// Starts the library modules (the programs' own order); none: the run
// control's own list.
extern void (*rpt_start_modules_hook)();
// Ends the program (std::exit by default; tests catch it).
extern void (*rpt_exit_hook)(int code);

int rpt_main();
bool rpt_init();
void rpt_run();
void rpt_close();
bool rpt_prepare_run();
void rpt_finish();
// False when nothing asks for an end; otherwise ends the program.
bool rpt_check_abort();
bool rpt_device_ready();
int rpt_check_retry_answer(const char* text);
// Opens and shows the one-line message window; false when it cannot.
bool rpt_wait_window(win_record** window, const char* message);
void rpt_error_box(const char* message);
void rpt_restore_screen();
