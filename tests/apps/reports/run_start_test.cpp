// The start-up of a report run and a whole run on a small file set: the
// failures that end it before the dialog, Esc in the dialog, the screen
// device's page length, and a printed run from the options to the key
// wait at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <vector>

#include "base/screen_format.h"
#include "base/shared_block.h"
#include "forms/startup.h"
#include "platform/dos_path.h"
#include "tests/engine/station.h"
#include "tests/apps/reports/report_fixture.h"
#include "tests/apps/reports/run_fixture.h"
#include "tests/support/scratch_drive.h"

namespace {

// Makes the fixture set of the report tests.
struct set_maker : ReportTest {
    using ReportTest::add;
    using ReportTest::make_set;
    using ReportTest::private_dirs;
    using ReportTest::sort_file_in;
};

const rpt_report_settings test_report = {
    "TESTRPT", 'N', "#######", "      0", 16, 2, 19, 4, 20, 6, 82, true,
};

class RunStart : public RunControl {
protected:
    void SetUp() override {
        RunControl::SetUp();
        win_close_all();
        rpt_options_window = nullptr;
        dos_path_reset(("C=/;D=" + dir).c_str());
        ASSERT_EQ(dos_select_drive(3), 0);
        ASSERT_EQ(dos_change_dir("D:\\"), 0);
        std::filesystem::create_directory(dir + "/DATA");
        std::strcpy(cfg_data_path, "D:\\DATA");
        // The engine's start-up may set key hooks of its own; the test's stay.
        auto read_hook = kbd_read_hook;
        auto poll_hook = kbd_poll_hook;
        eng_init();
        kbd_read_hook = read_hook;
        kbd_poll_hook = poll_hook;
        rpt_start_modules_hook = [] {};
        rpt_build_bands_hook = nullptr;
        rpt_run_report_hook = nullptr;
        rpt_closing_codes_hook = nullptr;
        saved_from_menu = gv_from_menu;
        gv_from_menu = 1;
        rpt_settings = &test_report;
    }
    void TearDown() override {
        gv_from_menu = saved_from_menu;
        rpt_start_modules_hook = nullptr;
        rpt_build_bands_hook = nullptr;
        rpt_run_report_hook = nullptr;
        rpt_closing_codes_hook = nullptr;
        rpt_abort_hook = nullptr;
        win_close_all();
        cwd.back();  // out of the directory before it goes
        dos_path_reset(nullptr);
        RunControl::TearDown();
    }
    test_support::working_directory cwd;

