// A report of the test's own tables on the fixture file set, printed into
// a file of the scratch directory as if it were a printer (the device is
// "LPT1", the output handle a file): the page image, the placements and
// the loop are seen as the bytes that went out.
#pragma once

#include <string>

#include "apps/reports/common/field_placement.h"
#include "apps/reports/common/memo_placement.h"
#include "apps/reports/common/page_image.h"
#include "apps/reports/common/printer_codes.h"
#include "apps/reports/common/report_def.h"
#include "apps/reports/common/report_loop.h"
#include "apps/reports/common/run_control.h"
#include "apps/reports/common/run_options.h"
#include "forms/output_device.h"
#include "platform/dos_file.h"
#include "tests/apps/reports/report_fixture.h"

class BandTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        def = rpt_report_def{};
        for (int level = 1; level <= RPT_LEVEL_COUNT; ++level) {
            def.reprint[level] = 1;
            def.across_count[level] = 1;
        }
        def.line_width = 40;
        def.memo_slots = 2;
        def.total_slots = 4;
        std::snprintf(rpt_device, sizeof rpt_device, "LPT1");
        rpt_page_length = 10;
        rpt_pause_each_page = false;
        rpt_codes.clear();
        dev_print_status = DEV_STATUS_OK;
        ASSERT_EQ(dos_create("D:\\OUT.TXT", 0, &rpt_output_handle), 0);
        use_def();
    }
    void TearDown() override {
        if (rpt_output_handle > 0) dos_close(rpt_output_handle);
        rpt_output_handle = 0;
        rpt_report = nullptr;
        rpt_build_bands_hook = nullptr;
        rpt_run_report_hook = nullptr;
        rpt_load_printer_codes_hook = nullptr;
        rpt_opening_codes_hook = nullptr;
        rpt_closing_codes_hook = nullptr;
        rpt_reset_totals_hook = nullptr;
        rpt_codes.clear();
        std::snprintf(rpt_device, sizeof rpt_device, "CON");
        ReportTest::TearDown();
    }
    // Makes def current with a fresh page image, totals and memo slots.
    void use_def() {
        rpt_use_report(def);
        rpt_build_bands();
        rpt_reset_totals();
        rpt_reset_memo_slots();
        rpt_current_line = 1;
        rpt_horizontal_offset = 0;
        rpt_in_report_band = false;
    }
    // What went to the output so far.
    std::string printed() {
        dos_close(rpt_output_handle);
        rpt_output_handle = 0;
        std::string out = text("OUT.TXT");
        EXPECT_EQ(dos_open("D:\\OUT.TXT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &rpt_output_handle), 0);
        int64_t at = 0;
        dos_seek(rpt_output_handle, 0, DOS_SEEK_END, &at);
        return out;
    }
    // Line n of the page image, trailing blanks cut.
    static std::string page_line(int n) {
        const std::string* line = rpt_page_text(n);
        if (line == nullptr) return "?";
        return line->substr(0, line->find_last_not_of(' ') + 1);
    }
    // The page as printed: each line of lines, CR LF, then empty lines to
    // the page length.
    static std::string page(const std::vector<std::string>& lines, int length) {
        std::string out;
        for (int i = 0; i < length; ++i) out += (i < int(lines.size()) ? lines[size_t(i)] : "") + "\r\n";
        return out;
    }
    rpt_report_def def{};
};
