// The recovery run on small file sets in D:\DATA: purge with memo chains,
// rebuild without purge, duplicate keys resolved by scripted choices,
// abort and failures; the engine's checker looks at the files afterwards.

#include <filesystem>
#include <string>
#include <vector>

#include "apps/memo/memo_chain.h"
#include "apps/recovery/common/duplicate_dialog.h"
#include "apps/recovery/common/duplicate_key.h"
#include "base/video.h"
#include "base/windows.h"
#include "apps/recovery/common/recovery_run.h"
#include "apps/recovery/common/recovery_screens.h"
#include "apps/recovery/common/set_run.h"
#include "engine/file_check.h"
#include "tests/apps/recovery/practice_fixture.h"

namespace {

// Answers handed out front first by scripted_ask, one for each question. SetUp empties the list,
// so a test only fills in the answers it cares about.
std::vector<int> scripted_choices;
// Every refused key reported during a repair, as index number, colon and key text, for example
// "1:SMITH".
std::vector<std::string> shown_keys;
int abort_at = 0;

// With no answer left it keeps both records, so a repair that meets an unexpected duplicate still
// runs to its end without removing anything.
int scripted_ask(fix_file_run&, int, const char*, int32_t) {
    if (scripted_choices.empty()) return FIX_CHOICE_BOTH;
    int choice = scripted_choices.front();
    scripted_choices.erase(scripted_choices.begin());
    return choice;
}
// Stands in for the screen that reports a duplicate. Without purge it only logs the key, as no
// record may be removed then. With purge it must also call fix_resolve_duplicate, or the question
// would not be put and the scripted answer would stay unused.
void note_shown(fix_file_run& run, int index, const char* key) {
    // A key of blanks only is logged as an empty text: find_last_not_of gives npos, and npos + 1
    // wraps to 0.
    shown_keys.push_back(std::to_string(index) + ":" + std::string(key).substr(0, std::string(key).find_last_not_of(' ') + 1));
    if (run.purge) fix_resolve_duplicate(run, index, key);
}
// True only in the first pass and only at the record numbered abort_at. It does nothing until a
// test installs it as the abort_requested hook, since SetUp leaves that hook empty.
bool abort_check(fix_file_run& run, int32_t record, int32_t) { return run.pass == 1 && record == abort_at; }

}  // namespace

class RecoveryTest : public PracticeTest {
protected:
    // The base SetUp comes first because it creates the scratch directory and the field tables
    // that fresh_set works with. Choices, log and hooks live outside the fixture object, so they
    // are reset here, or one test's leftovers would steer the next.
    void SetUp() override {
        PracticeTest::SetUp();
        scripted_choices.clear();
        shown_keys.clear();
        abort_at = 0;
        fix_run_hooks = {};
        fix_run_hooks.ask_duplicate = scripted_ask;
        fix_run_hooks.duplicate = note_shown;
        fresh_set();
    }
    // Every file of the set empty, and open.
    void fresh_set() {
        // The blocks still open refer to the files about to be removed, so they are closed first.
        // Tests that loop over cases call this for each case, which keeps records and damage of
        // one case out of the next.
        close_set();
        std::filesystem::remove_all(root + "/DATA");
        std::filesystem::create_directory(root + "/DATA");
        make_set();
        
    }
    void TearDown() override {
        // The hooks are global and would otherwise still point at this test's functions when
        // another fixture runs.
        fix_run_hooks = {};
        PracticeTest::TearDown();
    }

    // A patient record with PATK1, DOC_NAME and an optional memo.
    int32_t patient(const std::string& patk1, const std::string& doctor, const std::string& notes = "") {
        rpt_clear_record(RPT_PATIENT);
        // The first four bytes mark a record's state: zero means live, which is what live_patients
        // looks for.
        std::memset(rpt_records[RPT_PATIENT], 0, 4);
        set_field(RPT_PATIENT, "PATK1", patk1);
        set_field(RPT_PATIENT, "DOC_NAME", doctor);
        set_field(RPT_PATIENT, "FIRST_NAME", "ANN");
        set_field(RPT_PATIENT, "DR_SERVICE_DATE", "01/02/1990");
        if (!notes.empty()) {
            // The chain is stored before the record is added: storing it puts the number of its
            // first block into the NOTES field of the buffer, and rec_add then writes the buffer
            // with that number in it.
            memo_store_chain(data(RPT_PATIENT), rpt_field_value(RPT_PATIENT, "NOTES"), notes.c_str(),
                             static_cast<int>(notes.size()));
        }
        int32_t record = 0;
        rec_add(data(RPT_PATIENT), &record, rpt_records[RPT_PATIENT]);
        EXPECT_EQ(eng_ok, 1);
        return record;
    }
    // Works through the fixture's open file, so it has to come before repair or close_set. After
    // those, data() returns null.
    void erase(int file, int32_t record) {
        rec_delete(data(file), record);
        EXPECT_EQ(eng_ok, 1);
    }

