// A recovery program replaces KINREC1.DAT and KINREC1.K1 together through
// a journal; one killed between its steps leaves the journal and a set that
// may be new data beside the old index. KINREC finishes such a replacement
// before it opens the set, under the recovery programs' run lock, and
// opens nothing while a recovery holds that lock.
#include "tests/apps/entry/kinrec_fixture.h"

#include <signal.h>

#include "apps/filesets/set_replacement.h"
#include "platform/dos_file.h"
#include "tests/apps/filesets/killed_replacement.h"

namespace kinrec_test {
namespace {

const std::string QUIT = "<Alt-X><Enter>";
const char* const FRESH_DATA = "QKNEW.DAT";
const char* const FRESH_INDEX = "QKNEW.K1";

class CutReplacement : public Station {
protected:
    // The new set is Cy alone; the old one Amy (in Cy's record) and Bob.
    void SetUp() override {
        Station::SetUp();
        ASSERT_EQ(run(add_keys("cy", "030303") + QUIT), 0);
        new_data_ = read_file(data_file());
        new_index_ = read_file(index_file());
        ASSERT_EQ(run("<Del>Y" + add_keys("amy", "010101") + add_keys("bob", "020202") + QUIT), 0);
        old_data_ = read_file(data_file());
        old_index_ = read_file(index_file());
        ASSERT_EQ(live(), old_set());
        expect_sound();
    }
    static std::map<std::string, std::string> old_set() { return {{"Amy", "010101"}, {"Bob", "020202"}}; }
    static std::map<std::string, std::string> new_set() { return {{"Cy", "030303"}}; }

    std::string in_data(const std::string& name) const { return data_dir() + "/" + name; }

    // The old set in place, the new one under fresh names, and nothing of
    // an earlier replacement.
    void lay_out() {
        write_file(data_file(), old_data_);
        write_file(index_file(), old_index_);
        write_file(in_data(FRESH_DATA), new_data_);
        write_file(in_data(FRESH_INDEX), new_index_);
        for (const char* name : {FS_JOURNAL_NAME, "QKOLD.A-_", "QKOLD.AA"}) ::unlink(in_data(name).c_str());
    }

    // The replacement killed after the step (1 keep, 2 journal, 3 and 4
    // the renames, 5 synced, 6 done); its end.
    int killed_replacement(int step) {
        return test_support::replacement_killed_after(
            dos_path(data_dir()),
            {{FRESH_DATA, "KINREC1.DAT", "QKOLD.A-_"}, {FRESH_INDEX, "KINREC1.K1", "QKOLD.AA"}}, step);
    }

    std::string new_data_, new_index_, old_data_, old_index_;
};

TEST_F(CutReplacement, KinrecFinishesAReplacementKilledAtAnyStepAndSeesOneWholeSet) {
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        lay_out();
        ASSERT_EQ(killed_replacement(step), 128 + SIGKILL);
        // From the journal on, the replacement is under way: the set is new.
        const bool under_way = step >= 2;
        EXPECT_EQ(exists(in_data(FS_JOURNAL_NAME)), under_way && step < 6);
        ASSERT_EQ(run("<Dump first>" + QUIT), 0);
        EXPECT_EQ(live(), under_way ? new_set() : old_set());
        expect_sound();
        const std::vector<std::string> first = screen("first");
        EXPECT_EQ(contains(first, "Cy"), under_way);
        EXPECT_EQ(contains(first, "Amy"), !under_way);
        EXPECT_FALSE(exists(in_data(FS_JOURNAL_NAME)));
        // The old files' second names go with the journal (after the last
        // step they are left for the next recovery run to clear).
        EXPECT_EQ(exists(in_data("QKOLD.A-_")), !under_way || step == 6);
        EXPECT_EQ(exists(in_data(FRESH_DATA)), !under_way);
    }
}

TEST_F(CutReplacement, WhileARecoveryHoldsTheRunLockKinrecOpensNothing) {
    lay_out();
    ASSERT_EQ(killed_replacement(3), 128 + SIGKILL);  // new data beside the old index
    const std::string half_data = read_file(data_file());
    const std::string half_index = read_file(index_file());
    int16_t lock = -1;
    ASSERT_EQ(fs_take_run_lock(dos_path(data_dir()).c_str(), &lock), DOS_OK);
    EXPECT_EQ(run("<Dump refused>" + QUIT), 0);
    EXPECT_TRUE(contains(screen("refused"), "Check if Any Files Are Missing"))
        << screen_text("refused");
    EXPECT_TRUE(exists(in_data(FS_JOURNAL_NAME)));
    EXPECT_EQ(read_file(data_file()), half_data);
    EXPECT_EQ(read_file(index_file()), half_index);
    dos_close(lock);
    ASSERT_EQ(run(QUIT), 0);
    EXPECT_EQ(live(), new_set());
    expect_sound();
    EXPECT_FALSE(exists(in_data(FS_JOURNAL_NAME)));
}

}  // namespace
}  // namespace kinrec_test
