// TEMP1.IDX: built from the live PATIEN1 records, read in each program's
// direction, sound by the checker, deleted at the end.
#include <cstring>

#include "base/video.h"
#include "base/windows.h"
#include "platform/dos_file.h"
#include "tests/apps/reports/report_fixture.h"

namespace {

// Each test opens the files for one program, adds services, builds the sort index and compares the
// order read back through it.
class SortIndexTest : public ReportTest {
protected:
    // Shared mode, as the report runs beside the other stations: every
    // change is on disk at once, and the checker may read the files open.
    void SetUp() override {
        // The base fixture comes first, as make_set and the engine reset build on what it
        // prepares.
        ReportTest::SetUp();
        make_set();
        reset_engine(true);
    }
    // The program is chosen before the files are opened. The ASSERT ends only this helper, so a
    // failed open is recorded but the calling test still goes on.
    void open(const char* program) {
        use(program);
        rpt_open_files();
        ASSERT_TRUE(rpt_all_open);
    }
    // Returns the new record's number, which the tests use to delete the record or to find its
    // place in the file. Dates are month, day, year: 02012026 is February 1.
    static int32_t service(const std::string& patk1, const std::string& date, const std::string& age) {
        return add(RPT_PATIENT, {{"PATK1", patk1}, {"DR_SERVICE_DATE", date}, {"SVC_AGE", age}});
    }
};

TEST_F(SortIndexTest, OverpaidReadsByServiceDateEqualDatesInTheOrderAdded) {
    open("OVERPAID");
    service("CARL", "03012026", "10");
    service("ANNA", "01012026", "30");
    service("BERT", "03012026", "20");
    // DORA is deleted before the build, so five records added give four keys.
    int32_t gone = service("DORA", "02012026", "5");
    service("EMIL", "01012026", "40");
    rec_delete(rpt_files[RPT_PATIENT].data.get(), gone);
    ASSERT_EQ(eng_ok, 1);
    rpt_build_sort_index();
    EXPECT_EQ(level_one_order(), (std::vector<std::string>{"ANNA", "EMIL", "CARL", "BERT"}));
    EXPECT_EQ(check_sort_index(), "");
    chk_report report = sort_index_report();
    ASSERT_EQ(report.indexes.size(), 1u);
    EXPECT_EQ(report.indexes[0].keys, 4);
}

// Ages must compare as numbers: as descending text, 7 would come before 30 and 120.
TEST_F(SortIndexTest, OverdueReadsTheLargestAgeFirst) {
    open("OVERDUE");
    service("ANNA", "01012026", "30");
    service("BERT", "01012026", "120");
    service("CARL", "01012026", "7");
    service("DORA", "01012026", "120");
    rpt_build_sort_index();
    EXPECT_EQ(rpt_level_index(1)->key_length, 6);
    // Equal ages descend too: the later record first.
    EXPECT_EQ(level_one_order(), (std::vector<std::string>{"DORA", "BERT", "ANNA", "CARL"}));
    EXPECT_EQ(check_sort_index(), "");
}

TEST_F(SortIndexTest, EmptyPatientFileGivesAnEmptySortIndex) {
    for (const char* program : {"OVERPAID", "OVERDUE"}) {
        SCOPED_TRACE(program);
        open(program);
        rpt_build_sort_index();
        EXPECT_EQ(level_one_order(), std::vector<std::string>{});
        EXPECT_EQ(check_sort_index(), "");
        rpt_close_files();
        EXPECT_EQ(private_dirs(root).size(), 0u);
    }
}

TEST_F(SortIndexTest, AnEarlierRunsSortIndexIsNeverThisRunsOwn) {
    // A TEMP1.IDX that another run left in the current directory.
    write_bytes("TEMP1.IDX", {1, 2, 3});
    open("OVERPAID");
    service("ANNA", "01012026", "30");
    rpt_build_sort_index();
    EXPECT_EQ(level_one_order(), std::vector<std::string>{"ANNA"});
    rpt_close_files();
    EXPECT_EQ(private_dirs(root).size(), 0u);
    open("OVERPAID");
    // ANNA's record is still in PATIEN1, yet the order is empty: opening starts a new index, and
    // only the build fills it.
    EXPECT_EQ(level_one_order(), std::vector<std::string>{});
    rpt_build_sort_index();
    EXPECT_EQ(level_one_order(), std::vector<std::string>{"ANNA"});
    rpt_close_files();
    EXPECT_EQ(bytes("TEMP1.IDX"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(SortIndexTest, RecordLockedByAnotherStationGetsNoKey) {
    open("OVERPAID");
    service("ANNA", "01012026", "30");
    int32_t locked = service("BERT", "02012026", "20");
    service("CARL", "03012026", "10");
    // Another station holds the record: its region lock covers the status word.
    int16_t other = 0;
    ASSERT_EQ(dos_open("D:\\DATA\\PATIEN1.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &other), 0);
    // The lock starts at record number times record length, so BERT, the second record, begins at
    // 2 * RPT_PATIENT_LENGTH. The unlock below must name the same offset and length.
    ASSERT_EQ(dos_lock(other, int64_t(locked) * RPT_PATIENT_LENGTH, 4, false), 0);
    rpt_build_sort_index();
    ASSERT_EQ(dos_lock(other, int64_t(locked) * RPT_PATIENT_LENGTH, 4, true), 0);
    dos_close(other);
    EXPECT_EQ(level_one_order(), (std::vector<std::string>{"ANNA", "CARL"}));
    // With the lock gone the checker can read BERT, and reports the live record without a key as
    // the one problem.
    chk_report report = sort_index_report();
    EXPECT_EQ(report.count(chk_kind::missing_key), 1);
    EXPECT_EQ(report.problems.size(), 1u);
}

TEST_F(SortIndexTest, BuildShowsWhatItCreatesAndChecksForAnAbortPerRecord) {
    std::vector<uint8_t> screen(80 * 25 * 2, 0);
    vid_setup_state(3, 80, 25, screen.data(), 0);
    win_setup_stack();
    // Rows count from 1 and each cell is a character and an attribute byte, so row 15 starts at
    // byte 2 * 80 * 14 = 2240. In an all-blank row find_last_not_of gives npos, and npos + 1 wraps
    // to 0, giving "".
    auto row = [&](int r) {
        std::string text;
        for (int c = 0; c < 80; ++c) text += static_cast<char>(screen[size_t(2 * (80 * (r - 1) + c))]);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    open("OVERPAID");
    for (const char* name : {"ANNA", "BERT", "CARL"}) service(name, "01012026", "1");
    // Static, so the hook's lambda can count without a capture; set to 0 again because the value
    // outlives one run of the test.
    static int checks = 0;
    checks = 0;
    rpt_abort_hook = [] { ++checks; };
    rpt_build_sort_index();
    rpt_abort_hook = nullptr;
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(row(15), std::string(22, ' ') + "Creating Index File : TEMP1.IDX");
    EXPECT_EQ(row(17), std::string(22, ' ') + "Press any key to abort ...");
    EXPECT_EQ(row(16), "");
    // The screen vector dies with this test, so the video state must stop pointing at it.
    vid_setup_state(3, 80, 25, nullptr, 0);
}

}  // namespace
