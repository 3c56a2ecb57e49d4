// Report stations as real processes on one data directory: a service that
// another station holds locked gets no sort key, and two stations sort at
// once from one directory, each into a TEMP1.IDX of its own.
#include <unistd.h>

#include "engine/locks.h"
#include "tests/apps/reports/report_fixture.h"
#include "tests/engine/station.h"

namespace {

class ReportStations : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        make_set();
        reset_engine(true);
        ASSERT_EQ(pipe(to_child), 0);
        ASSERT_EQ(pipe(to_parent), 0);
        // The services, added by this station before the others start.
        rpt_open_files();
        ASSERT_TRUE(rpt_all_open);
        add(RPT_PATIENT, {{"PATK1", "ANNA"}, {"DR_SERVICE_DATE", "03012026"}, {"SVC_AGE", "10"}});
        add(RPT_PATIENT, {{"PATK1", "BERT"}, {"DR_SERVICE_DATE", "01012026"}, {"SVC_AGE", "30"}});
        add(RPT_PATIENT, {{"PATK1", "CARL"}, {"DR_SERVICE_DATE", "02012026"}, {"SVC_AGE", "20"}});
        rpt_close_files();
    }
    void TearDown() override {
        for (int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]}) close(fd);
        ReportTest::TearDown();
    }
    static void say(int fd) {
        char c = 'x';
        EXPECT_EQ(write(fd, &c, 1), 1);
    }
    static bool hear(int fd) {
        char c = 0;
        return read(fd, &c, 1) == 1;
    }
    int to_child[2] = {-1, -1};
    int to_parent[2] = {-1, -1};
};

TEST_F(ReportStations, AServiceLockedByAnotherStationGetsNoSortKey) {
    pid_t holder = fork_station([&] {
        rec_file_block data{};
        rec_open_file(&data, "D:\\DATA\\PATIEN1.DAT", RPT_PATIENT_LENGTH);
        if (!eng_ok || rec_lock_region(&data, 2, 0) != 0) return 1;
        say(to_parent[1]);
        hear(to_child[0]);
        rec_lock_region(&data, 2, 1);
        rec_close_file(&data);
        return 0;
    });
    ASSERT_TRUE(hear(to_parent[0]));
    use("OVERPAID");
    rpt_open_files();
    ASSERT_TRUE(rpt_all_open);
    rpt_build_sort_index();
    say(to_child[1]);
    EXPECT_EQ(wait_station(holder), 0);
    EXPECT_EQ(level_one_order(), (std::vector<std::string>{"CARL", "ANNA"}));
    chk_report report = sort_index_report();
    EXPECT_EQ(report.count(chk_kind::missing_key), 1);
    EXPECT_EQ(report.problems.size(), 1u);
}

// Both stations run from the same directory: each sorts into a directory
// of its own there, neither meets the other's TEMP1.IDX, and both leave
// nothing behind.
TEST_F(ReportStations, TwoStationsSortAtOnceFromOneDirectory) {
    pid_t other = fork_station([&] {
        use("OVERDUE");
        rpt_open_files();
        if (!rpt_all_open) return 2;
        rpt_build_sort_index();
        say(to_parent[1]);
        hear(to_child[0]);
        const bool ordered = level_one_order() == std::vector<std::string>{"BERT", "CARL", "ANNA"};
        rpt_close_files();
        return ordered ? 0 : 4;
    });
    ASSERT_TRUE(hear(to_parent[0]));
    use("OVERPAID");
    rpt_open_files();
    ASSERT_TRUE(rpt_all_open);
    rpt_build_sort_index();
    EXPECT_EQ(private_dirs(root).size(), 2u);
    say(to_child[1]);
    EXPECT_EQ(level_one_order(), (std::vector<std::string>{"BERT", "CARL", "ANNA"}));
    EXPECT_EQ(wait_station(other), 0);
    EXPECT_EQ(check_sort_index(), "");
    rpt_close_files();
    EXPECT_EQ(private_dirs(root).size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(root + "/TEMP1.IDX"));
}

}  // namespace
