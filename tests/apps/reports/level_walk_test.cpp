// The walk of the report levels: key order and direction, the link prefix
// of PATIEN2 under its patient, selection, look-ahead and cleared records.
#include <cstring>

#include "base/numbers.h"
#include "tests/apps/reports/report_fixture.h"

namespace {

// Gives each test a new, empty file set. A test opens it for one program, adds records with
// patient and payment, then steps the levels itself or lets walk collect one line per level 1
// record: the chosen patient field, followed by the chosen field of its payments.
class WalkTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        make_set();
    }
    // The program has to be set before the files are opened, since it determines the index that
    // level 1 follows and whether a sort index is built.
    void open(const char* program) {
        use(program);
        rpt_open_files();
        ASSERT_TRUE(rpt_all_open);
    }
    // Records are numbered in the order they are added, from 1, which need not be the order of any
    // key. The amount due matters just to the tests that select by it.
    static void patient(const std::string& patk1, const std::string& doctor, const std::string& name,
                        const std::string& date, const std::string& due = "0.00") {
        add(RPT_PATIENT, {{"PATK1", patk1}, {"DOC_NAME", doctor}, {"FIRST_NAME", name},
                          {"DR_SERVICE_DATE", date}, {"YOU_AMT_DUE", due}});
    }
    static void payment(const std::string& patk1, const std::string& date) {
        add(RPT_PAYMENT, {{"PATK1", patk1}, {"PAYMENT_DATE", date}, {"PAYMENT_AMOUNT", "10.00"}});
    }
};

TEST_F(WalkTest, PaymentsFollowTheirPatientByTheLinkPrefix) {
    open("STATMENT");
    patient("BROWN", "DR A", "ANN", "01012026");
    patient("ADAMS", "DR B", "BOB", "02012026");
    patient("CLARK", "DR C", "CAL", "03012026");
    // Payment keys are PATK1 then the date: 40 characters that begin with
    // the patient's 32.
    payment("CLARK", "05052026");
    payment("ADAMS", "04042026");
    payment("CLARK", "01012026");
    payment("ADAMSON", "03032026");  // begins like ADAMS, yet another patient
    // CLARK's payments were added latest first and come out by date. ADAMSON's payment appears
    // nowhere: the link prefix is PATK1 padded to 32 characters, so behind ADAMS it has a blank
    // where ADAMSON has an O.
    EXPECT_EQ(walk("PATK1", "PAYMENT_DATE"),
              (std::vector<std::string>{"ADAMS 04042026", "BROWN", "CLARK 01012026 05052026"}));
}

TEST_F(WalkTest, PatientWithoutPaymentsLeavesPaymentFieldsBlank) {
    open("STATMENT");
    patient("ADAMS", "DR B", "BOB", "02012026");
    patient("BROWN", "DR A", "ANN", "01012026");
    payment("ADAMS", "04042026");
    // Starting a level reads its first record ahead; the step after it makes that record current
    // and starts level 2 under it.
    rpt_level_first(1);
    rpt_level_next(1);  // ADAMS
    ASSERT_TRUE(rpt_levels[2].present);
    rpt_level_next(2);
    EXPECT_EQ(field(RPT_PAYMENT, "PAYMENT_DATE"), "04042026");
    // The one payment is now current and nothing lies ahead. So present tells whether another step
    // will bring a record, not whether there is a current one.
    EXPECT_FALSE(rpt_levels[2].present);
    rpt_level_next(1);  // BROWN
    EXPECT_EQ(field(RPT_PATIENT, "PATK1"), "BROWN");
    EXPECT_FALSE(rpt_levels[2].present);
    // Here had is false because the level found no record at its start, whereas present also turns
    // false once the last record has been taken.
    EXPECT_FALSE(rpt_levels[2].had);
    // ADAMS's payment must not linger in the buffer, or it would be printed under BROWN. The
    // cleared record reads as blanks and a zero amount.
    EXPECT_EQ(field(RPT_PAYMENT, "PATK1"), "");
    EXPECT_EQ(std::string(rpt_field_value(RPT_PAYMENT, "PAYMENT_AMOUNT")), "     0.00");
    EXPECT_FALSE(rpt_levels[1].present);
}

