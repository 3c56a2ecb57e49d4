// Files the program did not write itself: a record whose fields lack their
// NULs, and an index entry that leads to a record no longer live (deleted
// since the step, or an index that does not match its file).
#include "tests/apps/entry/command_fixture.h"

#include <ostream>

namespace kinrec_test {
namespace {

using DamagedRecords = Commands;

// The screen row that holds text, or "" when none does.
std::string row_with(const std::string& screen, const std::string& text) {
    size_t at = screen.find(text);
    if (at == std::string::npos) return "";
    size_t start = screen.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    return screen.substr(start, screen.find('\n', at) - start);
}

TEST_F(DamagedRecords, ARecordWithoutItsNulsShowsEachFieldsOwnCharactersAndIsStoredWithThem) {
    uint8_t record[32];
    std::memset(record, 'Z', sizeof record);
    std::memset(record, 0, 4);  // live
    int32_t number = 0;
    rec_add(&other.data, &number, record);
    char key[42] = "ZZZZZZZZZZZZZZZZZZZZ";
    idx_add_key(&other.index, number, key);
    ASSERT_TRUE(eng_ok);

    app_go_first();
    ASSERT_EQ(app_current[1], number);
    // The name's twenty places, two blank columns, then the date's six.
    const std::string row = row_with(screen_text(), "ZZZZZ");
    EXPECT_NE(row.find(std::string(20, 'Z') + "  ZZ/ZZ/ZZ "), std::string::npos) << row;
    EXPECT_EQ(row.find(std::string(21, 'Z')), std::string::npos) << "nothing past the name's width: " << row;

    // Stored again after an edit, each field ends with its NUL.
    keys("<F10>");
    app_edit_record();
    uint8_t stored[32];
    rec_get(&other.data, number, stored);
    EXPECT_EQ(stored[10], 0);
    EXPECT_EQ(stored[31], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stored + 11), 20), std::string(20, 'Z'));
    expect_sound();
}

struct freed_case {
    const char* name;
    const char* freed;      // its record is freed, its key left in the index
    const char* start;      // the record current before the command
    char command;           // 'L' last, 'N' next, 'P' previous
};
inline void PrintTo(const freed_case& c, std::ostream* os) { *os << c.name; }

class FreedRecord : public Commands, public ::testing::WithParamInterface<freed_case> {};

TEST_P(FreedRecord, IsAnIndexMismatchAndTheListGoesToTheFirstRecord) {
    const freed_case& c = GetParam();
    std::map<std::string, int32_t> numbers;
    for (const char* name : {"ann", "bob", "cy", "dee"}) numbers[name] = other.add(name, "010101");
    // A record freed with its key still in the index: as another station's
    // delete between this station's index step and its read, or a damaged set.
    rec_delete(&other.data, numbers[c.freed]);
    ASSERT_TRUE(eng_ok);

    app_check_position(numbers[c.start]);
    ASSERT_EQ(app_current[1], numbers[c.start]);
    seen().clear();
    if (c.command == 'L') app_go_last();
    else app_step_record(c.command);
    EXPECT_TRUE(saw(APP_TEXT_MISMATCH)) << seen();
    EXPECT_EQ(app_current[1], numbers["ann"]) << "gone to the first record";
    EXPECT_TRUE(app_state[1].present);
}

INSTANTIATE_TEST_SUITE_P(Commands, FreedRecord,
                         ::testing::Values(freed_case{"LastLeadsToAFreedRecord", "dee", "bob", 'L'},
                                           freed_case{"NextLeadsToAFreedRecord", "cy", "bob", 'N'},
                                           freed_case{"PreviousLeadsToAFreedRecord", "bob", "cy", 'P'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamagedRecords, ARecordReadAroundAnotherStationsLockIsStillShown) {
    const int32_t ann = other.add("ann", "010101");
    const int32_t bob = other.add("bob", "020202");
    app_go_first();
    ASSERT_EQ(rec_lock_region(&other.data, bob, 0), 0);
    seen().clear();
    app_step_record('N');
    EXPECT_EQ(app_current[1], bob);
    EXPECT_FALSE(saw(APP_TEXT_MISMATCH));
    EXPECT_EQ(rec_lock_region(&other.data, bob, 1), 0);
    app_step_record('P');
    EXPECT_EQ(app_current[1], ann);
}

}  // namespace
}  // namespace kinrec_test