    // TESTRPT.QSW in the current directory: window 1, the options window.
    void write_screen_file() {
        const uint8_t border[WIN_BORDER_CHARS] = {196, 191, 179, 217, 196, 192, 179, 218};
        ASSERT_EQ(win_open(1, 10, 5, 40, 7, 0x1F, 0x1F, 0, border, 1, " Options "), 1);
        win_record* window = win_top;
        win_write("Days overdue :", 0x1F, 1, 2, window);
        win_write("Output device :", 0x1F, 1, 4, window);
        win_write("Page length :", 0x1F, 1, 6, window);
        std::vector<uint8_t> bytes;
        scr_encode_header(25, ' ', 0x07, nullptr, nullptr, &bytes);
        scr_encode_window(window, &bytes);
        win_close(&window);
        std::ofstream out(dir + "/TESTRPT.QSW", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    int saved_from_menu = 0;
};

struct failure_case {
    const char* name;
    bool from_menu;
    bool files;
    bool screen_file;
    const char* message;
};

TEST_F(RunStart, FailuresBeforeTheDialogShowTheirMessageAndRunNothing) {
    const failure_case cases[] = {
        {"not started from the menu", false, true, true, RPT_TEXT_NOT_FROM_MENU},
        {"files missing", true, false, true, RPT_TEXT_CANNOT_OPEN},
        {"no options screen file", true, true, false, "Cannot open Filter Window : TESTRPT.QSW"},
    };
    for (const failure_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir + "/DATA");
        std::filesystem::create_directory(dir + "/DATA");
        std::filesystem::remove(dir + "/TESTRPT.QSW");
        if (c.files) set_maker::make_set();
        if (c.screen_file) write_screen_file();
        gv_from_menu = c.from_menu ? 1 : 0;
        seen.clear();
        polled.clear();
        EXPECT_FALSE(rpt_init());
        EXPECT_STREQ(rpt_message, c.message);
        EXPECT_TRUE(was_shown(c.message)) << polled.size() << (polled.empty() ? std::string() : polled.back());
        EXPECT_TRUE(was_shown(" ERROR "));
        EXPECT_TRUE(seen.empty());  // no key was asked for
        rpt_close();
        EXPECT_FALSE(rpt_all_open);
        EXPECT_EQ(rpt_output_handle, 0);
    }
}

TEST_F(RunStart, EscInTheOptionsEndsWithoutOutput) {
    set_maker::make_set();
    write_screen_file();
    static bool ran;
    ran = false;
    rpt_run_report_hook = [] { ran = true; };
    keys("<Esc>");
    EXPECT_EQ(rpt_main(), 0);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(was_shown("Days overdue :"));
    EXPECT_TRUE(was_shown(RPT_TEXT_HELP_LINE));
    EXPECT_EQ(rpt_output_handle, 0);
    EXPECT_EQ(rpt_files[1].data, nullptr);
}

TEST_F(RunStart, TheScreenPrintsTwentyFourLinesAPageWhateverWasTyped) {
    set_maker::make_set();
    write_screen_file();
    static int16_t length_at_bands;
    length_at_bands = 0;
    rpt_build_bands_hook = [] { length_at_bands = rpt_page_length; };
    keys("<Enter><Enter> 80<F10>");
    ASSERT_TRUE(rpt_init());
    EXPECT_STREQ(rpt_device, "CON");
    EXPECT_EQ(rpt_page_length, RPT_SCREEN_LENGTH);
    EXPECT_EQ(length_at_bands, RPT_SCREEN_LENGTH);
    EXPECT_TRUE(rpt_pause_each_page);
    EXPECT_TRUE(rpt_no_print_window);
    EXPECT_TRUE(rpt_all_open);
    rpt_close();
}

TEST_F(RunStart, APrintedRunFromTheOptionsToTheLastKey) {
    set_maker::make_set();
    write_screen_file();
    static bool window_up;
    rpt_run_report_hook = [] {
        window_up = rpt_print_window != nullptr;
        dev_write_text(rpt_output_handle, "report line", true);
        keys("x");  // typed after the output: the key of "No More Data"
    };
    static int closing;
    closing = 0;
    rpt_closing_codes_hook = [] { ++closing; };
    ssv_delay = 150;
    // The option, LPT1, 60 lines; yes to the printer question.
    keys("     30<Enter>LPT1<Enter> 60<F10><Enter>");
    EXPECT_EQ(rpt_main(), 0);
    EXPECT_TRUE(pending().empty());
    EXPECT_STREQ(rpt_option, "     30");
    EXPECT_EQ(rpt_page_length, 60);
    EXPECT_TRUE(window_up);
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(ssv_delay, 0);  // off from the start-up on; the run gives back what it found
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen.back().find("No More Data - Press any key to continue"), std::string::npos);
    EXPECT_EQ(rpt_output_handle, 0);
    EXPECT_EQ(file(printer_file), "report line\r\n");
}

TEST_F(RunStart, APrinterThatFailsDuringOutputEndsTheRunOnAbort) {
    set_maker::make_set();
    write_screen_file();
    static bool after_abort;
    after_abort = false;
    rpt_run_report_hook = [] {
        dev_write_text(rpt_output_handle, "first line", true);
        setenv("QK_LPT1_STATUS", "offline", 1);
        keys("A");  // at "OutPut Device Failure. [Abort/Retry]"
        dev_write_text(rpt_output_handle, "second line", true);
        rpt_check_abort();
        after_abort = true;
    };
    keys("     30<Enter>LPT1<Enter> 60<F10><Enter>");
    EXPECT_EQ(exit_code_of([] { rpt_main(); }), 0);
    EXPECT_FALSE(after_abort);
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(was_shown(DEV_FAILURE_TEXT));
    EXPECT_EQ(rpt_output_handle, 0);
    EXPECT_EQ(rpt_files[RPT_PATIENT].data, nullptr);
    EXPECT_EQ(file(printer_file), "first line\r\n");
}

TEST_F(RunStart, AKeyWhileTheSortIndexIsBuiltEndsTheRun) {
    set_maker::make_set();
    write_screen_file();
    rpt_use_program(*rpt_find_program("OVERPAID"));
    static bool ran;
    ran = false;
    rpt_run_report_hook = [] { ran = true; };
    keys("<F10>");
    ASSERT_TRUE(rpt_init());
    ASSERT_NE(set_maker::sort_file_in(dir), "");
    set_maker::add(RPT_PATIENT, {{"PATK1", "A1"}, {"DR_SERVICE_DATE", "01022026"}});
    set_maker::add(RPT_PATIENT, {{"PATK1", "A2"}, {"DR_SERVICE_DATE", "01032026"}});
    keys("x");
    EXPECT_EQ(exit_code_of([] { rpt_run(); }), 0);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(set_maker::private_dirs(dir).size(), 0u);
    EXPECT_EQ(rpt_files[RPT_PATIENT].data, nullptr);
    rpt_use_program(*rpt_find_program("STATMENT"));
}

// A report opens its files shared: another station opens them, locks a
// record and adds one while the report runs.
TEST_F(RunStart, OtherStationsWorkOnTheFilesWhileAReportRuns) {
    set_maker::make_set();
    write_screen_file();
    static int other;
    static bool fatal_hook_set;
    other = -1;
    rpt_run_report_hook = [] {
        fatal_hook_set = eng_fatal_hook != nullptr;
        pid_t pid = fork_station([] {
            eng_shared_mode = 1;
            rec_file_block data{};
            rec_open_file(&data, "D:\\DATA\\PATIEN1.DAT", RPT_PATIENT_LENGTH);
            if (!eng_ok) return 1;
            std::vector<uint8_t> record(RPT_PATIENT_LENGTH, ' ');
            std::memset(record.data(), 0, 4);
            int32_t number = 0;
            rec_add(&data, &number, record.data());
            if (!eng_ok || eng_error_latched != 0) return 2;
            if (rec_lock_region(&data, number, 0) != 0) return 3;
            rec_lock_region(&data, number, 1);
            rec_close_file(&data);
            return 0;
        });
        other = wait_station(pid);
        keys("x");
    };
    keys("     30<Enter>LPT1<Enter> 60<F10><Enter>");
    EXPECT_EQ(rpt_main(), 0);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(fatal_hook_set);
    EXPECT_EQ(eng_fatal_hook, nullptr);  // given back at the end
}

// A report only reads: not one byte of the set is written, STATUS records
// included, and no file's time changes.
TEST_F(RunStart, AReportWritesNothingToTheFilesItReads) {
    set_maker::make_set();
    write_screen_file();
    rpt_open_files();
    ASSERT_TRUE(rpt_all_open);
    set_maker::add(RPT_PATIENT, {{"PATK1", "A1"}, {"DR_SERVICE_DATE", "01022026"}});
    set_maker::add(RPT_PAYMENT, {{"PATK1", "A1"}, {"PAYMENT_DATE", "01032026"}});
    rpt_close_files();
    // The data and index files; the engine's journals beside them are the
    // engine's own (every station in shared mode keeps one).
    auto snapshot = [&] {
        std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/DATA")) {
            if (entry.path().extension() == ".JNL") continue;
            files[entry.path().filename().string()] = {file(entry.path().string()), entry.last_write_time()};
        }
        return files;
    };
    const auto before = snapshot();
    rpt_run_report_hook = [] {
        rpt_level_first(1);
        while (rpt_levels[1].present) rpt_level_next(1);
        keys("x");
    };
    keys("     30<Enter>LPT1<Enter> 60<F10><Enter>");
    EXPECT_EQ(rpt_main(), 0);
    EXPECT_TRUE(before == snapshot());
}

// The fatal report closes the files and takes the sort index's directory
// with it.
TEST_F(RunStart, AFatalReportLeavesNoSortIndexBehind) {
    set_maker::make_set();
    write_screen_file();
    pid_t pid = fork_station([&] {
        rpt_use_program(*rpt_find_program("OVERPAID"));
        keys("<F10>");
        if (!rpt_init()) return 10;
        if (set_maker::private_dirs(dir).size() != 1) return 11;
        // Whatever the fatal report asks is answered at once.
        kbd_read_hook = [] () -> uint8_t { return 'A'; };
        // The data file's handle goes behind the engine's back: the next
        // read fails, which only the fatal report can answer.
        dos_close(rpt_files[RPT_PATIENT].data->handle);
        std::vector<uint8_t> record(RPT_PATIENT_LENGTH);
        rec_get(rpt_files[RPT_PATIENT].data.get(), 1, record.data());
        return 12;
    });
    EXPECT_EQ(wait_station(pid), 1);
    EXPECT_EQ(set_maker::private_dirs(dir).size(), 0u);
}

}  // namespace
