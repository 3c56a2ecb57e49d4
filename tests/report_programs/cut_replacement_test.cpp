// A report started after a recovery program was killed while it replaced
// PATIEN1.DAT and its four indexes: the report finishes the replacement
// before it opens the set, so it prints the new set, never new data beside
// old indexes.
#include <signal.h>

#include "apps/filesets/set_replacement.h"
#include "tests/apps/filesets/killed_replacement.h"
#include "tests/report_programs/report_programs_fixture.h"

namespace {

class CutReplacementReport : public ReportProgram {
protected:
    // The new files: the practice as it is. The old ones: the practice and
    // one more overpaid service.
    void SetUp() override {
        ReportProgram::SetUp();
        for (int i = 0; i <= RPT_INDEX_COUNT; ++i) {
            swaps_.push_back({fresh_name(i), rpt_file_names[RPT_PATIENT][i], "QKOLD.A-" + std::string(1, char('A' + i))});
            new_[fresh_name(i)] = bytes("DATA/" + std::string(rpt_file_names[RPT_PATIENT][i]));
        }
        rpt_open_files();
        ASSERT_TRUE(rpt_all_open);
        service({{"PATK1", "ZED-1"}, {"DR_SERVICE_DATE", "12012026"}, {"DOC_NAME", "DR ADAMS"},
                 {"FIRST_NAME", "ZED"}, {"SVC_DESC", "Plaster"}, {"PATIENT_ACCOUNT", "ACCT 99"},
                 {"SVC_CHG", "10.00"}, {"RECD_INS", "1"}, {"PAID_PROV_AMT1", "50.00"}});
        rpt_close_files();
        for (int i = 0; i <= RPT_INDEX_COUNT; ++i) {
            old_[rpt_file_names[RPT_PATIENT][i]] = bytes("DATA/" + std::string(rpt_file_names[RPT_PATIENT][i]));
        }
    }
    static std::string fresh_name(int i) { return "QKNEW." + std::to_string(i); }

    void lay_out() {
        for (const auto& [name, content] : old_) write_bytes("DATA/" + name, content);
        for (const auto& [name, content] : new_) write_bytes("DATA/" + name, content);
        std::filesystem::remove(root + "/DATA/" + FS_JOURNAL_NAME);
    }
    // The replacement killed after the step (1 keep, 2 journal, 3 to 7 the
    // renames, 8 synced, 9 done); its end.
    int killed_replacement(int step) { return test_support::replacement_killed_after("D:\\DATA", swaps_, step); }
    bool set_is(const std::map<std::string, std::vector<uint8_t>>& files, bool fresh) {
        for (int i = 0; i <= RPT_INDEX_COUNT; ++i) {
            const std::string name = fresh ? fresh_name(i) : rpt_file_names[RPT_PATIENT][i];
            if (bytes("DATA/" + std::string(rpt_file_names[RPT_PATIENT][i])) != files.at(name)) return false;
        }
        return true;
    }

    std::vector<fs_swap> swaps_;
    std::map<std::string, std::vector<uint8_t>> old_, new_;
};

TEST_F(CutReplacementReport, AReportFinishesAReplacementKilledAtAnyStepAndPrintsTheNewSet) {
    const std::vector<std::string> printed = test_support::lines_of(expected_pages("OVERPAID.txt", 30));
    for (int step = 1; step <= 9; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        lay_out();
        ASSERT_EQ(killed_replacement(step), 128 + SIGKILL);
        const bool under_way = step >= 2;
        EXPECT_EQ(std::filesystem::exists(root + "/DATA/" + FS_JOURNAL_NAME), under_way && step < 9);
        EXPECT_EQ(run(program_named("OVERPAID"), "<F10>"), 3);
        EXPECT_FALSE(std::filesystem::exists(root + "/DATA/" + FS_JOURNAL_NAME));
        if (!under_way) {
            EXPECT_TRUE(set_is(old_, false));
            continue;
        }
        EXPECT_TRUE(set_is(new_, true));
        const std::vector<std::string> screen = test_support::lines_of(test_support::read_file(root + "/final.txt"));
        ASSERT_EQ(screen.size(), 25u);
        for (size_t i = 0; i < 24; ++i) {
            std::string line = printed[i].substr(0, printed[i].find('\r')).substr(0, 79);
            line = line.substr(0, line.find_last_not_of(' ') + 1);
            EXPECT_EQ(screen[i], line) << "line " << i + 1;
        }
    }
}

}  // namespace
