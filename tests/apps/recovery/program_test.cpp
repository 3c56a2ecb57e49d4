// The three programs whole, headless through the launcher on a practice
// written by the sample-practice library and then damaged: the rows and
// texts on the screen dumps, the checker clean afterwards; the refusals;
// and the set kept to itself while a run holds it.

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/recovery/common/fix_main.h"
#include "apps/recovery/common/set_hold.h"
#include "apps/recovery/common/set_run.h"
#include "platform/dos_file.h"
#include "tests/apps/recovery/practice_fixture.h"
#include "tests/support/process_helpers.h"
#include "tools/dbcheck/set_check.h"
#include "tools/sample_practice/practice_writer.h"

namespace {

using test_support::dos_form;
using test_support::read_file;
using test_support::spawn_request;

class ProgramTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        std::filesystem::copy_file(RECOVERY_MANUAL, root + "/RECOVERY.MAN");
    }

    void practice(int services, uint32_t seed) {
        sp_options options;
        options.seed = seed;
        options.services = services;
        std::string error;
        ASSERT_TRUE(sp_write_practice("D:\\DATA", options, nullptr, &error)) << error;
    }

    // Starts the program through the launcher with the key script; the
    // dumps go to root/station. A real clock makes <Wait> real time.
    pid_t start(const char* program, const std::string& script, const std::string& station = "s1",
                bool virtual_clock = true, bool from_menu = true) {
        const std::string dir = root + "/" + station;
        std::filesystem::create_directory(dir);
        test_support::write_file(dir + "/keys", script);
        spawn_request r;
        if (from_menu) r.words = {LAUNCH_PROGRAM, "-o", "ANN", "-l", "9"};
        r.words.push_back(program);
        r.words.push_back(dos_form(root + "/DATA"));
        r.env = {"QK_KEYS=" + dir + "/keys", "QK_SCREEN=" + dir, "QK_TONES=" + dir + "/tones", "QK_ENG_RETRY_MS=0",
                 "PATH=/usr/bin:/bin", "HOME=" + root};
        if (virtual_clock) r.env.push_back("QK_NOW=2026-12-31 10:00:00");
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) r.env.push_back(std::string("XDG_RUNTIME_DIR=") + runtime);
        r.stderr_path = dir + "/stderr";
        r.directory = root;
        return test_support::spawn_program(r);
    }
    int run(const char* program, const std::string& script, const std::string& station = "s1") {
        return test_support::wait_exit(start(program, script, station));
    }
    std::string dump(const std::string& name, const std::string& station = "s1") const {
        return read_file(root + "/" + station + "/" + name + ".txt");
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    chk_report check(const char* name) {
        dbc_file file;
        EXPECT_TRUE(dbc_practice_file("D:\\DATA", name, &file));
        return dbc_check_file(file);
    }

    // Raw bytes of a record, and written back.
    std::vector<uint8_t> record_bytes(const std::string& file, int length, int32_t n) {
        std::vector<uint8_t> all = bytes("DATA/" + file);
        return std::vector<uint8_t>(all.begin() + n * length, all.begin() + (n + 1) * length);
    }
    void put_le32(const std::string& file, size_t at, int32_t value) {
        std::vector<uint8_t> all = bytes("DATA/" + file);
        for (int k = 0; k < 4; ++k) all[at + size_t(k)] = uint8_t(uint32_t(value) >> (8 * k));
        write_bytes("DATA/" + file, all);
    }
};

// Keys after a pause of the clock: a key waiting while a pass polls would
// offer to abort, so the keys of a dialog or of the end come when the
// program waits for them (a pass costs no clock). The pause stays below the
// screen saver's delay, which is back for the closing key. A script that
// ends at the closing key wait leaves the screen in final.txt (exit code 3).
const std::string LATER = "<Wait 100000>";

