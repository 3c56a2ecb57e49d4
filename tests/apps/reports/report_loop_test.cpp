// The report loop and its page breaks, printed: a run that selects
// nothing, page headers and group headers on short pages, a group header
// that moves to the next page, a detail band and a memo that run over the
// page end, and the last group's line of a one-level report.
#include "tests/apps/reports/band_fixture.h"

namespace {

const char* const page_header[] = {nullptr, "H1", "H2", "H3"};
const char* const group_header[] = {nullptr, "G1", "G2", "G3", "G4"};
const char* const footer[] = {nullptr, "END"};
const char* const payments_header[] = {nullptr, "P1", "P2", "P3"};

// A runaway loop ends the test instead of the test run.
struct runaway {};
int g_checks = 0;
void count_checks() {
    if (++g_checks > 2000) throw runaway{};
}

// Detail lines: "<PATK1> d<line>"; level 2: "  pay <PAYMENT_DESC>".
void detail_line(int level, int band, int line) {
    rpt_band_text(level, band, line);
    if (level == 1 && band == RPT_DETAIL) {
        const std::string text = std::string(rpt_field_value(RPT_PATIENT, "PATK1")).substr(0, 4) + " d" +
                                 std::to_string(line);
        rpt_place_field(text.c_str(), level, band, line, 0, 1, int(text.size()), 0, 0, RPT_ALIGN_LEFT,
                        RPT_TYPE_CHAR, 0, 0, 0, "20S");
    } else if (level == 2 && band == RPT_DETAIL) {
        const std::string text = "  pay " + std::string(rpt_field_value(RPT_PAYMENT, "PAYMENT_DESC")).substr(0, 4);
        rpt_place_field(text.c_str(), level, band, line, 0, 1, int(text.size()), 0, 0, RPT_ALIGN_LEFT,
                        RPT_TYPE_CHAR, 0, 0, 0, "20S");
    }
    rpt_next_line();
}

class Loop : public BandTest {
protected:
    void SetUp() override {
        BandTest::SetUp();
        g_checks = 0;
        rpt_abort_hook = count_checks;
        def.band_line = detail_line;
        make_set();
    }
    void TearDown() override {
        rpt_abort_hook = nullptr;
        BandTest::TearDown();
    }
    void open(const char* program) {
        use(program);
        rpt_open_files();
        ASSERT_TRUE(rpt_all_open);
    }
    void patient(const char* key, const char* first_name = "") {
        add(RPT_PATIENT, {{"PATK1", key}, {"FIRST_NAME", first_name}, {"DOC_NAME", key}});
    }
    void payment(const char* key, const char* date, const char* desc) {
        add(RPT_PAYMENT, {{"PATK1", key}, {"PAYMENT_DATE", date}, {"PAYMENT_DESC", desc}});
    }
    std::string run() {
        use_def();
        EXPECT_NO_THROW(rpt_run_report());
        return printed();
    }
};

TEST_F(Loop, ARunThatSelectsNothingPrintsOnlyTheReportFooterPage) {
    open("STATMENT");
    patient("ANNA");
    rpt_select_hook = [](int level) { return level != 1; };
    def.two_levels = true;
    def.report_lines[RPT_PAGE_HEADER] = 3;
    def.report_texts[RPT_PAGE_HEADER] = page_header;
    def.report_lines[RPT_REPORT_FOOTER] = 1;
    def.report_texts[RPT_REPORT_FOOTER] = footer;
    def.level_lines[1][RPT_DETAIL] = 2;
    rpt_page_length = 6;
    // No body page, and the footer's page holds nothing of the header.
    EXPECT_EQ(run(), page({"END"}, 6));
}

TEST_F(Loop, HeadersThatFillAShortPageDoNotMoveOnForEver) {
    struct header_case {
        const char* name;
        int group_lines;
        std::string printed;
    };
    const header_case cases[] = {
        {"page and group header fill the page", 3,
         page({"H1", "H2", "H3", "G1", "G2", "G3"}, 6) +
             page({"H1", "H2", "H3", "ANNA d1", "BERT d1", "CARL d1"}, 6) +
             page({"H1", "H2", "H3", "DORA d1"}, 6)},
        {"a group header taller than the page is printed there anyway", 4,
         page({"H1", "H2", "H3", "G1", "G2", "G3"}, 6) +
             page({"H1", "H2", "H3", "ANNA d1", "BERT d1", "CARL d1"}, 6) +
             page({"H1", "H2", "H3", "DORA d1"}, 6)},
    };
    open("STATMENT");
    for (const char* key : {"ANNA", "BERT", "CARL", "DORA"}) patient(key);
    for (const header_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(root + "/OUT.TXT");
        dos_close(rpt_output_handle);
        ASSERT_EQ(dos_create("D:\\OUT.TXT", 0, &rpt_output_handle), 0);
        def.two_levels = false;
        def.report_lines[RPT_PAGE_HEADER] = 3;
        def.report_texts[RPT_PAGE_HEADER] = page_header;
        def.level_lines[1][RPT_GROUP_HEADER] = int16_t(c.group_lines);
        def.level_texts[1][RPT_GROUP_HEADER] = group_header;
        def.level_lines[1][RPT_DETAIL] = 1;
        rpt_page_length = 6;  // the shortest the options allow
        EXPECT_EQ(run(), c.printed);
    }
}

TEST_F(Loop, AGroupHeaderThatDoesNotFitMovesToTheNextPage) {
    open("STATMENT");
    patient("ANNA");
    payment("ANNA", "01012026", "CASH");
    patient("BERT");
    def.two_levels = true;
    def.report_lines[RPT_PAGE_HEADER] = 1;
    def.report_texts[RPT_PAGE_HEADER] = page_header;
    def.level_lines[1][RPT_DETAIL] = 5;
    def.level_lines[2][RPT_GROUP_HEADER] = 3;
    def.level_texts[2][RPT_GROUP_HEADER] = payments_header;
    def.level_lines[2][RPT_DETAIL] = 1;
    rpt_page_length = 8;
    // ANNA's five lines leave two: the three-line payments header goes on
    // with the payment to the next page, after the page header. Each
    // patient ends a page of its own only with a group break; there is
    // none here, so BERT follows.
    EXPECT_EQ(run(), page({"H1", "ANNA d1", "ANNA d2", "ANNA d3", "ANNA d4", "ANNA d5"}, 8) +
                         page({"H1", "P1", "P2", "P3", "  pay CASH", "BERT d1", "BERT d2", "BERT d3"}, 8) +
                         page({"H1", "BERT d4", "BERT d5"}, 8));
}

TEST_F(Loop, EveryLevelOneGroupEndsItsPage) {
    open("STATMENT");
    patient("ANNA");
    patient("BERT");
    def.two_levels = true;
    def.report_lines[RPT_PAGE_HEADER] = 1;
    def.report_texts[RPT_PAGE_HEADER] = page_header;
    def.level_lines[1][RPT_DETAIL] = 1;
    def.group_break = [](int level) { return rpt_lookahead_differs(level, "PATK1"); };
    rpt_page_length = 6;
    EXPECT_EQ(run(), page({"H1", "ANNA d1"}, 6) + page({"H1", "BERT d1"}, 6));
}

TEST_F(Loop, ADetailBandLongerThanThePageGoesOnAfterThePageAndGroupHeaders) {
    open("STATMENT");
    patient("ANNA");
    patient("BERT");
    def.two_levels = false;
    def.report_lines[RPT_PAGE_HEADER] = 1;
    def.report_texts[RPT_PAGE_HEADER] = page_header;
    def.level_lines[1][RPT_GROUP_HEADER] = 1;
    def.level_texts[1][RPT_GROUP_HEADER] = group_header;
    def.level_lines[1][RPT_DETAIL] = 4;
    rpt_page_length = 7;
    EXPECT_EQ(run(), page({"H1", "G1", "ANNA d1", "ANNA d2", "ANNA d3", "ANNA d4", "BERT d1"}, 7) +
                         page({"H1", "G1", "BERT d2", "BERT d3", "BERT d4"}, 7));
}

TEST_F(Loop, AMemoThatReachesThePageEndGoesOnOnTheNextPage) {
    open("STATMENT");
    patient("ANNA");
    def.two_levels = false;
    def.report_lines[RPT_PAGE_HEADER] = 1;
    def.report_texts[RPT_PAGE_HEADER] = page_header;
    def.level_lines[1][RPT_GROUP_HEADER] = 1;
    def.level_texts[1][RPT_GROUP_HEADER] = group_header;
    def.level_lines[1][RPT_DETAIL] = 3;
    def.band_line = [](int level, int band, int line) {
        if (band == RPT_DETAIL && line == 2) {
            rpt_place_memo(RPT_MEMO_FROM_TEXT, 0, "first line second line third line", nullptr, level,
                           band, line, 0, 10, 0, "12*3", 0, 1);
        }
        detail_line(level, band, line);
    };
    rpt_page_length = 5;
    // Line 4 holds the memo's first line, line 5 its second; the third
    // comes after the page header (the group ended with the band's last
    // line: its header is not repeated).
    EXPECT_EQ(run(), page({"H1", "G1", "ANNA d1", "ANNA d2  first line", "ANNA d3  second line"}, 5) +
                         page({"H1", "         third line"}, 5));
}

TEST_F(Loop, TheLastGroupsLineIsPrintedWhenItsNameIsBlank) {
    // DEDUCTS' order (FIRST_NAME) and its summary-line rule: the line of a
    // family member is printed when the next record is another's.
    open("DEDUCTS");
    patient("ANNA", "");
    patient("BERT", "");
    patient("CARL", "ZOE");
    def.two_levels = false;
    def.level_lines[1][RPT_DETAIL] = 1;
    def.band_line = [](int level, int band, int line) {
        if (band == RPT_DETAIL && !rpt_lookahead_differs(level, "FIRST_NAME")) return;
        detail_line(level, band, line);
    };
    rpt_page_length = 6;
    EXPECT_EQ(run(), page({"BERT d1", "CARL d1"}, 6));
    // The last record alone, its name blank: its line is not lost.
    rpt_close_files();
    std::filesystem::remove_all(root + "/DATA");
    std::filesystem::create_directory(root + "/DATA");
    make_set();
    open("DEDUCTS");
    patient("ANNA", "");
    dos_close(rpt_output_handle);
    ASSERT_EQ(dos_create("D:\\OUT.TXT", 0, &rpt_output_handle), 0);
    EXPECT_EQ(run(), page({"ANNA d1"}, 6));
}

}  // namespace
