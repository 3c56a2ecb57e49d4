// The options of a report run: the report's own selection value, the output
// device and the page length, edited in window 1 of the report's window
// screen file, and the settings each report gives for its run.
#pragma once

#include <cstddef>
#include <cstdint>

struct win_record;
struct scr_set;

// What a report program tells the run control about itself.
struct rpt_report_settings {
    const char* screen_file;     // base name of the .QSW / .QSH files
    // The report option: type, picture and default text; no picture: the
    // report has none and the dialog has no step for it.
    char option_type;
    const char* option_picture;
    const char* option_default;
    int option_column, option_row;
    int device_column, device_row;
    int length_column, length_row;
    int line_width;              // characters per printed line
    bool from_menu_only;         // refuse to run without a handed-over block
};

constexpr char RPT_DEVICE_PICTURE[] = "4U";
constexpr char RPT_LENGTH_PICTURE[] = "3#";
constexpr char RPT_DEVICE_DEFAULT[] = "CON ";
constexpr char RPT_LENGTH_DEFAULT[] = " 66";
constexpr int16_t RPT_LENGTH_MIN = 6;
constexpr int16_t RPT_LENGTH_MAX = 100;
constexpr int16_t RPT_SCREEN_LENGTH = 24;  // lines of a page on the screen
constexpr char RPT_DEVICE_VALUES[] = "CON |LPT1|LPT2";
constexpr char RPT_DEVICE_DISPLAY[] = "Screen|Printer parallel1|Printer parallel2";
constexpr char RPT_TEXT_LENGTH_RANGE[] = "Please enter a page length of between 6 and 100 lines.";
constexpr char RPT_TEXT_HELP_LINE[] = "Esc - Abort, F10 - Accept, F1 - Help";
constexpr char RPT_TEXT_NO_FIELDS[] = "No fields may be edited due to Security or Skip conditions";
constexpr uint8_t RPT_HELP_LINE_ATTR = 79;
constexpr size_t RPT_OPTION_SIZE = 32;

// The options record.
extern char rpt_option[RPT_OPTION_SIZE];
extern char rpt_device[5];
extern char rpt_page_length_text[4];
extern int16_t rpt_page_length;

// The report in force (set by the program before rpt_main).
extern const rpt_report_settings* rpt_settings;
// The options window (window 1 of the screen file) and the help window of
// the report option (window 1 of the help file), none when absent.
extern win_record* rpt_options_window;
extern win_record* rpt_option_help_window;

// The steps of the dialog.
enum rpt_option_step : int {
    RPT_STEP_OPTION = 1,
    RPT_STEP_DEVICE = 2,
    RPT_STEP_LENGTH = 3,
    RPT_STEP_TRIM_DEVICE = 4,
    RPT_STEP_TAKE_LENGTH = 5,
};

void rpt_default_options();
// Shows the three fields in the options window and takes the page length.
void rpt_show_options();
// The check of field step (message: CHS_MESSAGE_SIZE bytes, emptied when
// the field passes); true when it passes.
bool rpt_check_option(int step, char* message);
// One field step; returns the key it ended with (after F10 has been
// pressed the field is not edited and F10 is returned).
uint8_t rpt_edit_option(int step, bool accepted);
// The skip test of a field: nothing is skipped.
bool rpt_option_skip(int step);
// The dialog: KEY_F10 when accepted, KEY_ESC when aborted.
uint8_t rpt_options_dialog();
