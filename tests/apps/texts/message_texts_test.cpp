// Every message text of the report and recovery programs, letter for
// letter: the screens of the other tests are compared with these constants,
// so a constant that drifted from the system's text would pass them all.
#include <gtest/gtest.h>

#include <string>

#include "apps/recovery/common/duplicate_dialog.h"
#include "apps/recovery/common/recovery_run.h"
#include "apps/recovery/common/recovery_screens.h"
#include "apps/recovery/common/set_run.h"
#include "apps/reports/common/file_set.h"
#include "apps/reports/common/run_control.h"
#include "apps/reports/common/run_options.h"
#include "apps/reports/common/sort_index.h"

namespace {

// The right-hand column is typed out here on purpose and not taken from the headers, so a text
// changed in a header fails until its row is changed too. Only texts with a row are compared: a
// new constant needs a row of its own to be covered.
TEST(MessageTexts, ReportAndRecoveryTextsAreTheSystemsOwn) {
    // The array takes its size from its rows, so one can be added or dropped without keeping a
    // count.
    struct text_case {
        // Printed when the comparison fails. It must tell rows apart where the texts cannot:
        // "error title" and "file set error" both expect "ERROR".
        const char* name;
        // Held as std::string so that EXPECT_EQ compares characters; two const char pointers would
        // be compared by address, and equal texts could fail.
        std::string shown;
        // Blanks and punctuation count as much as letters. In the device values "CON " carries a
        // trailing blank that makes it four characters long like LPT1 and LPT2, and "CON" without
        // it would fail. Characters outside plain ASCII are written as octal escapes, so the bytes
        // do not depend on the encoding of this source file.
        std::string literal;
    } cases[] = {
        // The report programs' run control, options dialog, sort index and file set.
        {"not from the menu", RPT_TEXT_NOT_FROM_MENU, "*** You Must enter the system via a menu - Program Aborted ***"},
        {"invalid path", RPT_TEXT_INVALID_PATH, "*** You have supplied an invalid path - Program Aborted ***"},
        {"initializing", RPT_TEXT_INITIALIZING, "*** Initializing, Please Wait ... ***"},
        {"no wait window", RPT_TEXT_NO_WINDOW, "Window : NOT ENOUGH MEMORY"},
        {"cannot open", RPT_TEXT_CANNOT_OPEN, "* ERROR - Cannot Open or Create All Files Needed By The System *"},
        {"no filter window", RPT_TEXT_NO_FILTER_WINDOW, "Cannot open Filter Window : "},
        {"closing", RPT_TEXT_CLOSING, "*** Closing Files - Please Wait ***"},
        {"no more data", RPT_TEXT_NO_MORE_DATA, "No More Data - Press any key to continue"},
        {"access denied", RPT_TEXT_ACCESS_DENIED, "Printer : ACCESS DENIED"},
        {"cannot access", RPT_TEXT_CANNOT_ACCESS, "Cannot Access Report Output Device, Process Terminated"},
        {"printing", RPT_TEXT_PRINTING, "*** Printing Report To Device:"},
        {"key to abort", RPT_TEXT_KEY_TO_ABORT, "Press Any Key to Abort During Processing."},
        {"printer ready", RPT_TEXT_PRINTER_READY, "The printer is online and ready - Continue (Y/N)?"},
        {"printer offline", RPT_TEXT_PRINTER_OFFLINE,
         "Printer is Offline, Out Of Paper, or Disconnected - Retry/Ignore/Abort"},
        {"device ready", RPT_TEXT_DEVICE_READY, "Is the I/O Device online and ready (Y/N)?"},
        {"error title", RPT_TEXT_ERROR_TITLE, "ERROR"},
        {"file set error", RPT_TEXT_ERROR, "ERROR"},
        {"sequence", RPT_TEXT_SEQUENCE, "Displayed in Sequence :"},
        {"creating index", RPT_TEXT_CREATING_INDEX, "Creating Index File :"},
        {"press to abort", RPT_TEXT_PRESS_TO_ABORT, "Press any key to abort ..."},
        {"length range", RPT_TEXT_LENGTH_RANGE, "Please enter a page length of between 6 and 100 lines."},
        {"help line", RPT_TEXT_HELP_LINE, "Esc - Abort, F10 - Accept, F1 - Help"},
        {"no fields", RPT_TEXT_NO_FIELDS, "No fields may be edited due to Security or Skip conditions"},
        {"device choices", RPT_DEVICE_DISPLAY, "Screen|Printer parallel1|Printer parallel2"},
        {"device values", RPT_DEVICE_VALUES, "CON |LPT1|LPT2"},
        // The recovery programs.
        {"heading", FIX_TEXT_HEADING, "Data File    Processed        Status.........................................."},
        {"abort hint", FIX_TEXT_ABORT_HINT, "Press any key to abort ..."},
        {"duplicate", FIX_TEXT_DUPLICATE, "Duplicate key found for index number -"},
        {"key value", FIX_TEXT_KEY_VALUE, "Key Value -"},
        {"pair keys", FIX_TEXT_PAIR_KEYS,
         "\021\304\331 = Select   Esc = Neither   F10 = Both   \030\031 Swap Choice   \032\033 Pan Fields"},
        {"any key", FIX_TEXT_ANY_KEY, "Press Any Key to Continue"},
        {"continue or abort", FIX_TEXT_CONTINUE_OR_ABORT, "Press F10 to Continue or ESC to Abort"},
        {"only completed", FIX_TEXT_ONLY_COMPLETED,
         "# WARNING #   Only COMPLETED files have been fixed !!!   # WARNING #"},
        {"cannot create", FIX_TEXT_CANNOT_CREATE, "Cannot Create Temporary File"},
    };
    // EXPECT and not ASSERT, so one run names every text that differs instead of stopping at the
    // first.
    for (const text_case& c : cases) EXPECT_EQ(c.shown, c.literal) << c.name;
}

}  // namespace
