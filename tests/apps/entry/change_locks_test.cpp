// Changes while another station works on the same records: a record
// deleted between its search by key and its lock, a new record whose lock
// another station holds, and a change abandoned at the index question.
#include "tests/apps/entry/command_fixture.h"

#include <ostream>
#include <set>

#include "platform/dos_fault.h"
#include "platform/dos_file.h"
#include "platform/video.h"

namespace kinrec_test {
namespace {

using ChangeLocks = Commands;

struct vanish_case {
    const char* name;
    bool edit;          // edit, else delete
    bool reuse_number;  // the other station adds a record that takes the freed number
};
inline void PrintTo(const vanish_case& c, std::ostream* os) { *os << c.name; }


class VanishedRecord : public Commands, public ::testing::WithParamInterface<vanish_case> {};

TEST_P(VanishedRecord, IsRefusedAfterTheLockWithTheFilesLeftSound) {
    const vanish_case& c = GetParam();
    const int32_t ann = other.add("ann", "010290");
    other.add("cy", "030303");
    app_go_first();
    ASSERT_EQ(app_current[1], ann);
    int32_t reused = 0;
    app_before_lock_hook = [](int32_t) {};
    static other_station* station;
    static int32_t* reused_number;
    static bool reuse;
    station = &other;
    reused_number = &reused;
    reuse = c.reuse_number;
    app_before_lock_hook = [](int32_t record) {
        station->remove("ann", record);
        if (reuse) *reused_number = station->add("bob", "121285");
    };
    keys("<Pause>");
    if (c.edit) {
        app_edit_record();
    } else {
        app_delete_record();
    }
    EXPECT_TRUE(saw(APP_TEXT_SOMEONE_ELSE)) << seen();
    EXPECT_EQ(app_mode, 0);
    if (c.reuse_number) {
        ASSERT_EQ(reused, ann) << "the freed number is taken by the other station's add";
        EXPECT_EQ(status_of(ann), 0) << "the other station's record stays live";
    } else {
        EXPECT_NE(status_of(ann), 0) << "the freed record stays on the free chain";
    }
    // Every lock is given back.
    EXPECT_EQ(rec_lock_region(&other.data, ann, 0), 0);
    EXPECT_EQ(rec_lock_region(&other.data, ann, 1), 0);
    EXPECT_EQ(rec_lock_region(&other.data, 0, 0), 0);
    EXPECT_EQ(rec_lock_region(&other.data, 0, 1), 0);
    expect_sound();
    chk_report report = check();
    EXPECT_EQ(report.live, c.reuse_number ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, VanishedRecord,
                         ::testing::Values(vanish_case{"EditDeleted", true, false},
                                           vanish_case{"EditDeletedAndReused", true, true},
                                           vanish_case{"DeleteDeleted", false, false},
                                           vanish_case{"DeleteDeletedAndReused", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeLocks, AddWaitsForTheNewRecordsLock) {
    static other_station* station;
    static int32_t held;
    station = &other;
    held = 0;
    app_before_lock_hook = [](int32_t record) {
        ASSERT_EQ(rec_lock_region(&station->data, record, 0), 0);
        held = record;
    };
    on_poll() = [] {
        if (held != 0 && seen().find(APP_TEXT_RECORD_WAIT) != std::string::npos) {
            rec_lock_region(&station->data, held, 1);
            held = 0;
        }
    };
    keys("ann<Enter>010290<F10>");
    app_add_record('A');
    EXPECT_TRUE(saw(APP_TEXT_RECORD_WAIT));
    EXPECT_EQ(held, 0) << "the other station let go while the warning stood";
    ASSERT_GT(app_current[1], 0);
    EXPECT_EQ(status_of(app_current[1]), 0);
    EXPECT_EQ(rec_lock_region(&other.data, app_current[1], 0), 0) << "the adder released its lock";
    rec_lock_region(&other.data, app_current[1], 1);
    expect_sound();
    EXPECT_EQ(check().live, 1);
}

// The edit keeps the record's lock until the record is written: a write
// that meets another station's lock on another part of the record (its
// birth date) waits at the retry question, and there the record is still
// this station's.
TEST_F(ChangeLocks, EditHoldsTheRecordsLockUntilTheRecordIsWritten) {
    const int32_t ann = other.add("ann", "010290");
    app_go_first();
    ASSERT_EQ(app_current[1], ann);
    static other_station* station;
    static int32_t record;
    static int stage;  // 0 editing, 1 the date locked by the other, 2 probed
    static int16_t probe;
    static std::string question;  // the engine's, on the first row of the BIOS screen
    question.clear();
    station = &other;
    record = ann;
    stage = 0;
    probe = -1;
    on_poll() = [] {
        if (stage == 0 && seen().find(APP_TEXT_HELP_LINE) != std::string::npos) {
            ASSERT_EQ(dos_lock(station->data.handle, int64_t(record) * 32 + 4, 6, false), 0);
            stage = 1;
        } else if (stage == 1 && pending().size() == 1) {  // F10 taken: the question (on the BIOS screen)
            for (int c = 0; c < 80; ++c) question += char(bios_screen_memory()[2 * c]);
            // The bare DOS lock: the engine's error state is this process's,
            // and the edit's failed write has latched an error in it.
            probe = int16_t(dos_lock(station->data.handle, int64_t(record) * 32, 4, false));
            if (probe == 0) dos_lock(station->data.handle, int64_t(record) * 32, 4, true);
            dos_lock(station->data.handle, int64_t(record) * 32 + 4, 6, true);
            stage = 2;
        }
    };
    keys("bob<F10>R");
    app_edit_record();
    ASSERT_EQ(stage, 2);
    EXPECT_NE(question.find("'R'etry or 'A'bort Program"), std::string::npos)
        << "the write met the other station's lock: " << question;
    EXPECT_EQ(probe, DOS_ELOCK) << "the record's lock was held while it was written";
    uint8_t bytes[32];
    rec_get(&other.data, ann, bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 11), 3), "Bob") << "the edit was written";
    EXPECT_EQ(rec_lock_region(&other.data, ann, 0), 0) << "and the lock given back after";
    rec_lock_region(&other.data, ann, 1);
    expect_sound();
}

struct abandon_case {
    const char* name;
    bool edit;
};
inline void PrintTo(const abandon_case& c, std::ostream* os) { *os << c.name; }


class AbandonedChange : public Commands, public ::testing::WithParamInterface<abandon_case> {};

TEST_P(AbandonedChange, UndoesWhatItCanAndEndsTheRun) {
    const abandon_case& c = GetParam();
    int32_t ann = 0;
    if (c.edit) {
        ann = other.add("ann", "010290");
        app_go_first();
    }
    // The other station takes the index's STATUS lock while this one edits
    // the fields, and keeps it: R at the question brings 1000 more tries
    // (each reads the STATUS record once) and the question again; A ends.
    static other_station* station;
    static bool taken;
    static std::set<uint32_t> reads_at_questions;  // the read count seen at each
    station = &other;
    taken = false;
    reads_at_questions.clear();
    on_poll() = [] {
        if (!taken && seen().find(APP_TEXT_HELP_LINE) != std::string::npos) {
            ASSERT_EQ(rec_lock_status(&station->index.file, 0), 0);
            taken = true;
            dos_fault_set(nullptr);  // restarts the read count
        }
        if (last_screen().find("Complications Locking Index") != std::string::npos) {
            reads_at_questions.insert(dos_fault_reads());
        }
    };
    keys(c.edit ? "bob<F10>R<Enter>A<Enter>" : "dan<Enter>040404<F10>R<Enter>A<Enter>");
    if (c.edit) {
        EXPECT_THROW(app_edit_record(), abandoned);
    } else {
        EXPECT_THROW(app_add_record('A'), abandoned);
    }
    EXPECT_TRUE(saw("Complications Locking Index -- 'R'etry or 'A'bort Program [R/A]"));
    ASSERT_EQ(reads_at_questions.size(), 2u);
    EXPECT_EQ(*reads_at_questions.rbegin() - *reads_at_questions.begin(), 1000u);
    EXPECT_TRUE(saw(APP_TEXT_ABANDONED));
    EXPECT_FALSE(app_all_files_open);
    ASSERT_TRUE(taken);
    ASSERT_EQ(rec_lock_status(&other.index.file, 1), 0);
    // No half change stays: the record as it was, no new key, no locks.
    expect_sound();
    chk_report report = check();
    EXPECT_EQ(report.live, c.edit ? 1 : 0);
    if (c.edit) {
        EXPECT_EQ(rec_lock_region(&other.data, ann, 0), 0);
        rec_lock_region(&other.data, ann, 1);
    }
    EXPECT_EQ(rec_lock_region(&other.data, 0, 0), 0);
    rec_lock_region(&other.data, 0, 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, AbandonedChange,
                         ::testing::Values(abandon_case{"Add", false}, abandon_case{"Edit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kinrec_test
