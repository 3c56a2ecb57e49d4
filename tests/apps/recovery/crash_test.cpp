// Recovery across kills: a recovery run killed at sampled points of its own
// run (writes during the passes, every step of the replacement) leaves the
// old file set byte for byte or the new one, and a rerun gives what an
// uninterrupted run gives; a station killed at sampled writes of its adds,
// edits and deletes leaves a set that recovery makes whole.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apps/filesets/set_replacement.h"
#include "platform/dos_replace.h"
#include "apps/recovery/common/recovery_run.h"
#include "tests/apps/recovery/practice_fixture.h"
#include "tools/dbcheck/set_check.h"
#include "tools/sample_practice/practice_writer.h"

namespace {

using file_bytes = std::map<std::string, std::vector<uint8_t>>;

int kill_at_step = 0;
int steps_taken = 0;
void count_step(const char*) {
    if (++steps_taken == kill_at_step) raise(SIGKILL);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) out.push_back(text.substr(at, end - at));
    return out;
}

int wait_child(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RecoveryCrashTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        sp_options options;
        options.seed = 5;
        options.services = 40;
        std::string error;
        ASSERT_TRUE(sp_write_practice("D:\\DATA", options, nullptr, &error)) << error;
        // Deleted records and a cut index: something for the run to do.
        open_set();
        for (int32_t r : {3, 9, 17}) rec_delete(data(RPT_PATIENT), r);
        close_set();
        std::filesystem::resize_file(root + "/DATA/PATIEN1.K2", 1409);
        old_ = set_bytes("DATA");
        // The result of an uninterrupted run, in a copy of the directory.
        std::filesystem::copy(root + "/DATA", root + "/REF");
        ASSERT_EQ(fix_repair_file(fix_patient_set, 1, "D:\\REF", true), fix_outcome::repaired);
        new_ = set_bytes("REF");
        ASSERT_NE(old_, new_);
    }
    void TearDown() override {
        fs_step_hook = nullptr;
        PracticeTest::TearDown();
    }

    // PATIEN1.DAT and its four indexes as they lie in the folder.
    file_bytes set_bytes(const std::string& folder) const {
        file_bytes out;
        for (int i = 0; i <= RPT_INDEX_COUNT; ++i) {
            out[rpt_file_names[RPT_PATIENT][i]] = bytes(folder + "/" + rpt_file_names[RPT_PATIENT][i]);
        }
        return out;
    }

    // The run of file 1 in a child, killed at the plan's write or the
    // replacement step; the child's end.
    int killed_run(uint32_t kill_after_write, int step) {
        pid_t pid = fork();
        if (pid == 0) {
            alarm(60);
            dos_fault_plan plan{};
            plan.kill_after_write = kill_after_write;
            if (kill_after_write > 0) dos_fault_set(&plan);
            kill_at_step = step;
            steps_taken = 0;
            fs_step_hook = count_step;
            fix_repair_file(fix_patient_set, 1, "D:\\DATA", true);
            _exit(0);
        }
        return wait_child(pid);
    }

    // After a kill: the old set or the new one; then a rerun ends where an
    // uninterrupted run ends, sound, with nothing left behind.
    void expect_old_or_new_then_same_as_uninterrupted(const std::string& where) {
        SCOPED_TRACE(where);
        // A journal means the replacement was under way: finished, it
        // gives the new set; without one the old set stands, or the new.
        if (std::filesystem::exists(root + "/DATA/" + FS_JOURNAL_NAME)) {
            std::string failed;
            EXPECT_EQ(fs_finish_replacement("D:\\DATA", &failed), DOS_OK) << failed;
            EXPECT_TRUE(set_bytes("DATA") == new_);
        }
        const file_bytes after = set_bytes("DATA");
        EXPECT_TRUE(after == old_ || after == new_);
        ASSERT_EQ(fix_repair_file(fix_patient_set, 1, "D:\\DATA", true), fix_outcome::repaired);
        EXPECT_TRUE(set_bytes("DATA") == new_);
        EXPECT_TRUE(temporaries().empty());
        EXPECT_FALSE(std::filesystem::exists(root + "/DATA/" + FS_JOURNAL_NAME));
        dbc_file file;
        ASSERT_TRUE(dbc_practice_file("D:\\DATA", "PATIEN1", &file));
        const chk_report report = dbc_check_file(file);
        EXPECT_TRUE(report.sound()) << problems(report);
        // Back to the old set for the next kill.
        for (const auto& [name, content] : old_) write_bytes("DATA/" + name, content);
    }

    file_bytes old_, new_;
};

TEST_F(RecoveryCrashTest, KilledDuringThePassesTheOldFilesStand) {
    // How many writes a whole run makes.
    pid_t pid = fork();
    if (pid == 0) {
        dos_fault_plan plan{};
        dos_fault_set(&plan);
        fix_repair_file(fix_patient_set, 1, "D:\\DATA", true);
        _exit(static_cast<int>(std::min<uint32_t>(dos_fault_writes() / 16, 250)));
    }
    const int sixteenths = wait_child(pid);
    for (const auto& [name, content] : old_) write_bytes("DATA/" + name, content);
    ASSERT_GT(sixteenths, 2);
    for (int k = 1; k <= 15; k += 2) {
        const uint32_t write = static_cast<uint32_t>(k * sixteenths);
        EXPECT_EQ(killed_run(write, 0), 128 + SIGKILL);
        expect_old_or_new_then_same_as_uninterrupted("killed after write " + std::to_string(write));
    }
}