    static chk_report check_patients() { return check_file(RPT_PATIENT); }

    // PATK1 and the memo text of every live record of PATIEN1, in file order.
    static std::vector<std::string> live_patients() {
        std::vector<std::string> out;
        // Uses a block of its own because the fixture's files are closed after a repair. The
        // records are read into the shared buffer rpt_records, so whatever a test had built there
        // is overwritten.
        rec_file_block block{};
        rec_open_file(&block, "D:\\DATA\\PATIEN1.DAT", RPT_PATIENT_LENGTH);
        EXPECT_EQ(eng_ok, 1);
        const int32_t n = rec_file_length(&block);
        // Record 0 is the status record, so the first real one is 1.
        for (int32_t r = 1; r < n; ++r) {
            rec_get(&block, r, rpt_records[RPT_PATIENT]);
            const uint8_t* rec = rpt_records[RPT_PATIENT];
            // Deleted records and memo blocks carry something other than zero in these bytes, so
            // both are passed over and only true records are listed.
            if (rec[0] != 0 || rec[1] != 0 || rec[2] != 0 || rec[3] != 0) continue;
            std::string line = field(RPT_PATIENT, "PATK1");
            const int32_t first = memo_field_value(rpt_field_value(RPT_PATIENT, "NOTES"));
            if (first != 0) {
                char text[400];
                // The limit is 399 characters. A test that compares a whole note through this
                // helper must keep it below that size. The text is then built from the returned
                // length.
                int got = memo_read_chain(&block, first, text, sizeof text - 1, sizeof text - 1);
                std::string memo(text, static_cast<size_t>(got));
                line += "|" + memo.substr(0, memo.find_last_not_of(' ') + 1);
            }
            out.push_back(line);
        }
        rec_close_file(&block);
        return out;
    }

    // The set's files closed, the first file of the patient set repaired.
    fix_outcome repair(bool purge, int file = 1) {
        // The repair opens the files by name itself, so the fixture lets go of them first.
        // Afterwards the set stays closed: a test that wants to add records again needs fresh_set
        // or open_set.
        close_set();
        return fix_repair_file(fix_patient_set, file, "D:\\DATA", purge);
    }
};

TEST(RecoveryNames, TemporaryNamesCarryTheFileAndIndexLetters) {
    struct named {
        const char* directory;
        int file, index;
        const char* expected;
    } cases[] = {
        {"D:\\DATA", 1, 0, "D:\\DATA\\QKFIX.A-_"},
        {"D:\\DATA\\", 2, 3, "D:\\DATA\\QKFIX.B-C"},
        {" D:\\DA TA", 4, 4, "D:\\DATA\\QKFIX.D-D"},
    };
    // The file number gives the first letter and the index number the second, with an underscore
    // for the data file: file 2, index 3 becomes B-C. Blanks in the directory are dropped and a
    // backslash at its end is not doubled.
    for (const named& c : cases) {
        char out[FIX_PATH_BUFFER];
        ASSERT_TRUE(fix_temp_name(out, c.directory, c.file, c.index));
        EXPECT_STREQ(out, c.expected);
    }
    char out[FIX_PATH_BUFFER];
    // File 5 lies past the last number that gets a letter, and a directory as long as the whole
    // buffer leaves no room for the name. Both must be refused instead of giving a cut name.
    EXPECT_FALSE(fix_temp_name(out, "D:\\DATA", 5, 0));
    EXPECT_FALSE(fix_temp_name(out, std::string(FIX_PATH_BUFFER, 'A').c_str(), 1, 0));
}

TEST(RecoveryTexts, BarAndSummary) {
    char bar[FIX_BAR_WIDTH + 1];
    // The bar is 55 cells wide and rounds half up: 1 of 2 is 27.5 and fills 28, 1 of 110 is 0.5
    // and fills 1. A total of 0 must give an empty bar, not a division by zero.
    struct { int32_t r, n; int filled; } cases[] = {{0, 10, 0}, {1, 2, 28}, {1, 110, 1}, {10, 10, 55}, {3, 0, 0}};
    for (const auto& c : cases) {
        fix_progress_bar(bar, c.r, c.n);
        const std::string text(bar);
        ASSERT_EQ(text.size(), size_t(FIX_BAR_WIDTH));
        EXPECT_EQ(std::count(text.begin(), text.end(), char(FIX_BAR_FILLED)), c.filled) << c.r << "/" << c.n;
    }
    fix_counters counts;
    // The purged count is not stored but worked out: 12 read, less 3 memo blocks, 5 copied and 2
    // deleted as duplicates, leaves 2.
    counts.to_read = 12;
    counts.memo_counted = 3;
    counts.copied = 5;
    counts.deleted = 2;
    char summary[80];
    fix_status_text(summary, counts);
    EXPECT_STREQ(summary, "Copied 5,      Purged 2,     Deleted 2 duplicates.     ");
}

