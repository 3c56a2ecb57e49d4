// dbcheck's checks of the suite's file sets on a practice written by the
// sample-practice library and then damaged record by record.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/filesets/practice_set.h"
#include "engine/index_page.h"
#include "forms/operator_file.h"
#include "tests/apps/recovery/practice_fixture.h"
#include "tests/support/process_helpers.h"
#include "tools/dbcheck/set_check.h"
#include "tools/sample_practice/practice_writer.h"

namespace {

// Each test starts from a full practice that SetUp writes under D:\DATA, which the helpers reach
// as DATA/ below the fixture's root. Damage is made either by patching file bytes or by adding a
// record through the engine, and a dbcheck report or the command's exit code is then compared with
// what that damage should give. Files must be closed before they are checked, because the checker
// takes them by path. Damage stays on disk until the practice is written again.
class SetCheckTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        write_practice();
    }
    void write_practice() {
        sp_options options;
        options.seed = 9;
        options.services = 60;
        std::string error;
        // The fixed seed gives the same records on each call, so tests can name records by number.
        // A failure here during SetUp is fatal, and GoogleTest then skips the test body.
        ASSERT_TRUE(sp_write_practice("D:\\DATA", options, nullptr, &error)) << error;
    }
    chk_report check(const char* name) {
        dbc_file file;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must
        // return a report.
        EXPECT_TRUE(dbc_practice_file("D:\\DATA", name, &file));
        return dbc_check_file(file);
    }
    // The first live record of the file from record `from` on.
    int32_t live_record(int file, int32_t from) {
        const std::vector<uint8_t> all = bytes("DATA/" + std::string(rpt_file_names[file][0]));
        const int length = rpt_record_lengths[file];
        // Only whole records are looked at: with a length of 100 and 1000 bytes, record 9 is the
        // last one tried.
        for (int32_t r = from; size_t(r + 1) * size_t(length) <= all.size(); ++r) {
            // A live record begins with four zero bytes; a deleted one has something else there.
            // Callers start past record 0, whose first bytes hold the free chain's head. The
            // result is -1 when no live record is left.
            if (le32(all, size_t(r) * size_t(length)) == 0) return r;
        }
        return -1;
    }
    // Patches the record on disk and leaves the indexes alone, so the old key stays and the new
    // text has none. Only the bytes of the text are replaced: the rest of the field keeps its old
    // content, and the text must fit the field.
    void overwrite(int file, int32_t record, const std::string& field_name, const std::string& text) {
        const std::string name = "DATA/" + std::string(rpt_file_names[file][0]);
        std::vector<uint8_t> all = bytes(name);
        const size_t at = size_t(record) * size_t(rpt_record_lengths[file]) + size_t(rpt_field_offset(file, field_name.c_str()));
        std::copy(text.begin(), text.end(), all.begin() + long(at));
        write_bytes(name, all);
    }
};

TEST_F(SetCheckTest, TheSampleSetIsSoundAndEveryRecordCounted) {
    for (const std::string& name : dbc_practice_names()) {
        SCOPED_TRACE(name);
        const chk_report report = check(name.c_str());
        EXPECT_TRUE(report.sound()) << problems(report);
        // Every live record has one key in each index, so both counts must agree.
        for (const chk_index_stats& s : report.indexes) EXPECT_EQ(s.keys, report.live);
    }
}

TEST_F(SetCheckTest, KeysAndRecordsThatDoNotAgreeAreNamed) {
    struct damage {
        const char* name;
        std::function<void()> make;
        chk_kind kind;
        std::string text;  // part of the first problem of that kind
    } cases[] = {
        {"a key naming a live record that holds another key",
         [&] { overwrite(RPT_FAMILY, 2, "FIRST_NAME", "ZED 99"); }, chk_kind::orphan_key, "which holds \"ZED 99"},
        {"the same record's new text has no key",
         [&] { overwrite(RPT_DOCTOR, 1, "DOC_NAME", "DR NOBODY"); }, chk_kind::missing_key,
         "live record 1 has no key \"DR NOBODY"},
        {"a live record missing from every index",
         [&] {
             open_set();
             // A live record is copied, given another date and added as a new record; no index is
             // expected to gain a key for it.
             rec_get(data(RPT_PAYMENT), live_record(RPT_PAYMENT, 1), rpt_records[RPT_PAYMENT]);
             set_field(RPT_PAYMENT, "PAYMENT_DATE", "01012099");
             add_record(RPT_PAYMENT, false);
             close_set();
         },
         chk_kind::missing_key, "PATIEN2.K1: live record"},
        {"a record deleted off the chain, its keys kept",
         [&] {
             const int32_t r = live_record(RPT_PATIENT, 5);
             std::vector<uint8_t> all = bytes("DATA/PATIEN1.DAT");
             // Four 0xFF bytes make the record no longer live, yet no chain link is written to
             // lead to it.
             for (int k = 0; k < 4; ++k) all[size_t(r) * RPT_PATIENT_LENGTH + size_t(k)] = 0xFF;
             write_bytes("DATA/PATIEN1.DAT", all);
         },
         chk_kind::leaked_record, "deleted but not on the free chain"},
        {"a page in no tree and on no chain",
         [&] {
             std::vector<uint8_t> all = bytes("DATA/DR1.K1");
             all.resize(all.size() + size_t(eng_page_record_size(30)), 0);  // one more page of DR1.K1
             write_bytes("DATA/DR1.K1", all);
         },
         chk_kind::orphan_page, "neither in the tree nor free"},
    };
    // Runs parallel to the cases: entry n is the file that case n damages, so a new case needs its
    // name at the same position.
    const std::vector<std::string> names = {"KINREC1", "DR1", "PATIEN2", "PATIEN1", "DR1"};
    for (size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(cases[n].name);
        // A fresh set for each case keeps one case's damage out of the next one's report.
        std::filesystem::remove_all(root + "/DATA");
        std::filesystem::create_directory(root + "/DATA");
        write_practice();
        cases[n].make();
        const chk_report report = check(names[n].c_str());
        // One damage can give several problems, as a changed name leaves both an orphan key and a
        // missing one, so only the presence of the kind is required.
        ASSERT_GT(report.count(cases[n].kind), 0) << problems(report);
        bool found = false;
        // Any problem of that kind may carry the text.
        for (const chk_problem& p : report.problems) found = found || (p.kind == cases[n].kind && p.text.find(cases[n].text) != std::string::npos);
        EXPECT_TRUE(found) << problems(report);
    }
}

