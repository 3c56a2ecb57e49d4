// The run frame of the reports: the options dialog, the device question,
// the output handle and printing window, the abort check.
#include "tests/apps/reports/run_fixture.h"

namespace {

// SetUp has already chosen overdue_like and called rpt_default_options, so these are that report's
// defaults: its seven-character option text, and a device and page length padded with blanks to
// four and three characters.
TEST_F(RunControl, DefaultsAreTheScreenAndSixtySixLines) {
    EXPECT_STREQ(rpt_device, "CON ");
    EXPECT_STREQ(rpt_page_length_text, " 66");
    EXPECT_EQ(rpt_page_length, 66);
    EXPECT_STREQ(rpt_option, "      0");
    // statement_like has null pointers for its option field. The same call must then empty
    // rpt_option; the "      0" of the report before may not stay in it.
    rpt_settings = &statement_like;
    rpt_default_options();
    EXPECT_STREQ(rpt_option, "");
}

// One run of the dialog. device and length are compared only when last is KEY_F10, so in the Esc
// rows they are not checked. An empty shown adds a check of its own: the page length refusal must
// not have appeared.
struct dialog_case {
    const char* name;
    const rpt_report_settings* report;
    const char* keys;
    uint8_t last;
    const char* device;      // after the dialog: blanks removed
    int16_t length;
    const char* shown;       // a text some screen held, or empty
};

// The keys type over the defaults, so a shorter value carries its blanks: "  5" fills the three
// places of the length. That row passes the option and the device with Enter, has 5 refused, stays
// in the field, and F10 then accepts "  6" as 6. The rows around the limits fix the accepted range
// at 6 to 100.
TEST_F(RunControl, OptionsDialog) {
    const dialog_case cases[] = {
        {"F10 at once takes the defaults", &overdue_like, "<F10>", KEY_F10, "CON", 66, ""},
        {"Esc aborts", &overdue_like, "<Enter>LPT1<Esc>", KEY_ESC, "LPT1", 66, ""},
        {"each field in turn, then F10", &overdue_like, "30<Enter>LPT1<Enter> 60<Enter><F10>",
         KEY_F10, "LPT1", 60, ""},
        {"5 lines are refused, 6 taken", &overdue_like, "<Enter><Enter>  5<Enter>  6<F10>", KEY_F10,
         "CON", 6, RPT_TEXT_LENGTH_RANGE},
        {"101 lines are refused, 100 taken", &overdue_like, "<Enter><Enter>101<Enter>100<F10>",
         KEY_F10, "CON", 100, RPT_TEXT_LENGTH_RANGE},
        {"0 lines are refused", &overdue_like, "<Enter><Enter>  0<Enter> 24<F10>", KEY_F10, "CON", 24,
         RPT_TEXT_LENGTH_RANGE},
        {"Up goes back to the device", &statement_like, "<Enter> 50<Up>LPT2<F10>", KEY_F10, "LPT2", 50,
         ""},
        {"the loop wraps to the first field", &statement_like,
         "<Enter><Enter>LPT1<Enter><Esc>", KEY_ESC, "LPT1", 66, "Esc - Abort, F10 - Accept, F1 - Help"},
        {"an unlisted device opens the choose box", &statement_like, "XYZ <Enter><Down><Down><Enter><F10>",
         KEY_F10, "LPT2", 66, "Printer parallel2"},
        // F10 takes only fields that pass their check, those left with Up too.
        {"a page length left with Up is checked at F10", &overdue_like,
         "<Enter>LPT1<Enter>  0<Up><F10> 24<F10>", KEY_F10, "LPT1", 24, RPT_TEXT_LENGTH_RANGE},
        {"a device left with Up is checked at F10", &overdue_like,
         "<Enter>XYZ <Up><F10><Down><Down><Enter><F10>", KEY_F10, "LPT2", 66, "Printer parallel2"},
    };
    for (const dialog_case& c : cases) {
        SCOPED_TRACE(c.name);
        rpt_settings = c.report;
        // The options are globals that the dialog edits in place, so each row has to start from
        // the defaults of its own report again.
        rpt_default_options();
        seen.clear();
        polled.clear();
        keys(c.keys);
        EXPECT_EQ(rpt_options_dialog(), c.last);
        // Keys left over mean that the dialog ended earlier than the row expects. They are dropped
        // after the check so that a failed row does not feed its keys to the next.
        EXPECT_TRUE(pending().empty());
        pending().clear();
        if (c.last == KEY_F10) {
            EXPECT_STREQ(rpt_device, c.device);
            EXPECT_EQ(rpt_page_length, c.length);
        }
        if (c.shown[0] != '\0') {
            EXPECT_TRUE(was_shown(c.shown)) << c.shown;
        } else {
            EXPECT_FALSE(was_shown(RPT_TEXT_LENGTH_RANGE));
        }
        // seen and polled keep whole screens. A refusal still standing on the message line would
        // be found in the next row and break its check that none was shown.
        win_message_line(nullptr, "");
    }
}

// Five blanks and "45" fill the seven places of the option. F10 is pressed in that first field, so
// its text must be taken without an Enter, leading blanks included.
TEST_F(RunControl, TheReportOptionIsEditedFirst) {
    keys("     45<F10>");
    EXPECT_EQ(rpt_options_dialog(), KEY_F10);
    EXPECT_STREQ(rpt_option, "     45");
}

TEST_F(RunControl, F1InTheReportOptionShowsItsHelpWindow) {
    const uint8_t border[WIN_BORDER_CHARS] = {196, 191, 179, 217, 196, 192, 179, 218};
    ASSERT_EQ(win_open(1, 5, 15, 30, 3, 0x1F, 0x1F, 0, border, 255, ""), 1);
    rpt_option_help_window = win_top;
    win_write("Days a service is overdue", 0x1F, 1, 1, rpt_option_help_window);
    // Opening the help window made it win_top, so the options window is raised again before the
    // dialog starts.
    win_to_top(rpt_options_window);
    // F1 in the option: its help, a key ends it; F1 in the device: none.
    keys("<F1>x<Enter><F10>");
    EXPECT_EQ(rpt_options_dialog(), KEY_F10);
    EXPECT_TRUE(was_shown("Days a service is overdue"));
    rpt_option_help_window = nullptr;
}

// One question about the device. status is set for the first port only; the rows for PRN expect
// its answer too. An empty asked means that no key may be read at all.
struct device_case {
    const char* name;
    const char* device;
    const char* status;      // QK_LPT1_STATUS
    const char* keys;
    bool ready;
    const char* asked;       // the question seen, or empty
};

// The answer field comes up filled in: Enter alone means Y for a ready printer and Retry for one
// that is not. Another answer needs <BkSp> first. In the row with two retries the status stays
// "paper", so the same question returns until the third answer, A, ends it.
TEST_F(RunControl, DeviceQuestion) {
    const device_case cases[] = {
        {"the screen asks nothing", "CON", "ready", "", true, ""},
        {"a ready printer: Y", "LPT1", "ready", "<Enter>", true, RPT_TEXT_PRINTER_READY},
        {"a ready printer: N", "LPT1", "ready", "<BkSp>N<Enter>", false, RPT_TEXT_PRINTER_READY},
        {"a ready printer: Esc", "LPT2", "ready", "<Esc>", false, RPT_TEXT_PRINTER_READY},
        {"an offline printer: Ignore", "LPT1", "offline", "<BkSp>I<Enter>", true,
         RPT_TEXT_PRINTER_OFFLINE},
        {"out of paper: Abort", "LPT1", "paper", "<BkSp>A<Enter>", false, RPT_TEXT_PRINTER_OFFLINE},
        {"out of paper: Retry, Retry, Abort", "LPT1", "paper", "<Enter><Enter><BkSp>A<Enter>", false,
         RPT_TEXT_PRINTER_OFFLINE},
        {"a wrong answer is refused", "PRN", "offline", "<BkSp>X<Enter><BkSp>I<Enter>", true,
         RPT_TEXT_PRINTER_OFFLINE},
        {"another device: Y", "AUX", "ready", "<Enter>", true, RPT_TEXT_DEVICE_READY},
    };
    for (const device_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(rpt_device, sizeof rpt_device, "%s", c.device);
        setenv("QK_LPT1_STATUS", c.status, 1);
        seen.clear();
        polled.clear();
        keys(c.keys);
        EXPECT_EQ(rpt_device_ready(), c.ready);
        EXPECT_TRUE(pending().empty());
        pending().clear();
        if (c.asked[0] != '\0') {
            EXPECT_TRUE(was_shown(c.asked)) << c.asked;
        } else {
            // The read hook stores a screen for every key read, so an empty list proves that
            // nothing was asked.
            EXPECT_TRUE(seen.empty());
        }
    }
}

// Each printer is asked about on its own port.
TEST_F(RunControl, LptTwoIsAskedAboutItsOwnPort) {
    std::snprintf(rpt_device, sizeof rpt_device, "LPT2");
    setenv("QK_LPT1_STATUS", "ready", 1);
    setenv("QK_LPT2_STATUS", "offline", 1);
    keys("<BkSp>A<Enter>");
    EXPECT_FALSE(rpt_device_ready());
    EXPECT_TRUE(was_shown(RPT_TEXT_PRINTER_OFFLINE));
    EXPECT_FALSE(was_shown(RPT_TEXT_PRINTER_READY));
    setenv("QK_LPT2_STATUS", "ready", 1);
    keys("<Enter>");
    EXPECT_TRUE(rpt_device_ready());
    // seen still holds the screens of the first call, but the check above found no ready question
    // among them, so this one comes from the second call.
    EXPECT_TRUE(was_shown(RPT_TEXT_PRINTER_READY));
    // TearDown removes the status of the first port only; this variable would stay set for the
    // tests that follow.
    unsetenv("QK_LPT2_STATUS");
}

TEST_F(RunControl, RetryAsksAgainWithTheStatusReadEachTime) {
    // The printer comes online between the questions: the second question
    // is the ready one.
    std::snprintf(rpt_device, sizeof rpt_device, "LPT1");
    setenv("QK_LPT1_STATUS", "offline", 1);
    // Stands in for the fixture's hook and still records each screen. The status changes at the
    // first key read, when the offline question is already on the screen, so only a fresh look at
    // the port after Retry can find the printer ready.
    kbd_read_hook = [] () -> uint8_t {
        current->seen.push_back(current->all_lines());
        if (current->seen.size() == 1) setenv("QK_LPT1_STATUS", "ready", 1);
        return scripted_key();
    };
    keys("<Enter><Enter>");
    EXPECT_TRUE(rpt_device_ready());
    // One key read for each question: the first Enter takes Retry, the second Y. The indexes below
    // depend on this count.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find(RPT_TEXT_PRINTER_OFFLINE), std::string::npos);
    EXPECT_NE(seen[1].find(RPT_TEXT_PRINTER_READY), std::string::npos);
}

TEST_F(RunControl, PrinterLoadsItsCodesOnlyWhenTheRunGoesOn) {
    // The hook's lambda captures nothing, so the counter must be static, and it is set to zero
    // here because a static outlives one run of the test.
    static int loads;
    loads = 0;
    rpt_load_printer_codes_hook = [] { ++loads; };
    std::snprintf(rpt_device, sizeof rpt_device, "LPT1");
    keys("<BkSp>N<Enter>");
    EXPECT_FALSE(rpt_device_ready());
    EXPECT_EQ(loads, 0);
    keys("<Enter>");
    EXPECT_TRUE(rpt_device_ready());
    EXPECT_EQ(loads, 1);
}

TEST_F(RunControl, PreparingAPrinterRunOpensThePortAndThePrintingWindow) {
    std::snprintf(rpt_device, sizeof rpt_device, "LPT1");
    ssv_delay = 150;
    keys("<Enter>");
    ASSERT_TRUE(rpt_prepare_run());
    // The screen saver is switched off for the run and its delay kept aside. The test puts the 150
    // back itself at the end, as it does not go through the closing of a run.
    EXPECT_EQ(ssv_delay, 0);
    EXPECT_EQ(rpt_saved_saver_delay, 150);
    ASSERT_GT(rpt_output_handle, 0);
    ASSERT_NE(rpt_print_window, nullptr);
    const std::string shown = all_lines();
    EXPECT_NE(shown.find("*** Printing Report To Device: LPT1 ***"), std::string::npos);
    EXPECT_NE(shown.find(RPT_TEXT_KEY_TO_ABORT), std::string::npos);
    dev_write_text(rpt_output_handle, "line one", true);
    dos_close(rpt_output_handle);
    // TearDown closes any handle above zero, so a handle closed here must be cleared.
    rpt_output_handle = 0;
    EXPECT_EQ(file(printer_file), "line one\r\n");
    win_close(&rpt_print_window);
    ssv_delay = rpt_saved_saver_delay;
}

TEST_F(RunControl, PreparingAScreenRunShowsNoPrintingWindow) {
    std::snprintf(rpt_device, sizeof rpt_device, "CON");
    // The flag is set by hand here. It holds back only the window: the output handle must still be
    // opened, and no keys are scripted because the screen asks no question.
    rpt_no_print_window = true;
    ASSERT_TRUE(rpt_prepare_run());
    EXPECT_GT(rpt_output_handle, 0);
    EXPECT_EQ(rpt_print_window, nullptr);
    EXPECT_EQ(all_lines().find(RPT_TEXT_PRINTING), std::string::npos);
}

TEST_F(RunControl, ARefusedDeviceStopsBeforeAnyOutput) {
    std::snprintf(rpt_device, sizeof rpt_device, "LPT1");
    setenv("QK_LPT1_STATUS", "offline", 1);
    keys("<BkSp>A<Enter>");
    EXPECT_FALSE(rpt_prepare_run());
    EXPECT_TRUE(was_shown(RPT_TEXT_PRINTER_OFFLINE));
    EXPECT_TRUE(was_shown(RPT_TEXT_ACCESS_DENIED));
    EXPECT_EQ(rpt_output_handle, 0);
    EXPECT_EQ(rpt_print_window, nullptr);
    // The port's file would be created by opening it, so its absence shows that the refusal came
    // before the open.
    EXPECT_FALSE(std::filesystem::exists(printer_file));
}

TEST_F(RunControl, ADeviceThatCannotBeOpenedStopsTheRun) {
    // The directory does not exist, so opening the port fails. Its status is still "ready" from
    // SetUp, which lets the run pass the printer question and reach the open.
    setenv("QK_LPT1", (dir + "/no/such/dir/lpt1.out").c_str(), 1);
    std::snprintf(rpt_device, sizeof rpt_device, "LPT1");
    keys("<Enter>");
    EXPECT_FALSE(rpt_prepare_run());
    EXPECT_TRUE(was_shown(RPT_TEXT_CANNOT_ACCESS));
    EXPECT_EQ(rpt_output_handle, 0);
    EXPECT_EQ(rpt_print_window, nullptr);
}

TEST_F(RunControl, TheAbortCheckGoesOnWhileNothingAsksForAnEnd) {
    EXPECT_FALSE(rpt_check_abort());
}

// Both statuses end the program with code 0 and differ in the last output: DEV_STATUS_STOPPED
// finishes the open line with a line end, DEV_STATUS_ABORTED sends nothing more to the device.
TEST_F(RunControl, AnOperatorAbortEndsTheLineClosesEverythingAndEndsTheProgram) {
    struct abort_case {
        int16_t status;
        const char* written;
    };
    for (const abort_case& c : {abort_case{DEV_STATUS_STOPPED, "half a line\r\n"},
                                abort_case{DEV_STATUS_ABORTED, "half a line"}}) {
        SCOPED_TRACE(c.status);
        // Each pass compares the whole file, so the output of the pass before has to go first.
        std::filesystem::remove(printer_file);
        std::snprintf(rpt_device, sizeof rpt_device, "LPT1");
        keys("<Enter>");
        ASSERT_TRUE(rpt_prepare_run());
        dev_write_text(rpt_output_handle, "half a line", false);
        dev_print_status = c.status;
        // The exit hook throws program_ended, which exit_code_of turns into the code. A check that
        // simply returned would give -1.
        EXPECT_EQ(exit_code_of([] { rpt_check_abort(); }), 0);
        EXPECT_EQ(rpt_output_handle, 0);  // closed with the files
        EXPECT_EQ(win_top, nullptr);
        EXPECT_EQ(file(printer_file), c.written);
        dev_print_status = DEV_STATUS_OK;
        // The windows are already closed, so the old pointer is cleared before the next pass
        // prepares a run.
        rpt_print_window = nullptr;
    }
}

TEST_F(RunControl, WaitWindowIsCentredOnRowTwelve) {
    win_record* wait = nullptr;
    ASSERT_TRUE(rpt_wait_window(&wait, RPT_TEXT_CLOSING));
    const std::string row = line(12);
    const size_t at = row.find(RPT_TEXT_CLOSING);
    ASSERT_NE(at, std::string::npos);
    // find counts from 0 and screen columns from 1, hence the added one. A text of 30 characters
    // would have to start in column (80 - 30) / 2 = 25, which is index 24 of the row; an odd
    // remainder is rounded down.
    EXPECT_EQ(int(at) + 1, (80 - int(std::strlen(RPT_TEXT_CLOSING))) / 2);
    win_close(&wait);
}

}  // namespace