TEST_F(RecoveryCrashTest, KilledAtEachStepOfTheReplacementTheSetIsOldOrNew) {
    // keep, journal, five renames, synced, done.
    for (int step = 1; step <= 9; ++step) {
        EXPECT_EQ(killed_run(0, step), 128 + SIGKILL) << step;
        expect_old_or_new_then_same_as_uninterrupted("killed at replacement step " + std::to_string(step));
    }
}

TEST_F(RecoveryCrashTest, AFailedRenamePutsTheOldFilesBack) {
    static int renames = 0;
    for (int failing : {1, 3, 5}) {
        SCOPED_TRACE(failing);
        renames = 0;
        static int fail_at = 0;
        fail_at = failing;
        fs_rename_hook = [](const char* from, const char* to) -> uint16_t {
            return ++renames == fail_at ? uint16_t{DOS_EACCESS} : dos_replace_file(from, to);
        };
        EXPECT_EQ(fix_repair_file(fix_patient_set, 1, "D:\\DATA", true), fix_outcome::replace_failed);
        fs_rename_hook = dos_replace_file;
        EXPECT_EQ(fix_replace_error, DOS_EACCESS);
        EXPECT_FALSE(fix_replace_name.empty());
        EXPECT_TRUE(set_bytes("DATA") == old_);
        EXPECT_TRUE(temporaries().empty());
        EXPECT_FALSE(std::filesystem::exists(root + "/DATA/" + FS_JOURNAL_NAME));
    }
}

TEST_F(RecoveryCrashTest, AFatalReportDuringARunLeavesNoTemporaryFiles) {
    // The 40th write fails with a write fault: the engine's fatal report
    // ends the child, whose fatal hook deletes the temporary files.
    pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        dos_fault_plan plan{};
        plan.write_fail_at = 40;
        plan.write_fail_code = DOS_EWRITE_FAULT;
        dos_fault_set(&plan);
        eng_fatal_hook = fix_fatal_cleanup;
        fix_repair_file(fix_patient_set, 1, "D:\\DATA", true);
        _exit(0);
    }
    EXPECT_EQ(wait_child(pid), 1);  // the fatal report's exit code
    EXPECT_TRUE(temporaries().empty());
    EXPECT_TRUE(set_bytes("DATA") == old_);
}

// A station killed at sampled writes of its adds, edits and deletes in
// shared mode; recovery then gives a set where every finished change holds.
TEST_F(PracticeTest, AStationKilledMidChangeLeavesASetRecoveryMakesWhole) {
    make_set();
    close_set();
    for (uint32_t kill_after : {3u, 7u, 12u, 20u, 33u, 47u}) {
        SCOPED_TRACE(kill_after);
        const std::string done_log = root + "/done";
        std::filesystem::remove(done_log);
        pid_t pid = fork();
        if (pid == 0) {
            alarm(60);
            eng_shared_mode = 1;
            idx_cache_init(eng_profile_active->cache_slots);
            open_set();
            dos_fault_plan plan{};
            plan.kill_after_write = kill_after;
            dos_fault_set(&plan);
            // Adds, an edit of a birth date and a delete; each finished
            // change is logged ("-" a deleted name).
            auto log = [&](const std::string& line) {
                FILE* f = std::fopen(done_log.c_str(), "a");
                std::fprintf(f, "%s\n", line.c_str());
                std::fclose(f);
            };
            std::vector<int32_t> added;
            for (int n = 0; n < 6; ++n) {
                rpt_clear_record(RPT_FAMILY);
                set_field(RPT_FAMILY, "FIRST_NAME", "NAME" + std::to_string(kill_after) + "_" + std::to_string(n));
                added.push_back(add_record(RPT_FAMILY, true));
                log("NAME" + std::to_string(kill_after) + "_" + std::to_string(n));
            }
            rec_get(data(RPT_FAMILY), added[2], rpt_records[RPT_FAMILY]);
            set_field(RPT_FAMILY, "BIRTH_DATE", "123199");
            rec_put(data(RPT_FAMILY), added[2], rpt_records[RPT_FAMILY]);
            rec_get(data(RPT_FAMILY), added[0], rpt_records[RPT_FAMILY]);
            char key[RPT_KEY_BUFFER];
            rpt_index_key_text(key, RPT_FAMILY, 1);
            idx_file_block index{};
            idx_open(&index, "D:\\DATA\\KINREC1.K1", 20, 0);
            int32_t gone = added[0];
            idx_delete_key(&index, &gone, key);
            rec_delete(data(RPT_FAMILY), added[0]);
            idx_close(&index);
            log("-NAME" + std::to_string(kill_after) + "_0");
            _exit(0);
        }
        wait_child(pid);
        eng_shared_mode = 0;
        ASSERT_EQ(fix_repair_file(fix_family_set, 1, "D:\\DATA", true), fix_outcome::repaired);
        dbc_file file;
        ASSERT_TRUE(dbc_practice_file("D:\\DATA", "KINREC1", &file));
        const chk_report report = dbc_check_file(file);
        EXPECT_TRUE(report.sound()) << problems(report);
        // Every finished add is there once, found by its key; the deleted one is gone.
        std::map<std::string, bool> expected;  // name: still there
        for (const std::string& line : lines_of(text("done"))) {
            if (line[0] == '-') expected[line.substr(1)] = false;
            else expected[line] = true;
        }
        for (const auto& [name, there] : expected) {
            char key[RPT_KEY_BUFFER] = {};
            std::snprintf(key, sizeof key, "%-20s", name.c_str());
            idx_file_block index{};
            idx_open(&index, "D:\\DATA\\KINREC1.K1", 20, 0);
            int32_t record = 0;
            idx_find_key(&index, &record, key);
            EXPECT_EQ(eng_ok != 0, there) << name;
            eng_clear_error();
            eng_ok = 1;
            idx_close(&index);
        }
    }
}

}  // namespace
