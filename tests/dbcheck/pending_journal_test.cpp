// A file with unfinished writes in its engine journal: a station died in
// the middle of writing an index page in place, so the page lies torn until
// the next station's open puts the journal's copy in place. The checker
// says that the journal is pending (the command ends with its own status)
// rather than report damage without a word; --replay puts the copy in
// place first. A check never makes a file in the directory.
#include <filesystem>
#include <set>

#include "engine/fatal_report.h"
#include "engine/journal.h"
#include "tests/engine/station.h"
#include "tests/support/process_helpers.h"
#include "tools/dbcheck/set_check.h"

namespace {

// The index's page 2 is torn by a station (tests/engine/station.h).
constexpr int K = TORN_K;
constexpr int RECORD = 50;
constexpr int KEYS = TORN_KEYS;

class PendingJournal : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset_engine(true);
        rec_file_block data{};
        rec_make_file(&data, "D:\\P.DAT", RECORD);
        for (int i = 0; i <= KEYS; ++i) {
            int32_t n = 0;
            rec_add(&data, &n, make_record(RECORD, "R" + std::to_string(n)).data());
        }
        rec_close_file(&data);
        make_two_leaf_index("D:\\P.K1", "KEY");
        ASSERT_EQ(eng_error_latched, 0);
        file_.data_name = "D:\\P.DAT";
        file_.record_length = RECORD;
        file_.indexes = {{"D:\\P.K1", K, false}};
    }
    void TearDown() override {
        eng_journal = eng_journal_mode::crossing_blocks;
        EngineTest::TearDown();
    }
    // A station that adds a key to page 2, its write of the page in place
    // stopped halfway; killed there, or living on into its fatal report.
    static std::function<int()> station_writing_page_two(bool killed) {
        return station_tearing_page_two("D:\\P.K1", "ZZZ", static_cast<uint32_t>(eng_page_record_size(K) / 2),
                                        killed);
    }
    void tear_page_two() { ASSERT_EQ(wait_station(fork_station(station_writing_page_two(true))), 128 + SIGKILL); }
    int command(const std::vector<std::string>& options) {
        test_support::spawn_request r;
        r.words = {DBCHECK_PROGRAM};
        r.words.insert(r.words.end(), options.begin(), options.end());
        for (const std::string& word :
             {test_support::dos_form(root + "/P.DAT"), std::to_string(RECORD),
              test_support::dos_form(root + "/P.K1") + ":" + std::to_string(K)}) {
            r.words.push_back(word);
        }
        r.env = {"PATH=/usr/bin:/bin"};
        r.stdout_path = out_;
        return test_support::run_program(r);
    }
    std::string output() const {
        std::ifstream in(out_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root)) names.insert(entry.path().filename());
        return names;
    }

    dbc_file file_;
    test_support::scratch_dir out_dir_{"qk-dbcheck-out"};
    std::string out_ = out_dir_.path + "/out";
};

TEST_F(PendingJournal, IsNamedBeforeWhatTheCheckFindsAndReplayedOnRequest) {
    tear_page_two();
    const std::vector<dbc_journal> pending = dbc_pending_journals(file_);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].name, "D:\\P.K1");
    EXPECT_EQ(pending[0].writes, 1);
    // The torn page as it lies.
    EXPECT_FALSE(dbc_check_file(file_).sound());
    const std::vector<uint8_t> torn = bytes("P.K1");

    EXPECT_EQ(command({}), 4);
    EXPECT_NE(output().find("journal pending: " + test_support::dos_form(root + "/P.K1") + ".JNL holds 1 unfinished writes"),
              std::string::npos)
        << output();
    EXPECT_TRUE(bytes("P.K1") == torn) << "a check changes nothing";
    EXPECT_EQ(dbc_pending_journals(file_).size(), 1u);

    EXPECT_EQ(command({"--replay"}), 0) << output();
    EXPECT_NE(output().find("1 unfinished writes put in place"), std::string::npos) << output();
    EXPECT_EQ(output().find("journal pending"), std::string::npos) << output();
    EXPECT_TRUE(dbc_pending_journals(file_).empty());
    const chk_report report = dbc_check_file(file_);
    ASSERT_EQ(report.indexes.size(), 1u);
    EXPECT_TRUE(report.sound());
    EXPECT_EQ(report.indexes[0].keys, KEYS + 1) << "the station's key is in its page";
    EXPECT_EQ(command({}), 0) << output();
}

TEST_F(PendingJournal, AStationStillWritingIsNotAPendingJournal) {
    // The owner stays in its fatal hook, holding its slot, until told.
    station_in_fatal_hook owner(station_writing_page_two(false));
    ASSERT_TRUE(owner.reached()) << "owner ended " << owner.end();
    EXPECT_TRUE(dbc_pending_journals(file_).empty()) << "its station is still at it";
    EXPECT_EQ(owner.go_on(), ENG_FATAL_EXIT_CODE);
    const std::vector<dbc_journal> pending = dbc_pending_journals(file_);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].writes, 1);
}

TEST_F(PendingJournal, ACheckMakesNoFileBesideTheSet) {
    for (const char* name : {"P.DAT.JNL", "P.K1.JNL"}) std::filesystem::remove(root + "/" + name);
    const std::set<std::string> before = files();
    EXPECT_EQ(command({}), 0) << output();
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(dbc_check_file(file_).sound());
    EXPECT_EQ(files(), before);
}

}  // namespace
