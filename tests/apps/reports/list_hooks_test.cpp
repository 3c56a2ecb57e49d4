// The record list's hooks over the report file set, the exact lookup of a
// linked record and the record-list pick.
#include <cstring>

#include "base/video.h"
#include "base/windows.h"
#include "forms/field_editor.h"
#include "forms/record_list.h"
#include "tests/apps/reports/report_fixture.h"

namespace {

// Runs the report code behind the record list against real files: the line text, the read by
// position, the exact key lookup and the interactive pick. The tests start from two doctors added
// to a freshly made set, DR WHO as record 1 and DR NO as record 2. By name DR NO comes first, so
// record order and key order differ and a mix-up of the two shows. Results are read back from
// shared globals such as the record buffers, rpt_current and eng_ok.
class ListTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        make_set();
        rpt_open_files();
        // When this fails, GoogleTest skips the test body, so no test runs on files that did not
        // open.
        ASSERT_TRUE(rpt_all_open);
        add(RPT_DOCTOR, {{"DOC_NAME", "DR WHO"}, {"DR_ZIP", "123456789"}, {"DR_STATE", "NY"}});
        add(RPT_DOCTOR, {{"DOC_NAME", "DR NO"}, {"DR_ZIP", "543210000"}});
    }
};

TEST_F(ListTest, LinesAreTheSequenceHeadingOrTheRecordsSummaryPadded) {
    char line[RPT_LINE_BUFFER];
    rpt_list_line(line, BRW_HEADING, RPT_PAYMENT, 4);
    EXPECT_EQ(std::string(line), "Displayed in Sequence :DR_SERVICE_DATE" + std::string(255 - 38, ' '));
    rpt_current[RPT_DOCTOR] = 1;
    rpt_read_at_position(RPT_DOCTOR);
    EXPECT_TRUE(rpt_files[RPT_DOCTOR].read);
    rpt_list_line(line, BRW_DETAIL, RPT_DOCTOR, 1);
    std::string text = line;
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 9), " \xB3 DR WHO");
    EXPECT_NE(text.find(" \xB3 NY \xB3 12345-6789"), std::string::npos) << text;
    // No such file: a blank line.
    rpt_list_line(line, BRW_HEADING, 7, 1);
    EXPECT_EQ(std::string(line), std::string(255, ' '));
}

TEST_F(ListTest, InstalledHooksAreTheReportsOwn) {
    brw_init();
    rpt_install_list_hooks();
    EXPECT_EQ(brw_key_hook, &rpt_key_post);
    EXPECT_EQ(brw_read_hook, &rpt_read_at_position);
    EXPECT_EQ(brw_line_hook, &rpt_list_line);
    EXPECT_EQ(brw_record_numbers, rpt_current);
}

TEST_F(ListTest, FindLinkedReadsTheRecordOrClearsIt) {
    std::string key = "DR NO" + std::string(25, ' ');
    rpt_find_linked(RPT_DOCTOR, 1, key.c_str());
    EXPECT_EQ(eng_ok, 1);
    EXPECT_EQ(rpt_current[RPT_DOCTOR], 2);
    EXPECT_EQ(field(RPT_DOCTOR, "DR_ZIP"), "543210000");
    // DR NO is still in the record buffer here, so the empty DOC_NAME below proves that a miss
    // clears the record.
    rpt_find_linked(RPT_DOCTOR, 1, "DR MAYBE");
    EXPECT_EQ(eng_ok, 0);
    EXPECT_EQ(field(RPT_DOCTOR, "DOC_NAME"), "");
    // A file without that index finds nothing.
    rpt_find_linked(RPT_DOCTOR, 2, key.c_str());
    EXPECT_EQ(eng_ok, 0);
}

TEST_F(ListTest, PickTakesTheChosenRecordAndSendsTheFieldBack) {
    std::vector<uint8_t> screen(80 * 25 * 2, 0);
    vid_setup_state(3, 80, 25, screen.data(), 0);
    vid_fill_cells(80 * 25, ' ', 0x07, screen.data());
    win_setup_stack();
    brw_init();
    rpt_install_list_hooks();
    struct {
        std::vector<uint8_t> keys;
        std::string text;   // the caller's text afterwards
        std::string zip;    // the doctor's record afterwards
    } cases[] = {
        {{13}, "DR NO" + std::string(25, ' '), "543210000"},          // the first key, chosen
        {{208, 13}, "DR WHO" + std::string(24, ' '), "123456789"},  // Down, then chosen
        {{27}, "DR", ""},                                             // Esc: nothing chosen
    };
    // The cases share the record buffer: DR WHO's zip is still in it when the Esc case starts, so
    // the empty zip there shows that the pick clears the record. Chosen or not, fld_counter drops
    // from 3 to 2 and the exit key 13 becomes 0.
    for (const auto& c : cases) {
        test_keys::queue().assign(c.keys.begin(), c.keys.end());
        fld_counter = 3;
        fld_exit_key = 13;
        eng_ok = 1;
        char text[RPT_KEY_BUFFER] = "DR";
        char result[RPT_KEY_BUFFER] = "";
        rpt_pick_linked(result, RPT_DOCTOR, 1, text);
        EXPECT_EQ(std::string(text), c.text);
        EXPECT_EQ(field(RPT_DOCTOR, "DR_ZIP"), c.zip);
        EXPECT_EQ(std::string(result), "ERROR");
        EXPECT_EQ(eng_ok, 1);
        EXPECT_EQ(fld_counter, 2);
        EXPECT_EQ(fld_exit_key, 0);
    }
    win_close_all();
    // The screen vector dies with this test, so the video state must not keep its address.
    vid_setup_state(3, 80, 25, nullptr, 0);
}

}  // namespace