TEST_F(SetCheckTest, TheOperatorFileIsCheckedAgainstItsIndex) {
    // The operator file as the utility programs write it.
    eng_select_profile(&eng_utility_profile);
    rec_file_block file{};
    idx_file_block index{};
    rec_make_file(&file, "D:\\DATA\\QK_MENU.PWD", PWD_RECORD_SIZE);
    idx_make(&index, "D:\\DATA\\QK_MENU.PK1", PWD_NAME_LENGTH, 0);
    for (const char* name : {"ANN", "BOB"}) {
        uint8_t image[PWD_RECORD_SIZE];
        pwd_store_record(pwd_make_record(name, "SECRET", 5), image);
        int32_t at = 0;
        rec_add(&file, &at, image);
        char key[16];
        // Keys are padded with blanks to eight characters, so ANN is followed by five.
        std::snprintf(key, sizeof key, "%-8s", name);
        idx_add_key(&index, at, key);
    }
    rec_close_file(&file);
    idx_close(&index);
    // The profile is engine-wide state and must be set back before the checks that follow.
    eng_select_profile(&eng_main_profile);
    EXPECT_TRUE(dbc_check_file(dbc_operator_file("D:\\DATA", "QK_MENU")).sound())
        << problems(dbc_check_file(dbc_operator_file("D:\\DATA", "QK_MENU")));
    // BOB renamed in the record: his key names a record holding another name.
    std::vector<uint8_t> all = bytes("DATA/QK_MENU.PWD");
    // ANN was added as record 1 and BOB as record 2, hence two record lengths; the name starts at
    // byte 5 of the record.
    std::copy_n("CAT", 3, all.begin() + 2 * PWD_RECORD_SIZE + 5);
    write_bytes("DATA/QK_MENU.PWD", all);
    const chk_report report = dbc_check_file(dbc_operator_file("D:\\DATA", "QK_MENU"));
    EXPECT_EQ(report.count(chk_kind::orphan_key), 1) << problems(report);
    // The one rename counts twice: BOB's key no longer matches its record, and CAT has no key.
    EXPECT_EQ(report.count(chk_kind::missing_key), 1) << problems(report);
}

TEST_F(SetCheckTest, TheCommandSaysWhatRepairsTheSet) {
    // Runs the real program on the whole set and returns its exit code; what it prints goes to the
    // file that text("out") reads.
    auto run = [&] {
        test_support::spawn_request r;
        r.words = {DBCHECK_PROGRAM, "--set", "ALL", test_support::dos_form(root + "/DATA")};
        r.env = {"PATH=/usr/bin:/bin"};
        r.stdout_path = root + "/out";
        return test_support::run_program(r);
    };
    EXPECT_EQ(run(), 0);
    overwrite(RPT_FAMILY, 1, "FIRST_NAME", "SOMEONE ELSE");
    EXPECT_EQ(run(), 1);  // rebuilding the index repairs it
    EXPECT_NE(text("out").find("orphan key: "), std::string::npos) << text("out");
    std::vector<uint8_t> all = bytes("DATA/DR1.DAT");
    all[0] = 0x7F;  // the free chain leaves the file
    write_bytes("DATA/DR1.DAT", all);
    // The family index is still damaged from the step before, so 2 also shows that the graver
    // result decides the exit code.
    EXPECT_EQ(run(), 2);
}

}  // namespace
