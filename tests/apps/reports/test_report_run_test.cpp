// TESTRPT run whole, headless, through the launcher as the menu would
// start it: a printed run compared byte for byte, a run on the screen
// seen at each page's key wait, and the sort index's directory gone after
// every way out.
#include <signal.h>

#include <algorithm>
#include <cstring>

#include "apps/memo/memo_chain.h"
#include "tests/apps/reports/report_fixture.h"
#include "tests/support/process_helpers.h"

namespace {

using test_support::headless_env;
using test_support::read_file;
using test_support::write_file;

class TestReportRun : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        make_set();
        rpt_open_files();
        ASSERT_TRUE(rpt_all_open);
        add(RPT_PATIENT, {{"PATK1", "SMITH JOHN"}, {"DR_SERVICE_DATE", "02012026"},
                          {"DOC_NAME", "DR WHO"}, {"FIRST_NAME", "JOHN"}, {"SVC_CHG", "100.00"},
                          {"PROV_AMT_DUE", "40.00"}});
        notes(1, "Seen for a cough that lasted three weeks; follow up in two weeks if it "
                 "does not clear.\x07\x0C");
        add(RPT_PAYMENT, {{"PATK1", "SMITH JOHN"}, {"PAYMENT_DATE", "02052026"},
                          {"PAYMENT_AMOUNT", "60.00"}, {"PAYMENT_DESC", "Cheque"}});
        add(RPT_PATIENT, {{"PATK1", "BROWN ANN"}, {"DR_SERVICE_DATE", "01152026"},
                          {"DOC_NAME", "DR NO"}, {"FIRST_NAME", "ANN\r\n"}, {"SVC_CHG", "55.50"}});
        rpt_close_files();
    }

    // Stores the memo text as the NOTES of the PATIEN1 record.
    void notes(int32_t record, const std::string& text) {
        rec_file_block* data = rpt_files[RPT_PATIENT].data.get();
        std::vector<uint8_t> buffer(RPT_PATIENT_LENGTH);
        rec_get(data, record, buffer.data());
        std::string padded = text + std::string(size_t(memo_text_length(50)) - text.size(), ' ');
        char* field = reinterpret_cast<char*>(buffer.data()) + rpt_field_offset(RPT_PATIENT, "NOTES");
        memo_store_chain(data, field, padded.c_str(), int(padded.size()));
        rec_put(data, record, buffer.data());
        ASSERT_EQ(eng_error_latched, 0);
    }

    // Runs TESTRPT with the keys; its exit code.
    int run(const std::string& keys, const std::vector<std::string>& more_env = {}) {
        write_file(root + "/keys", keys);
        std::vector<std::string> env = headless_env(root);
        env.push_back("QK_LPT1=" + root + "/lpt1.out");
        env.push_back("QK_LPT1_STATUS=ready");
        for (const std::string& e : more_env) env.push_back(e);
        test_support::spawn_request r;
        r.words = {LAUNCH_PROGRAM, "-o", "TEST", "-l", "5", TESTRPT_PROGRAM,
                   test_support::dos_form(root + "/DATA")};
        r.env = env;
        r.directory = root;
        r.stdout_path = root + "/stdout";
        r.stderr_path = root + "/stderr";
        return test_support::run_program(r);
    }
};

std::string page(const std::vector<std::string>& lines, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) out += (i < int(lines.size()) ? lines[size_t(i)] : "") + "\r\n";
    return out;
}

TEST_F(TestReportRun, APrintedRunByteForByte) {
    // Keys wait for the questions: one typed ahead would be a key pressed
    // while the sort index is built or the pages are printed.
    EXPECT_EQ(run("LPT1<Enter> 20<F10><Wait 1000><Enter><Wait 1000>x"), 0);
    const std::string expected =
        page({"Services and payments",
              std::string(82, '='),
              "01/15/2026 DR NO                          ANN",
              "Charge:     55.50  Due:      0.00",
              "Notes:",
              "", "", "", "", "", "", "", "", "", "", "", "", "", "",
              "                                            Page    1"}, 20) +
        page({"Services and payments",
              std::string(82, '='),
              "02/01/2026 DR WHO                         JOHN",
              "Charge:    100.00  Due:     40.00",
              "Notes: Seen for a cough that lasted three weeks; follow",
              "       up in two weeks if it does not clear.",
              "    Payments:",
              "    02/05/2026      60.00  Cheque",
              "", "", "", "", "", "", "", "", "", "", "",
              "                                            Page    2"}, 20) +
        page({"Total charged:     155.50", "Total paid:         60.00"}, 20);
    EXPECT_EQ(read_file(root + "/lpt1.out"), expected);
    EXPECT_EQ(private_dirs(root).size(), 0u);
}

// On the screen a page is 24 lines of at most 79 characters, then the
// prompt on line 25; control characters of the data show as blanks and
// move nothing.
TEST_F(TestReportRun, TheScreenShowsEachPageAndWaitsOnLineTwentyFive) {
    // The script ends at the first page's key wait: the screen is kept as
    // final.txt (and the run ends with code 3, its sort index removed).
    EXPECT_EQ(run("<F10>"), 3);
    const std::vector<std::string> first = test_support::lines_of(read_file(root + "/final.txt"));
    ASSERT_EQ(first.size(), 25u);
    EXPECT_EQ(first[0], "Services and payments");
    EXPECT_EQ(first[1], std::string(79, '='));
    EXPECT_EQ(first[2], "01/15/2026 DR NO                          ANN");
    EXPECT_EQ(first[3], "Charge:     55.50  Due:      0.00");
    EXPECT_EQ(first[23], "                                            Page    1");
    EXPECT_EQ(first[24], std::string(27, ' ') + "Press Any Key to Continue");
    EXPECT_EQ(private_dirs(root).size(), 0u);

    EXPECT_EQ(run("<F10><Wait 1000>x"), 3);
    const std::vector<std::string> second = test_support::lines_of(read_file(root + "/final.txt"));
    ASSERT_EQ(second.size(), 25u);
    EXPECT_EQ(second[2], "02/01/2026 DR WHO                         JOHN");
    EXPECT_EQ(second[4], "Notes: Seen for a cough that lasted three weeks; follow");
    EXPECT_EQ(second[5], "       up in two weeks if it does not clear.");
    EXPECT_EQ(second[23], "                                            Page    2");
    // The BEL in the notes rang nothing: the only tones are the keys'.
    EXPECT_EQ(read_file(root + "/tones").find("1000 100"), std::string::npos);
}

// SIGTERM or SIGHUP while the options are asked for (the files and the
// sort index already open): the program ends by the signal and its sort
// index goes with it.
TEST_F(TestReportRun, ASignalTakesTheSortIndexWithIt) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        // A real clock: the wait holds the program at the options.
        write_file(root + "/keys", "<Wait 60000><Esc>");
        std::vector<std::string> env = headless_env(root);
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [](const std::string& e) { return e.rfind("QK_NOW=", 0) == 0; }),
                  env.end());
        test_support::spawn_request r;
        r.words = {LAUNCH_PROGRAM, "-o", "TEST", "-l", "5", TESTRPT_PROGRAM,
                   test_support::dos_form(root + "/DATA")};
        r.env = env;
        r.directory = root;
        r.stdout_path = root + "/stdout";
        r.stderr_path = root + "/stderr";
        const pid_t pid = test_support::spawn_program(r);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(test_support::wait_until([&] { return !sort_file_in(root).empty(); }));
        kill(pid, sig);
        EXPECT_EQ(test_support::wait_exit(pid), 128 + sig);
        EXPECT_EQ(private_dirs(root).size(), 0u);
    }
}

}  // namespace