TEST_F(RecoveryTest, PurgeKeepsLiveRecordsAndTheirMemosInOrder) {
    patient("SMITH", "DR A", "first note");
    // The deleted record has a note of its own, so the purge must leave out its memo text along
    // with the record.
    const int32_t gone = patient("JONES", "DR B", std::string(120, 'x'));
    patient("BROWN", "DR A", std::string(60, 'a') + std::string(60, 'b'));
    patient("ADAMS", "DR C");
    erase(RPT_PATIENT, gone);
    ASSERT_EQ(repair(true), fix_outcome::repaired);

    EXPECT_EQ(live_patients(), (std::vector<std::string>{"SMITH|first note",
                                                         "BROWN|" + std::string(60, 'a') + std::string(60, 'b'),
                                                         "ADAMS"}));
    const chk_report report = check_patients();
    EXPECT_TRUE(report.sound()) << problems(report);
    // After a purge with no duplicates nothing is free: the new file holds the status record, the
    // three live records and their memo blocks.
    EXPECT_EQ(report.free, 0);
    EXPECT_EQ(report.live, 3);
    // The memo blocks the checker finds must be as many as the repair says it copied, which shows
    // that none was lost and none of JONES's was carried over.
    EXPECT_EQ(report.memo_blocks, fix_last_counts.memo_copied);
    EXPECT_EQ(fix_last_counts.copied, 3);
    EXPECT_EQ(fix_last_counts.deleted, 0);
    for (const chk_index_stats& s : report.indexes) EXPECT_EQ(s.keys, 3);
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(RecoveryTest, ABrokenMemoChainIsKeptAsFarAsItReadsAndItsRecordNamed) {
    // A block holds 355 characters, so this note of 713 takes three blocks: 355, 355 and 3.
    const int32_t smith = patient("SMITH", "DR A", std::string(355, 'a') + std::string(355, 'b') + "ccc");
    const int32_t jones = patient("JONES", "DR B", "a whole note");
    // Adding JONES reused the shared buffer, so SMITH's record is read back to learn where its
    // chain begins. This needs the open file and so comes before close_set.
    rec_get(data(RPT_PATIENT), smith, rpt_records[RPT_PATIENT]);
    const int32_t first = memo_field_value(rpt_field_value(RPT_PATIENT, "NOTES"));
    close_set();
    // The first block's next names a live record instead of the second block.
    std::vector<uint8_t> file = bytes("DATA/PATIEN1.DAT");
    // A block keeps the number of the next one in its last four bytes, low byte first. Record n
    // starts at n times the record length, so the end of block first is at (first + 1) times the
    // length.
    const size_t next_at = size_t(first + 1) * RPT_PATIENT_LENGTH - 4;
    for (int k = 0; k < 4; ++k) file[next_at + size_t(k)] = uint8_t(uint32_t(jones) >> (8 * k));
    write_bytes("DATA/PATIEN1.DAT", file);

    ASSERT_EQ(repair(true), fix_outcome::repaired);
    // The record is named by its PATK1, so that a user can look up whose note was cut.
    EXPECT_EQ(fix_last_cut_notes, std::vector<std::string>{"SMITH"});
    // SMITH keeps the one block that could be read, and JONES, whom the bad link pointed to, comes
    // through with its own note whole.
    EXPECT_EQ(live_patients(), (std::vector<std::string>{"SMITH|" + std::string(355, 'a'), "JONES|a whole note"}));
    const chk_report report = check_patients();
    EXPECT_TRUE(report.sound()) << problems(report);
}

TEST_F(RecoveryTest, WithoutPurgeTheDataFileStaysAndOnlyLiveRecordsGetKeys) {
    patient("SMITH", "DR A", "a note");
    const int32_t gone = patient("JONES", "DR B");
    patient("SMITH", "DR C");  // refused by the unique first index
    erase(RPT_PATIENT, gone);
    close_set();
    const std::vector<uint8_t> before = bytes("DATA/PATIEN1.DAT");
    // The repair is called directly because the set is already closed, as the bytes to compare
    // with had to be read from the finished file.
    ASSERT_EQ(fix_repair_file(fix_patient_set, 1, "D:\\DATA", false), fix_outcome::repaired);

    EXPECT_EQ(bytes("DATA/PATIEN1.DAT"), before);
    // One entry shows that only the first index refused the second SMITH. The other indexes take
    // duplicates, which is why the second one below holds 2 keys while the first holds 1.
    EXPECT_EQ(shown_keys, std::vector<std::string>{"1:SMITH"});
    const chk_report report = check_patients();
    EXPECT_EQ(report.count(chk_kind::missing_key), 1) << problems(report);
    // The missing key is the only thing the checker may complain about. The deleted JONES must not
    // show up as a key without a live record.
    EXPECT_EQ(report.problems.size(), 1u) << problems(report);
    EXPECT_EQ(report.indexes[0].keys, 1);
    EXPECT_EQ(report.indexes[1].keys, 2);
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(RecoveryTest, AFileOfOnlyItsStatusRecordGetsEmptyIndexes) {
    // The second round works on the file the first one left, as no fresh set is made in between.
    for (bool purge : {true, false}) {
        SCOPED_TRACE(purge);
        ASSERT_EQ(repair(purge), fix_outcome::repaired);
        const chk_report report = check_patients();
        EXPECT_TRUE(report.sound()) << problems(report);
        // The one record is the status record, which must survive even when there is nothing else
        // to copy.
        EXPECT_EQ(report.records, 1);
        for (const chk_index_stats& s : report.indexes) EXPECT_EQ(s.keys, 0);
    }
}

TEST_F(RecoveryTest, DuplicateChoicesDecideWhichRecordsSurvive) {
    struct chosen {
        int choice;
        std::vector<std::string> live;
        int32_t copied, deleted;
        int missing_keys;
    } cases[] = {
        {FIX_CHOICE_NEITHER, {"ADAMS"}, 1, 2, 0},
        // Every record is copied before the keys go in: a removed record's
        // place stays free.
        {FIX_CHOICE_NEW, {"SMITH|new memo", "ADAMS"}, 2, 1, 0},
        {FIX_CHOICE_EXISTING, {"SMITH|old memo", "ADAMS"}, 2, 1, 0},
        {FIX_CHOICE_BOTH, {"SMITH|old memo", "SMITH|new memo", "ADAMS"}, 3, 0, 1},
    };
    for (const chosen& c : cases) {
        SCOPED_TRACE(c.choice);
        fresh_set();
        patient("SMITH", "DR A", "old memo");
        patient("SMITH", "DR B", "new memo");
        patient("ADAMS", "DR A");
        // One answer is enough, because only the first index refuses the second SMITH.
        scripted_choices = {c.choice};
        ASSERT_EQ(repair(true), fix_outcome::repaired);
        EXPECT_EQ(live_patients(), c.live);
        // Removing a record takes it off the copied count again. All three are copied first, so
        // Neither ends at 3 - 2 = 1 copied and 2 deleted, and New or Existing at 2 and 1.
        EXPECT_EQ(fix_last_counts.copied, c.copied);
        EXPECT_EQ(fix_last_counts.deleted, c.deleted);
        const chk_report report = check_patients();
        // Only Both leaves a key missing: the second SMITH stays in the data file, but the unique
        // first index cannot hold it.
        EXPECT_EQ(report.count(chk_kind::missing_key), c.missing_keys) << problems(report);
        EXPECT_EQ(int(report.problems.size()), c.missing_keys)
            << problems(report);
        // The note of a removed record goes with it, so its blocks may not remain in the file or
        // in the count.
        EXPECT_EQ(report.memo_blocks, fix_last_counts.memo_copied);
        // Later passes give every surviving record its keys in the other indexes.
        for (int i = 1; i < 4; ++i) EXPECT_EQ(report.indexes[size_t(i)].keys, c.copied);
        // An empty list proves that the question was really asked and the answer used.
        EXPECT_TRUE(scripted_choices.empty());
    }
}

TEST_F(RecoveryTest, AbortLeavesTheOldFilesAsTheyWere) {
    patient("SMITH", "DR A", "a note");
    patient("JONES", "DR B");
    close_set();
    // Both the data file and an index are compared, since an abort must not replace either of
    // them. From here on the local name data hides the fixture's method of that name.
    const std::vector<uint8_t> data = bytes("DATA/PATIEN1.DAT");
    const std::vector<uint8_t> index = bytes("DATA/PATIEN1.K1");
    abort_at = 2;
    fix_run_hooks.abort_requested = abort_check;
    EXPECT_EQ(fix_repair_file(fix_patient_set, 1, "D:\\DATA", true), fix_outcome::aborted);
    EXPECT_EQ(bytes("DATA/PATIEN1.DAT"), data);
    EXPECT_EQ(bytes("DATA/PATIEN1.K1"), index);
    EXPECT_TRUE(temporaries().empty());
    // The next file of the set is repaired all the same.
    fix_run_hooks.abort_requested = nullptr;
    // An aborted repair may not leave state behind that stops the next one.
    EXPECT_EQ(fix_repair_file(fix_patient_set, 2, "D:\\DATA", true), fix_outcome::repaired);
}

TEST_F(RecoveryTest, AFailedOpeningTouchesNothing) {
    patient("SMITH", "DR A");
    close_set();
    const std::vector<uint8_t> data = bytes("DATA/PATIEN1.DAT");
    struct blocked {
        const char* in_the_way;  // a directory where a temporary file must go
        bool purge;
        fix_outcome outcome;
    } cases[] = {
        // (A temporary index the engine cannot make is an engine error:
        // the fatal report ends the program.)
        {"QKFIX.A-_", true, fix_outcome::create_failed},
    };
    for (const blocked& c : cases) {
        SCOPED_TRACE(c.in_the_way);
        // QKFIX.A-_ is the temporary data file of file 1. With a directory of that name in place
        // the file cannot be created, which forces the failure.
        std::filesystem::create_directory(root + "/DATA/" + c.in_the_way);
        eng_clear_error();
        EXPECT_EQ(fix_repair_file(fix_patient_set, 1, "D:\\DATA", c.purge), c.outcome);
        // Removed before the check below, because temporaries() goes by name alone and would count
        // this directory as well.
        std::filesystem::remove(root + "/DATA/" + c.in_the_way);
        EXPECT_TRUE(temporaries().empty());
        EXPECT_EQ(bytes("DATA/PATIEN1.DAT"), data);
    }
    std::filesystem::remove(root + "/DATA/PATIEN2.DAT");
    // A data file that is missing is told apart from a temporary file that cannot be made:
    // not_opened here, create_failed above.
    EXPECT_EQ(fix_repair_file(fix_patient_set, 2, "D:\\DATA", true), fix_outcome::not_opened);
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(RecoveryTest, TheSingleFileProgramsRepairTheirOwnFile) {
    for (const fix_set* set : {&fix_doctor_set, &fix_family_set}) {
        // Sets number their files from 1, while the record buffers and index tables use the
        // numbers of the whole practice. report_file translates, and rf is the number to use with
        // every rpt_ table.
        const int rf = set->report_file[1];
        SCOPED_TRACE(rpt_file_names[rf][0]);
        fresh_set();
        for (const char* name : {"KIM", "KIM", "LEE"}) {
            rpt_clear_record(rf);
            std::memset(rpt_records[rf], 0, 4);
            // The first field of the first index is its key, so two records with KIM collide
            // there, whichever set is being tested.
            set_field(rf, rpt_indexes[rf][1].key_fields[0], name);
            int32_t record = 0;
            rec_add(data(rf), &record, rpt_records[rf]);
        }
        close_set();
        scripted_choices = {FIX_CHOICE_EXISTING};
        ASSERT_EQ(fix_repair_file(*set, 1, "D:\\DATA", true), fix_outcome::repaired);
        EXPECT_EQ(fix_last_counts.copied, 2);
        EXPECT_EQ(fix_last_counts.deleted, 1);
        const rpt_index_def& index_def = rpt_indexes[rf][1];
        // Only the first index is handed to the checker, and as a unique one, so report.indexes[0]
        // is the index the duplicate was resolved in.
        const chk_report report = chk_check_files(
            std::string("D:\\DATA\\") + rpt_file_names[rf][0], rpt_record_lengths[rf],
            {{std::string("D:\\DATA\\") + rpt_file_names[rf][1], index_def.key_length, false,
              rpt_field_offset(rf, index_def.key_fields[0])}});
        EXPECT_EQ(report.live, 2);
        EXPECT_EQ(report.count(chk_kind::missing_key) + report.count(chk_kind::orphan_key), 0) << problems(report);
        EXPECT_EQ(report.indexes[0].keys, 2);
    }
}

// The dialog on a headless screen, driven by scripted keys.
class RecoveryDialogTest : public RecoveryTest {
protected:
    void SetUp() override {
        RecoveryTest::SetUp();
        // The screen is a plain buffer of character and attribute pairs, 80 x 25 x 2 = 4000 bytes.
        // It gets its full size before its address is handed to the video state, because growing
        // it later could move it.
        screen.assign(80 * 25 * 2, 0);
        vid_setup_state(3, 80, 25, screen.data(), 0);
        vid_fill_cells(80 * 25, ' ', 0x07, screen.data());
        win_setup_stack();
        // Puts the real dialog in place of the scripted answers. It has to follow the base SetUp,
        // which sets the hooks anew.
        fix_run_hooks.ask_duplicate = fix_ask_duplicate;
        seen.clear();
        // Each key read notes the screen; a script that ran out ends the dialog.
        test_keys::on_key_read() = [this] {
            note_screen();
            // Without this a dialog with no key left would wait forever. The failure is recorded
            // and an Esc is supplied so that the test can end.
            if (test_keys::queue().empty()) {
                ADD_FAILURE() << "the key script ran out";
                test_keys::queue().push_back(KEY_ESC);
            }
        };
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture and goes first. The windows are closed next,
        // while the screen buffer they draw on still exists.
        test_keys::on_key_read() = nullptr;
        win_close_all();
        RecoveryTest::TearDown();
    }
    void note_screen() {
        seen.clear();
        for (int row = 0; row < 25; ++row) {
            std::string text;
            // Only characters are kept, the attribute bytes are skipped. A row takes 160 bytes, so
            // row 2, column 5 is read from 2 * 160 + 5 * 2 = 330.
            for (int c = 0; c < 80; ++c) text += static_cast<char>(screen[size_t(row * 160 + c * 2)]);
            seen.push_back(text);
        }
    }
    // The screen row holding text, or "" when none does.
    std::string row_with(const std::string& text) const {
        for (const std::string& row : seen) {
            if (row.find(text) != std::string::npos) return row;
        }
        return "";
    }
    std::vector<uint8_t> screen;
    std::vector<std::string> seen;  // the screen at the last key read
};

TEST_F(RecoveryDialogTest, KeysChooseTheSurvivors) {
    struct scripted {
        std::vector<uint8_t> keys;
        std::vector<std::string> live;
    } cases[] = {
        {{KEY_ENTER}, {"SMITH|new memo"}},
        {{KEY_DOWN, KEY_ENTER}, {"SMITH|old memo"}},
        {{KEY_DOWN, KEY_UP, 'x', KEY_ENTER}, {"SMITH|new memo"}},
        {{KEY_ESC}, {}},
        {{KEY_F10}, {"SMITH|old memo", "SMITH|new memo"}},
    };
    // The dialog opens with the new record chosen, so Enter alone keeps it. Down moves to the
    // existing record, Up moves back, and the 'x' changes nothing. Esc keeps neither and F10 keeps
    // both.
    for (const scripted& c : cases) {
        SCOPED_TRACE(c.keys.size());
        fresh_set();
        patient("SMITH", "DR A", "old memo");
        patient("SMITH", "DR B", "new memo");
        test_keys::queue().assign(c.keys.begin(), c.keys.end());
        ASSERT_EQ(repair(true), fix_outcome::repaired);
        EXPECT_EQ(live_patients(), c.live);
        EXPECT_TRUE(test_keys::queue().empty());
        // The dialog is closed by now, but seen still holds the screen as it was when the last key
        // was read.
        EXPECT_NE(row_with(std::string(FIX_TEXT_KEY_VALUE) + "\"SMITH"), "");
        EXPECT_NE(row_with("Esc = Neither   F10 = Both"), "");
    }
}

TEST_F(RecoveryDialogTest, TheArrowMarksTheChoiceAndPanningStopsAtTheEnds) {
    patient("SMITH", "DR A");
    patient("SMITH", "DR B");
    const int fields = rpt_field_tables[RPT_PATIENT].field_count;
    // Down marks the existing record; Right beyond the last field and Left
    // beyond the first are not taken.
    std::vector<uint8_t> keys = {KEY_DOWN, KEY_LEFT};
    // From the first field, fields - 1 steps reach the last one, so three of these keys go beyond
    // the end and must have no effect.
    for (int n = 0; n < fields + 2; ++n) keys.push_back(KEY_RIGHT);
    keys.push_back(KEY_ENTER);
    test_keys::queue().assign(keys.begin(), keys.end());
    ASSERT_EQ(repair(true), fix_outcome::repaired);
    // The last screen seen: the existing record marked, both lines at the last field.
    const std::string marked = row_with("-->");
    ASSERT_NE(marked, "");
    char line[FIX_PAIR_WIDTH + 1];
    rpt_clear_record(RPT_PATIENT);
    // Fields are counted from 1, so starting at the field count shows the last field alone. A
    // cleared record will do for comparison because patient() leaves that field unset.
    fix_pair_line(line, RPT_PATIENT, fields);
    EXPECT_NE(marked.find(line), std::string::npos) << marked;
    // Octal 263 is byte 179, the vertical line of the DOS character set. Five blanks, "0.00", a
    // blank, the line and a blank make the 12 characters compared.
    EXPECT_EQ(std::string(line).substr(0, 12), "     0.00 \263 ") << line;  // YOU_AMT_DUE
    EXPECT_EQ(live_patients(), std::vector<std::string>{"SMITH"});
    EXPECT_EQ(fix_last_counts.deleted, 1);
}

TEST(RecoveryPairLine, FieldsFromTheFirstShownOnSkippingMemos) {
    rpt_field_setup();
    rpt_clear_record(RPT_PATIENT);
    // Just the six letters are copied, without a terminating zero, so the blanks of the cleared
    // field stay behind them.
    std::memcpy(rpt_field_value(RPT_PATIENT, "DOC_NAME"), "DR WHO", 6);
    char line[FIX_PAIR_WIDTH + 1];
    fix_pair_line(line, RPT_PATIENT, 1);
    EXPECT_EQ(std::strlen(line), size_t(FIX_PAIR_WIDTH));
    EXPECT_EQ(std::string(line).rfind("DR WHO", 0), 0u) << line;
    // NOTES (a memo) stands after LAST_BILL_DATE and shows nothing.
    const int notes = 1 + [] {
        const fld_table& t = rpt_field_tables[RPT_PATIENT];
        for (int n = 0; n < t.field_count; ++n) {
            if (std::strcmp(t.fields[n].name, "NOTES") == 0) return n;
        }
        return -1;
    }();
    // The search counts from 0 and the pair line from 1, hence the added 1. A name that is not
    // found gives -1 + 1 = 0, which stops the test here.
    ASSERT_GT(notes, 0);
    fix_pair_line(line, RPT_PATIENT, notes);
    EXPECT_EQ(std::string(line).rfind("     0.00 \263 ", 0), 0u) << line;  // PAID_PROV_AMT1
}

class RecoveryScreensTest : public RecoveryDialogTest {
protected:
    void SetUp() override {
        // The base SetUp assigns the hooks, so the screens are installed after it, or their hooks
        // would be overwritten.
        RecoveryDialogTest::SetUp();
        fix_install_screens();
        current = this;
        saved_poll = kbd_poll_hook;
        // A box that waits without reading a key shows at the polls.
        kbd_poll_hook = [] () -> int {
            // Noted only while no key is queued and a window is open. Once the last window has
            // closed, further polls leave the noted screen as it is, so the test can still look at
            // the box.
            if (test_keys::queue().empty() && win_top != nullptr) current->note_screen();
            return test_keys::queue().empty() ? 0 : 1;
        };
    }
    void TearDown() override {
        // The poll function uses current, so the old one is put back before current becomes null.
        kbd_poll_hook = saved_poll;
        current = nullptr;
        RecoveryDialogTest::TearDown();
    }
    // The poll function captures nothing and finds the running fixture through this pointer.
    static inline RecoveryScreensTest* current = nullptr;
    decltype(kbd_poll_hook) saved_poll = nullptr;
};

TEST_F(RecoveryScreensTest, ADuplicateIsShownWithItsIndexAndKey) {
    for (bool purge : {false, true}) {
        SCOPED_TRACE(purge);
        fresh_set();
        patient("SMITH", "DR A");
        patient("SMITH", "DR B");
        patient("JONES", "DR B");
        fix_run_hooks.abort_requested = nullptr;  // the key is the dialog's
        // Only a purge asks which record to keep. Without it the message box reads no key, and its
        // screen is caught by the poll function instead.
        if (purge) test_keys::queue().assign({KEY_ENTER});
        ASSERT_EQ(repair(purge), fix_outcome::repaired);
        EXPECT_NE(row_with(std::string(FIX_TEXT_DUPLICATE) + "  1"), "");
        // Without purge the message box stands over the box's key line.
        EXPECT_NE(row_with(purge ? "Key Value - SMITH" : FIX_TEXT_ANY_KEY), "");
        const chk_report report = check_patients();
        // With purge, Enter keeps the new SMITH beside JONES, so 2 are live. Without it all 3
        // stay, and one SMITH has no key in the first index.
        EXPECT_EQ(report.live, purge ? 2 : 3);
        EXPECT_EQ(report.count(chk_kind::missing_key), purge ? 0 : 1) << problems(report);
        EXPECT_EQ(win_top, nullptr);
    }
}

TEST_F(RecoveryScreensTest, AKeyDuringAPassOffersToAbort) {
    struct pressed {
        std::vector<uint8_t> keys;
        fix_outcome outcome;
    } cases[] = {
        {{'x', KEY_F10}, fix_outcome::repaired},
        {{'x', KEY_ENTER, KEY_ESC}, fix_outcome::aborted},
    };
    for (const pressed& c : cases) {
        SCOPED_TRACE(int(c.outcome));
        fresh_set();
        patient("SMITH", "DR A");
        close_set();
        const std::vector<uint8_t> data = bytes("DATA/PATIEN1.DAT");
        // The 'x' is the key that interrupts the pass, and the rest answer the box: F10 goes on,
        // Esc aborts. Enter settles nothing, as otherwise the Esc after it would be left in the
        // queue and fail the check below.
        test_keys::queue().assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(fix_repair_file(fix_patient_set, 1, "D:\\DATA", true), c.outcome);
        EXPECT_TRUE(test_keys::queue().empty());
        EXPECT_NE(row_with(FIX_TEXT_CONTINUE_OR_ABORT), "");
        EXPECT_NE(row_with(FIX_TEXT_ONLY_COMPLETED), "");
        EXPECT_TRUE(temporaries().empty());
        if (c.outcome == fix_outcome::aborted) {
            EXPECT_EQ(bytes("DATA/PATIEN1.DAT"), data);
        }
        EXPECT_EQ(win_top, nullptr);
    }
}

class SetRunTest : public RecoveryDialogTest {
protected:
    void SetUp() override {
        RecoveryDialogTest::SetUp();
        static const uint8_t border[WIN_BORDER_CHARS] = {205, 187, 186, 188, 205, 200, 186, 201};
        // Needs the screen and the window stack from the base SetUp. The rows of this window are
        // what the tests read through window_row.
        ASSERT_EQ(win_open(0, 1, 1, 78, 23, 31, 31, 0, border, 0, ""), 1);
        window = win_top;
        win_set_visible(1, window);
        choice = fix_choice{};
        // Files 1 and 2 of the patient set are chosen, the ones these tests fill and look at.
        choice.selected[1] = choice.selected[2] = 1;
    }
    std::string window_row(int row) const {
        std::string characters(78, ' '), attributes(78, ' ');
        win_read_cells(1, row, 78, characters.data(), attributes.data(), window);
        // Blanks at the end are cut, so the expected rows are written without the padding that the
        // summary text carries.
        return characters.substr(0, characters.find_last_not_of(' ') + 1);
    }
    int32_t payment(const std::string& patk1, const std::string& date) {
        rpt_clear_record(RPT_PAYMENT);
        std::memset(rpt_records[RPT_PAYMENT], 0, 4);
        set_field(RPT_PAYMENT, "PATK1", patk1);
        set_field(RPT_PAYMENT, "PAYMENT_DATE", date);
        int32_t record = 0;
        rec_add(data(RPT_PAYMENT), &record, rpt_records[RPT_PAYMENT]);
        return record;
    }
    // The chosen files taken and run; open_failed when none could be had.
    fix_set_outcome run_set() {
        // The hold is filled by fix_open_files and used by fix_run_set, so it has to live across
        // both calls. The choice is shared in the same way: a file that cannot be opened is
        // deselected in it.
        fix_set_hold hold;
        if (fix_open_files(fix_patient_set, choice, "D:\\DATA", hold) != fix_open_result::opened) {
            return fix_set_outcome::open_failed;
        }
        return fix_run_set(fix_patient_set, choice, "D:\\DATA", window, hold);
    }
    win_record* window = nullptr;
    fix_choice choice;
};

// Aborts at the first check made for file 2, by which time file 1 is finished.
bool abort_second_file(fix_file_run& run, int32_t, int32_t) { return run.file == 2; }

TEST_F(SetRunTest, EachChosenFileGetsItsRowAndSummary) {
    patient("SMITH", "DR A", "a note");
    const int32_t gone = patient("JONES", "DR A");
    patient("BROWN", "DR A");
    erase(RPT_PATIENT, gone);
    payment("SMITH", "01/01/2026");
    // Same PATK1 but another date. The row for this file must report no duplicates.
    payment("SMITH", "02/01/2026");
    close_set();
    EXPECT_EQ(run_set(), fix_set_outcome::completed);
    EXPECT_EQ(window_row(1), FIX_TEXT_HEADING);
    // Four records read, one a memo block: two copied, one purged; the
    // last pass read the purged copy, two records and the memo block.
    EXPECT_EQ(window_row(2), "PATIEN1.DAT       2    Copied 2,      Purged 1,     Deleted 0 duplicates.");
    EXPECT_EQ(window_row(3), "PATIEN2.DAT       2    Copied 2,      Purged 0,     Deleted 0 duplicates.");
    EXPECT_NE(window_row(23).find(FIX_TEXT_ABORT_HINT), std::string::npos);
    EXPECT_EQ(live_patients(), (std::vector<std::string>{"SMITH|a note", "BROWN"}));
}

TEST_F(SetRunTest, FilesThatDoNotOpenAreLeftOutAndNoneLeftFails) {
    close_set();
    std::filesystem::remove(root + "/DATA/PATIEN2.DAT");
    EXPECT_EQ(run_set(), fix_set_outcome::completed);
    // The selection is cleared in choice itself, so it still holds for the next run_set.
    EXPECT_EQ(choice.selected[2], 0);
    EXPECT_EQ(window_row(2).substr(0, 11), "PATIEN1.DAT");
    // The file left out is named at the end with the reason.
    EXPECT_EQ(window_row(3), "PATIEN2.DAT            Not Processed - Cannot Open, DOS Error 2");
    ASSERT_EQ(fix_not_processed.size(), 1u);
    // With file 2 already deselected this leaves nothing to work on, which must count as a failed
    // opening and not as an empty success.
    choice.selected[1] = 0;
    EXPECT_EQ(run_set(), fix_set_outcome::open_failed);
}

TEST_F(SetRunTest, AnAbortKeepsTheFilesAlreadyDone) {
    patient("SMITH", "DR A");
    erase(RPT_PATIENT, patient("JONES", "DR A"));
    payment("SMITH", "01/01/2026");
    close_set();
    const std::vector<uint8_t> payments = bytes("DATA/PATIEN2.DAT");
    fix_run_hooks.abort_requested = abort_second_file;
    EXPECT_EQ(run_set(), fix_set_outcome::aborted);
    EXPECT_EQ(live_patients(), std::vector<std::string>{"SMITH"});
    // No free record shows that file 1 was really purged and put in place before the abort, while
    // the payments below must be byte for byte the old ones.
    EXPECT_EQ(check_patients().free, 0);
    EXPECT_EQ(bytes("DATA/PATIEN2.DAT"), payments);
    EXPECT_TRUE(temporaries().empty());
}