TEST_F(ProgramTest, PatfixRepairsADamagedPractice) {
    practice(120, 11);
    // Damage: deleted services whose keys stay, a cut index, a wild root,
    // a payment file whose free chain runs in a cycle, a payment twice.
    open_set();
    for (int32_t r = 3, deleted = 0; deleted < 5; r += 7) {
        rec_get(data(RPT_PATIENT), r, rpt_records[RPT_PATIENT]);
        if (le32(std::vector<uint8_t>(rpt_records[RPT_PATIENT], rpt_records[RPT_PATIENT] + 4), 0) != 0) continue;
        rec_delete(data(RPT_PATIENT), r);  // a service, not a memo block
        ++deleted;
    }
    rec_delete(data(RPT_PAYMENT), 5);
    rec_delete(data(RPT_PAYMENT), 8);
    rec_get(data(RPT_PAYMENT), 2, rpt_records[RPT_PAYMENT]);
    add_record(RPT_PAYMENT, false);
    close_set();
    std::filesystem::resize_file(root + "/DATA/PATIEN1.K2", 2000);
    put_le32("PATIEN1.K3", 8, 999999);                        // root page far outside the file
    put_le32("PATIEN2.DAT", size_t(5) * RPT_PAYMENT_LENGTH, 8);  // 8 -> 5 -> 8 ...
    EXPECT_FALSE(check("PATIEN1").sound());
    EXPECT_FALSE(check("PATIEN2").sound());

    // The duplicate dialog comes for the second copy of payment 2: Enter
    // keeps the new record.
    // Down and Up swap the choice; Enter keeps the new record.
    EXPECT_EQ(run(PATFIX_PROGRAM, "<Dump start><F10>" + LATER + "<Down><Dump dialog>" + LATER + "<Up>" + LATER +
                                      "<Enter>" + LATER),
              3);
    EXPECT_TRUE(has(dump("start"), "File Recovery"));
    EXPECT_TRUE(has(dump("dialog"), "Duplicate key found for index number -  1")) << dump("dialog");
    const std::string done = dump("final");
    EXPECT_TRUE(has(done, "Fix Module for PATIENT")) << done;
    EXPECT_TRUE(has(done, "Copied 115,    Purged 5,     Deleted 0 duplicates.")) << done;
    EXPECT_TRUE(has(done, "Deleted 1 duplicates.")) << done;
    EXPECT_TRUE(has(done, "Process Completed - Press Any Key to Continue")) << done;
    for (const char* name : {"PATIEN1", "PATIEN2"}) {
        const chk_report report = check(name);
        EXPECT_TRUE(report.sound()) << name << "\n" << problems(report);
    }
    // Purged: no free record but the place of the payment removed as a duplicate.
    EXPECT_EQ(check("PATIEN1").free, 0);
    EXPECT_EQ(check("PATIEN2").free, 1);
    EXPECT_EQ(check("PATIEN1").live, 115);
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(ProgramTest, EachAnswerOfTheDuplicateDialog) {
    struct answer {
        std::string keys;
        std::vector<std::string> live;  // first names left, in file order
    } answers[] = {
        {"<Esc>", {"LEE"}},                    // neither
        {"<Enter>", {"KIM", "LEE"}},           // the new record (the second KIM)
        {"<Down><Enter>", {"KIM", "LEE"}},     // the existing record
        {"<F10>", {"KIM", "KIM", "LEE"}},      // both
    };
    for (const answer& a : answers) {
        SCOPED_TRACE(a.keys);
        make_set();
        for (const char* birth : {"010101", "020202"}) {
            rpt_clear_record(RPT_FAMILY);
            set_field(RPT_FAMILY, "FIRST_NAME", "KIM");
            set_field(RPT_FAMILY, "BIRTH_DATE", birth);
            add_record(RPT_FAMILY, false);
        }
        rpt_clear_record(RPT_FAMILY);
        set_field(RPT_FAMILY, "FIRST_NAME", "LEE");
        add_record(RPT_FAMILY, false);
        close_set();
        EXPECT_EQ(run(KINFIX_PROGRAM, "<F10>" + LATER + a.keys + LATER + "<Enter>"), FIX_EXIT_DONE)
            << read_file(root + "/s1/final.txt");
        open_set();
        std::vector<std::string> live;
        for (int32_t r = 1; r < rec_file_length(data(RPT_FAMILY)); ++r) {
            rec_get(data(RPT_FAMILY), r, rpt_records[RPT_FAMILY]);
            if (le32(std::vector<uint8_t>(rpt_records[RPT_FAMILY], rpt_records[RPT_FAMILY] + 4), 0) == 0) {
                live.push_back(field(RPT_FAMILY, "FIRST_NAME"));
            }
        }
        close_set();
        EXPECT_EQ(live, a.live);
        const chk_report report = check("KINREC1");
        // Both kept: the new record has no key in the unique index.
        EXPECT_EQ(report.count(chk_kind::missing_key), a.live.size() == 3 ? 1 : 0) << problems(report);
    }
}

TEST_F(ProgramTest, DocfixWithoutPurgeRebuildsTheFreeChainAndKeepsRecordNumbers) {
    practice(0, 2);  // four doctors
    open_set();
    rec_delete(data(RPT_DOCTOR), 2);
    close_set();
    // The free chain made to run through a live record.
    put_le32("DR1.DAT", size_t(2) * RPT_DOCTOR_LENGTH, 3);
    put_le32("DR1.DAT", 4, 2);  // STATUS: number free 2
    EXPECT_GT(check("DR1").count(chk_kind::data_damaged), 0);
    const std::vector<uint8_t> record4 = record_bytes("DR1.DAT", RPT_DOCTOR_LENGTH, 4);
    EXPECT_EQ(run(DOCFIX_PROGRAM, "<Right>N<F10>" + LATER), 3);
    EXPECT_TRUE(has(dump("final"), "Fix Module for DR"));
    EXPECT_TRUE(has(dump("final"), "DR1.DAT           4")) << dump("final");
    const chk_report report = check("DR1");
    EXPECT_TRUE(report.sound()) << problems(report);
    EXPECT_EQ(report.live, 3);
    EXPECT_EQ(report.free, 1);
    EXPECT_EQ(record_bytes("DR1.DAT", RPT_DOCTOR_LENGTH, 4), record4);
}

TEST_F(ProgramTest, AFileThatIsNoWholeNumberOfRecordsIsLeftUntouched) {
    practice(20, 3);
    std::filesystem::resize_file(root + "/DATA/PATIEN2.DAT", std::filesystem::file_size(root + "/DATA/PATIEN2.DAT") - 7);
    const std::vector<uint8_t> payments = bytes("DATA/PATIEN2.DAT");
    EXPECT_EQ(run(PATFIX_PROGRAM, "<F10><Dump refused>" + LATER), 3);
    EXPECT_TRUE(has(dump("refused"), "PATIEN2.DAT Is Not A Whole Number Of Records - Left Untouched"));
    const std::string done = dump("final");
    EXPECT_TRUE(has(done, "PATIEN2.DAT            Not Processed - Size Is Not A Whole Number Of Records")) << done;
    EXPECT_TRUE(has(done, "Process Completed - Not Processed: PATIEN2.DAT - Press Any Key to Continue")) << done;
    EXPECT_EQ(bytes("DATA/PATIEN2.DAT"), payments);
    EXPECT_TRUE(check("PATIEN1").sound());
}

TEST_F(ProgramTest, ARunEndedInTheMiddleLeavesNoTemporaryFiles) {
    practice(10, 6);
    open_set();
    rec_get(data(RPT_FAMILY), 1, rpt_records[RPT_FAMILY]);
    add_record(RPT_FAMILY, false);
    close_set();
    const std::vector<uint8_t> before = bytes("DATA/KINREC1.DAT");
    // The script ends while the duplicate dialog waits: the program ends there.
    EXPECT_EQ(run(KINFIX_PROGRAM, "<F10>"), 3);
    EXPECT_TRUE(has(dump("final"), "Duplicate key found for index number -  1"));
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(bytes("DATA/KINREC1.DAT"), before);
}

TEST_F(ProgramTest, StartedWithoutTheMenuItRefuses) {
    practice(5, 1);
    const std::vector<uint8_t> before = bytes("DATA/PATIEN1.DAT");
    const std::string dir = root + "/s1";
    EXPECT_EQ(test_support::wait_exit(start(KINFIX_PROGRAM, "<Dump refused>", "s1", true, false)), FIX_EXIT_NOT_DONE);
    EXPECT_TRUE(has(read_file(dir + "/refused.txt") + read_file(dir + "/final.txt"),
                    "*** You Must enter the system via a menu - Program Aborted ***"));
    EXPECT_EQ(bytes("DATA/PATIEN1.DAT"), before);
}

TEST_F(ProgramTest, AStationWithTheFilesOpenMakesRecoveryRefuse) {
    practice(5, 1);
    // A station's open of the family file: read/write, deny none.
    int16_t station = -1;
    ASSERT_EQ(dos_open("D:\\DATA\\KINREC1.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &station), 0);
    EXPECT_EQ(run(KINFIX_PROGRAM, "<F10><Dump refused>" + LATER), FIX_EXIT_NOT_DONE);
    dos_close(station);
    EXPECT_TRUE(has(dump("refused"), "KINREC1.DAT Is In Use - Recovery Needs The Files To Itself"));
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(ProgramTest, WhileOneRecoveryRunsTheSetIsItsOwn) {
    practice(30, 4);
    // A second copy of the first member waits in the dialog: the first
    // program holds the set for real seconds there.
    open_set();
    rec_get(data(RPT_FAMILY), 1, rpt_records[RPT_FAMILY]);
    add_record(RPT_FAMILY, false);
    close_set();
    const pid_t first = start(KINFIX_PROGRAM, "<F10><Dump dialog><Wait 3000><Esc><Wait 100><Enter>", "first", false);
    // The first program is in its dialog once it has shown it: its
    // temporary files are written as far as they go before the answer.
    ASSERT_TRUE(test_support::wait_until([&] { return std::filesystem::exists(root + "/first/dialog.txt"); }, 400));
    ASSERT_TRUE(std::filesystem::exists(root + "/DATA/QKFIX.A-A"));
    const auto temp_size = std::filesystem::file_size(root + "/DATA/QKFIX.A-A");
    // A second recovery program in the same directory is refused and
    // touches none of the first one's temporary files.
    EXPECT_EQ(run(PATFIX_PROGRAM, "<F10><Dump refused>" + LATER, "second"), FIX_EXIT_NOT_DONE);
    EXPECT_TRUE(has(dump("refused", "second"), FIX_TEXT_RECOVERY_RUNNING));
    EXPECT_TRUE(std::filesystem::exists(root + "/DATA/QKFIX.A-A"));
    EXPECT_EQ(std::filesystem::file_size(root + "/DATA/QKFIX.A-A"), temp_size);
    // A KINREC starting now gets its open-failure message, and the files
    // stay out of reach of any station's open.
    for (const char* name : {"KINREC.QKW", "KINREC.QKH", "KINREC.MAN", "VOXA.MEN"}) {
        std::filesystem::copy_file(std::string(KINREC_DATA_DIR) + "/" + name, root + "/" + name);
    }
    EXPECT_EQ(test_support::wait_exit(start(KINREC_PROGRAM, "<Dump refused>", "kinrec")), 0);
    EXPECT_TRUE(has(dump("refused", "kinrec"), "* Check if Any Files Are Missing and That The Disk Is not Full *"))
        << dump("refused", "kinrec");
    int16_t station = -1;
    EXPECT_EQ(dos_open("D:\\DATA\\KINREC1.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &station), DOS_EACCESS);
    EXPECT_EQ(dos_open("D:\\DATA\\KINREC1.K1", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &station), DOS_EACCESS);
    EXPECT_EQ(test_support::wait_exit(first), 0);
    // Started again afterwards, it opens the repaired files (and is left
    // at its menu when the script ends).
    EXPECT_EQ(test_support::wait_exit(start(KINREC_PROGRAM, "<Dump open>", "kinrec2")), 3);
    EXPECT_TRUE(has(dump("open", "kinrec2"), "BOB 2")) << dump("open", "kinrec2");
    EXPECT_FALSE(has(dump("open", "kinrec2"), "ANN 1"));  // both copies went (Esc: neither)
    const chk_report report = check("KINREC1");
    EXPECT_TRUE(report.sound()) << problems(report);
    EXPECT_EQ(report.live, 5);  // six members, both copies of the first gone
    EXPECT_TRUE(temporaries().empty());
}

}  // namespace
