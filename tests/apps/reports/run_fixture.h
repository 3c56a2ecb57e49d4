// The run frame's tests: a screen of the test's own with scripted keys,
// every screen seen at a key read or a key poll kept, printer ports that
// write to files of a scratch directory, and an end of the program that
// the test catches.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/reports/common/file_set.h"
#include "apps/reports/common/program_files.h"
#include "apps/reports/common/run_control.h"
#include "apps/reports/common/run_options.h"
#include "base/keyboard.h"
#include "base/windows.h"
#include "forms/output_device.h"
#include "forms/screen_saver.h"
#include "platform/dos_file.h"
#include "platform/video.h"
#include "tests/forms/edit_screen_fixture.h"


// A report with an option field, placed as the options window of OVERDUE.
inline const rpt_report_settings overdue_like = {
    "NOSUCHRP", 'N', "#######", "      0", 16, 2, 19, 4, 20, 6, 82, true,
};
// A report without one.
inline const rpt_report_settings statement_like = {
    "NOSUCHRP", 'C', nullptr, nullptr, 0, 0, 19, 1, 20, 3, 82, true,
};

struct program_ended {
    int code;
};

// The exit code the call ended the program with, -1 when it returned.
template <class Call>
int exit_code_of(Call call) {
    try {
        call();
    } catch (const program_ended& e) {
        return e.code;
    }
    return -1;
}

class RunControl : public EditScreen {
protected:
    void SetUp() override {
        EditScreen::SetUp();
        char tmpl[] = "/tmp/qk-report-run-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        current = this;
        seen.clear();
        kbd_read_hook = [] () -> uint8_t {
            current->seen.push_back(current->all_lines());
            return scripted_key();
        };
        // Boxes that wait for a time are seen while they poll for keys.
        kbd_poll_hook = [] () -> int {
            const std::string now = current->all_lines();
            if (current->polled.empty() || current->polled.back() != now) current->polled.push_back(now);
            return pending().empty() ? 0 : 1;
        };
        polled.clear();
        rpt_use_program(*rpt_find_program("STATMENT"));
        rpt_settings = &overdue_like;
        rpt_output_handle = 0;
        rpt_print_window = nullptr;
        rpt_no_print_window = false;
        dev_print_status = DEV_STATUS_OK;
        rpt_exit_hook = [](int code) { throw program_ended{code}; };
        rpt_load_printer_codes_hook = nullptr;
        rpt_opening_codes_hook = nullptr;
        printer_file = dir + "/lpt1.out";
        setenv("QK_LPT1", printer_file.c_str(), 1);
        setenv("QK_LPT2", (dir + "/lpt2.out").c_str(), 1);
        setenv("QK_LPT1_STATUS", "ready", 1);
        // The options window: a plain window the size of OVERDUE's.
        const uint8_t border[WIN_BORDER_CHARS] = {196, 191, 179, 217, 196, 192, 179, 218};
        ASSERT_EQ(win_open(1, 10, 5, 40, 7, 0x1F, 0x1F, 0, border, 255, ""), 1);
        rpt_options_window = win_top;
        win_set_visible(1, rpt_options_window);
        rpt_option_help_window = nullptr;
        rpt_default_options();
    }
    void TearDown() override {
        // The hooks that look at this fixture's screen go with it.
        kbd_read_hook = [] () -> uint8_t { return scripted_key(); };
        kbd_poll_hook = [] () -> int { return pending().empty() ? 0 : 1; };
        current = nullptr;
        rpt_close_files();
        if (rpt_output_handle > 0) dos_close(rpt_output_handle);
        rpt_output_handle = 0;
        rpt_options_window = nullptr;
        rpt_print_window = nullptr;
        dev_print_status = DEV_STATUS_OK;
        unsetenv("QK_LPT1");
        unsetenv("QK_LPT2");
        unsetenv("QK_LPT1_STATUS");
        std::filesystem::remove_all(dir);
        EditScreen::TearDown();
        // The screen of the test goes with it: the tests that follow write
        // to the platform's screen memory again.
        vid_setup_state(3, 80, 25, bios_screen_memory(), 0);
        win_setup_stack();
    }

public:
    std::string all_lines() const {
        std::string s;
        for (int r = 1; r <= 25; ++r) s += line(r) + "\n";
        return s;
    }
    // True when some screen seen at a key read held the text.
    bool was_shown(const std::string& text) const {
        for (const std::string& s : seen)
            if (s.find(text) != std::string::npos) return true;
        for (const std::string& s : polled)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }
    std::string file(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

public:
    inline static RunControl* current = nullptr;
    std::string dir;
    std::string printer_file;
    std::vector<std::string> seen;
    std::vector<std::string> polled;
};