// The three patients are laid out so that PATK1, DOC_NAME and FIRST_NAME each sort them
// differently: CLARK is last by PATK1, first by doctor and second by first name. Following a wrong
// index therefore changes the result.
TEST_F(WalkTest, LevelOneFollowsEachProgramsOrder) {
    struct {
        const char* program;
        const char* field;
        std::vector<std::string> order;
    } cases[] = {
        {"STATMENT", "PATK1", {"ADAMS", "BROWN", "CLARK"}},
        {"TARNOPEL", "DOC_NAME", {"DR A", "DR B", "DR C"}},
        {"DUELIST", "DOC_NAME", {"DR A", "DR B", "DR C"}},
        {"DEDUCTS", "FIRST_NAME", {"ANN", "BOB", "CAL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Each program starts from an empty set; otherwise the patients of the round before would
        // be walked too.
        std::filesystem::remove_all(root + "/DATA");
        std::filesystem::create_directory(root + "/DATA");
        make_set();
        open(c.program);
        patient("BROWN", "DR C", "ANN", "01012026");
        patient("CLARK", "DR A", "BOB", "02012026");
        patient("ADAMS", "DR B", "CAL", "03012026");
        std::vector<std::string> order;
        // No payments are added, so each line is the bare field value.
        for (const std::string& line : walk(c.field, "PAYMENT_DATE")) order.push_back(line);
        EXPECT_EQ(order, c.order);
        rpt_close_files();
    }
}

TEST_F(WalkTest, LookAheadHoldsTheNextRecordWhileTheCurrentOneIsPrinted) {
    open("STATMENT");
    patient("ADAMS", "DR A", "ANN", "01012026");
    patient("BROWN", "DR B", "BOB", "02012026");
    rpt_level_first(1);
    // Before the first step the first record is both current and ahead.
    EXPECT_TRUE(rpt_levels[1].present);
    EXPECT_TRUE(rpt_levels[1].had);
    rpt_level_next(1);
    EXPECT_EQ(field(RPT_PATIENT, "PATK1"), "ADAMS");
    // The look-ahead is a second buffer with the same record layout, so its fields are read with
    // the same lookup, given the other buffer.
    EXPECT_EQ(std::string(rpt_field_in(RPT_PATIENT, "PATK1", rpt_files[RPT_PATIENT].lookahead.data()))
                  .substr(0, 5),
              "BROWN");
    // The record numbers move in step with the buffers: record 1 is current while record 2 waits.
    EXPECT_EQ(rpt_current[RPT_PATIENT], 1);
    EXPECT_EQ(rpt_files[RPT_PATIENT].lookahead_record, 2);
    EXPECT_TRUE(rpt_levels[1].present);
    rpt_level_next(1);
    EXPECT_EQ(field(RPT_PATIENT, "PATK1"), "BROWN");
    EXPECT_FALSE(rpt_levels[1].present);
    // The look-ahead past the end is a cleared record.
    EXPECT_EQ(std::string(rpt_files[RPT_PATIENT].lookahead.data() + 169,
                          rpt_files[RPT_PATIENT].lookahead.data() + 201),
              std::string(32, ' '));
    // A further step has nothing to go to, and never starts the index over.
    rpt_level_next(1);
    EXPECT_FALSE(rpt_levels[1].present);
    // Stepping past the end also clears the current record, so BROWN cannot be taken for a further
    // patient.
    EXPECT_EQ(field(RPT_PATIENT, "PATK1"), "");
}

TEST_F(WalkTest, EmptyFileGivesALevelWithoutRecords) {
    open("STATMENT");
    // The fill shows that starting a level clears the record buffer even when there is no record
    // to read.
    std::memset(rpt_files[RPT_PATIENT].record, 'x', RPT_PATIENT_LENGTH);
    rpt_level_first(1);
    EXPECT_FALSE(rpt_levels[1].present);
    EXPECT_FALSE(rpt_levels[1].had);
    EXPECT_EQ(field(RPT_PATIENT, "DOC_NAME"), "");
    EXPECT_EQ(walk("PATK1", "PAYMENT_DATE"), std::vector<std::string>{});
}

bool owes_more_than_ten(int level) {
    if (level != 1) return true;
    return str_to_real(rpt_field_value(RPT_PATIENT, "YOU_AMT_DUE")) > 10.0;
}

TEST_F(WalkTest, SelectionSkipsRecordsAndCountsWhatItTested) {
    open("STATMENT");
    patient("ADAMS", "DR A", "ANN", "01012026", "5.00");
    patient("BROWN", "DR B", "BOB", "02012026", "20.00");
    patient("CLARK", "DR C", "CAL", "03012026", "10.00");
    patient("DAVIS", "DR D", "DAN", "04012026", "30.00");
    payment("ADAMS", "01012026");
    payment("BROWN", "01012026");
    rpt_select_hook = owes_more_than_ten;
    // These totals run on over walks, unlike the counts of a level, so they are zeroed before the
    // one measured here.
    rpt_selected_total = rpt_tested_total = 0;
    EXPECT_EQ(walk("PATK1", "PAYMENT_DATE"), (std::vector<std::string>{"BROWN 01012026", "DAVIS"}));
    // Of 5.00, 20.00, 10.00 and 30.00 the second and fourth pass: 4 tested, 2 selected. Refused
    // records count as tested.
    EXPECT_EQ(rpt_levels[1].tested, 4);  // since the level started
    EXPECT_EQ(rpt_levels[1].selected, 2);
    // The difference is compared rather than the totals, because a payment accepted on level 2
    // would raise both alike and cancel out.
    EXPECT_EQ(rpt_tested_total - rpt_selected_total, 2);  // ADAMS and CLARK refused
}

TEST_F(WalkTest, SelectingNothingLeavesLevelOneEmpty) {
    open("STATMENT");
    patient("ADAMS", "DR A", "ANN", "01012026", "5.00");
    rpt_select_hook = owes_more_than_ten;
    rpt_level_first(1);
    // Selection already applies to the first read: 5.00 is refused and no other record follows, so
    // the level starts as if the file were empty.
    EXPECT_FALSE(rpt_levels[1].present);
    EXPECT_EQ(field(RPT_PATIENT, "PATK1"), "");
}

int aborts_seen = 0;
void count_abort() { ++aborts_seen; }

TEST_F(WalkTest, EveryRecordStepRunsTheAbortCheck) {
    open("STATMENT");
    patient("ADAMS", "DR A", "ANN", "01012026");
    patient("BROWN", "DR B", "BOB", "02012026");
    rpt_abort_hook = count_abort;
    aborts_seen = 0;
    walk("PATK1", "PAYMENT_DATE");
    // Level 1: first, two steps; level 2 (and 3, 4 are top levels, not
    // children): one start per level-1 position, three in all.
    EXPECT_EQ(aborts_seen, 6);
    // The hook is global and would go on counting in later tests.
    rpt_abort_hook = nullptr;
}

// A prefix to search for and what should come of it. The expected key is written without the
// blanks between name and date.
struct last_key_case {
    const char* prefix;
    bool found;
    const char* key;  // the key found (its first characters)
};

TEST_F(WalkTest, LastKeyWithAPrefix) {
    open("STATMENT");
    for (const char* date : {"01012026", "02022026", "03032026"}) payment("ADAMS", date);
    payment("BROWN", "01012026");
    for (const char* date : {"07072026", "08082026"}) payment("DAVIS", date);
    const std::string pad(27, ' ');
    const last_key_case cases[] = {
        {"ADAMS", true, "ADAMS03032026"},  // a group before others
        {"BROWN", true, "BROWN01012026"},  // a group of one
        {"DAVIS", true, "DAVIS08082026"},  // the last group of the index
        {"CLARK", false, ""},              // between groups
        {"AAA", false, ""},                // before every key
        {"ZULU", false, ""},               // after every key
        {"", true, "DAVIS08082026"},       // empty: the last key of all
    };
    idx_file_block* index = rpt_index_block(RPT_PAYMENT, 1);
    for (const last_key_case& c : cases) {
        SCOPED_TRACE(c.prefix);
        char key[RPT_KEY_BUFFER];
        std::string prefix = c.prefix;
        // Padding to the full 32 characters makes the prefix a whole PATK1. The empty prefix stays
        // empty, since padded it would ask for a blank patient instead of the last key of all.
        if (!prefix.empty()) prefix += std::string(32 - prefix.size(), ' ');
        std::strcpy(key, prefix.c_str());
        int32_t record = 0;
        // The key buffer serves both ways: it brings the prefix in and holds the complete key
        // found afterwards. Success is told by eng_ok.
        rpt_last_key_with_prefix(index, &record, key);
        EXPECT_EQ(eng_ok != 0, c.found);
        if (!c.found) continue;
        std::string k = key;
        // Cuts out the 27 blanks behind the five-letter name: characters 0 to 4 are the name, and
        // the date starts at 32, giving ADAMS03032026.
        EXPECT_EQ(k.substr(0, 5) + k.substr(32), c.key);
    }
}

TEST_F(WalkTest, DescendingPaymentsUnderTheirPatient) {
    open("STATMENT");
    // Just level 2 is turned round; the patients still come in ascending order. It is set after
    // opening and before the walk starts the level.
    rpt_level_direction[2] = RPT_DESCENDING;
    patient("ADAMS", "DR A", "ANN", "01012026");
    patient("BROWN", "DR B", "BOB", "02012026");
    patient("CLARK", "DR C", "CAL", "03012026");
    for (const char* date : {"01012026", "03032026", "02022026"}) payment("BROWN", date);
    payment("CLARK", "09092026");
    payment("ADAMS", "09092026");
    auto lines = walk("PATK1", "PAYMENT_DATE");
    // The direction is global, so it is put back before the result is compared. BROWN lies between
    // two other groups in the index: its walk must begin at 03032026, not at CLARK's key behind
    // it, and stop before ADAMS's.
    rpt_level_direction[2] = RPT_ASCENDING;
    EXPECT_EQ(lines, (std::vector<std::string>{"ADAMS 09092026", "BROWN 03032026 02022026 01012026",
                                               "CLARK 09092026"}));
}

}  // namespace
