/*
 * Generates small sample practices in scratch directories and checks the files from outside. Equal
 * seeds must give equal bytes, the file checker must find records and indexes in agreement, and
 * the amounts must leave each report something to select. After generation the files are reached
 * through drive D:, not through the scratch path, so a test that reads them must generate first.
 * The remaining tests cover the target directory: one that holds practice files is left alone, a
 * missing one is refused, and a relative one works.
 */
#include "tools/practice_sample/sample_practice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "apps/filesets/practice_set.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/file_check.h"
#include "tests/support/process_helpers.h"

namespace {

namespace fs = std::filesystem;

// No terminal: the writer reads no keys.
const bool headless = [] {
    // Runs while the program's globals are set up, before main starts any test, so the setting is
    // in place at the first generation.
    setenv("QK_KEYS", "/dev/null", 1);
    return true;
}();

// A scratch directory of the test's own, removed with everything in it.
class scratch_dir {
  public:
    scratch_dir() {
        std::string pattern = (fs::temp_directory_path() / "qk-sample-XXXXXX").string();
        // mkdtemp replaces the X's in the pattern itself and returns a pointer into it, so the
        // name is copied before the pattern goes away.
        path_ = mkdtemp(pattern.data());
    }
    ~scratch_dir() { fs::remove_all(path_); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

sample_practice_options small(uint32_t seed = 7) {
    sample_practice_options options;
    // The tests below count on these numbers: 120 services bring 240 payments and 40 notes.
    // Options not set here keep their defaults.
    options.seed = seed;
    options.services = 120;
    options.as_of = 740000;  // a fixed day, so that the ages do not move
    return options;
}

// Reads a flat directory into a map from file name to content. The directory is left out of the
// key and the map sorts by name, so two practices in different places compare equal when their
// files do.
std::map<std::string, std::string> file_bytes(const std::string& dir) {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : fs::directory_iterator(dir)) {
        bytes[entry.path().filename().string()] = test_support::read_file(entry.path().string());
    }
    return bytes;
}

double number_in(const uint8_t* record, const char* name) {
    // The field reader takes a pointer to changeable bytes, hence the cast. atof gives 0 for text
    // without a number, so a blank amount counts as zero.
    return std::atof(rpt_field_in(RPT_PATIENT, name, const_cast<uint8_t*>(record)));
}

TEST(SamplePractice, SameSeedGivesTheSameBytesAndAnotherSeedOthers) {
    scratch_dir a, b, c;
    ASSERT_TRUE(sample_make_practice(a.path(), small(), nullptr, nullptr));
    ASSERT_TRUE(sample_make_practice(b.path(), small(), nullptr, nullptr));
    ASSERT_TRUE(sample_make_practice(c.path(), small(8), nullptr, nullptr));
    const auto first = file_bytes(a.path());
    EXPECT_EQ(first.size(), 14u);  // four data files, ten indexes
    EXPECT_EQ(first, file_bytes(b.path()));
    EXPECT_NE(first.at("PATIEN1.DAT"), file_bytes(c.path()).at("PATIEN1.DAT"));
}

TEST(SamplePractice, EveryFileSetIsSoundWithEveryRecordKeyed) {
    scratch_dir dir;
    sample_practice_result result;
    ASSERT_TRUE(sample_make_practice(dir.path(), small(), &result, nullptr));
    EXPECT_EQ(result.services, 120);
    EXPECT_EQ(result.payments, 240);
    EXPECT_EQ(result.notes, 40);
    EXPECT_EQ(result.family_members, 8);
    EXPECT_EQ(result.doctors, 6);
    // Live records by file number, which starts at 1; place 0 is filler. The 40 notes are not
    // among the 120 of the first file, as their memo blocks are not live records.
    const int live[RPT_FILE_COUNT + 1] = {0, 120, 240, 8, 6};
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        std::vector<chk_index_def> indexes;
        for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
            const rpt_index_def& def = rpt_indexes[f][i];
            // The cross-check needs the key text in one place: the indexes
            // keyed by one field.
            if (def.key_length == 0) continue;
            // The second key field is null when the index has a single one. Joined keys get offset
            // -1 in place of the position of a field.
            const bool one_field = def.key_fields[1] == nullptr;
            indexes.push_back({"D:\\" + std::string(rpt_file_names[f][i]), def.key_length, def.duplicates != 0,
                               one_field ? rpt_field_offset(f, def.key_fields[0]) : -1});
        }
        const chk_report report =
            chk_check_files("D:\\" + std::string(rpt_file_names[f][0]), rpt_record_lengths[f], indexes);
        // The text after << is built on failure alone, so the first problem is not asked for when
        // the report is sound.
        EXPECT_TRUE(report.sound()) << rpt_file_names[f][0] << ": " << report.problems.front().text;
        EXPECT_EQ(report.live, live[f]) << rpt_file_names[f][0];
        // One key for each live record in each index: a missing key or one left over would change
        // the count.
        for (const chk_index_stats& stats : report.indexes) EXPECT_EQ(stats.keys, live[f]);
    }
}

// The amounts give every report something to select, and the payments of a
// service add up to what the patient paid for it.
TEST(SamplePractice, AmountsGiveEveryReportSomethingToSelect) {
    scratch_dir dir;
    ASSERT_TRUE(sample_make_practice(dir.path(), small(), nullptr, nullptr));
    rec_file_block services{}, payments{};
    rec_open_file(&services, "D:\\PATIEN1.DAT", RPT_PATIENT_LENGTH);
    rec_open_file(&payments, "D:\\PATIEN2.DAT", RPT_PAYMENT_LENGTH);
    ASSERT_TRUE(eng_ok);
    // The payments are read first and summed by key, so that each service can be compared with its
    // total in a single pass afterwards.
    std::map<std::string, double> paid_by_key;
    uint8_t record[RPT_MAX_RECORD];
    // Records are numbered from 1 and the loop stops before the file length, so record 0 is passed
    // over; the services are read the same way.
    for (int32_t n = 1; n < rec_file_length(&payments); ++n) {
        rec_get(&payments, n, record);
        paid_by_key[rpt_field_in(RPT_PAYMENT, "PATK1", record)] +=
            std::atof(rpt_field_in(RPT_PAYMENT, "PAYMENT_AMOUNT", record));
    }
    int overpaid = 0, overdue = 0, deductible = 0, no_deductible = 0, with_notes = 0;
    int received[4] = {};
    for (int32_t n = 1; n < rec_file_length(&services); ++n) {
        rec_get(&services, n, record);
        // Memo blocks carry a status word of their own; live records 0.
        if (record[0] != 0 || record[1] != 0 || record[2] != 0 || record[3] != 0) continue;
        // The comparisons add 1 or 0 to the counters. A service may count in several of them.
        overpaid += number_in(record, "YOU_AMT_DUE") > 0;
        overdue += number_in(record, "SVC_AGE") >= 30 && number_in(record, "PROV_AMT_DUE") != 0;
        const bool toward = number_in(record, "TOWARDS_DEDUCT1") != 0 || number_in(record, "TOWARDS_DEDUCT2") != 0 ||
                            number_in(record, "TOWARDS_DEDUCT3") != 0;
        deductible += toward;
        no_deductible += !toward;
        const int count = int(number_in(record, "RECD_INS"));
        // Checked before use as an index: received has places for 0 to 3.
        ASSERT_GE(count, 0);
        ASSERT_LE(count, 3);
        ++received[count];
        with_notes += rpt_field_in(RPT_PATIENT, "NOTES", record)[0] != 0;
        // A key without payments reads as 0 from the map, so such a service must show nothing
        // paid. Half a cent of tolerance absorbs the rounding of summed doubles.
        EXPECT_NEAR(paid_by_key[rpt_field_in(RPT_PATIENT, "PATK1", record)], number_in(record, "TOT_U_PAID"), 0.005);
    }
    rec_close_file(&services);
    rec_close_file(&payments);
    EXPECT_GT(overpaid, 0);
    EXPECT_GT(overdue, 0);
    EXPECT_GT(deductible, 0);
    EXPECT_GT(no_deductible, 0);
    EXPECT_GT(with_notes, 0);
    // Each number of insurance receipts from 0 to 3 must occur at least once among the services.
    for (int count : received) EXPECT_GT(count, 0);
}

TEST(SamplePractice, LeavesADirectoryWithPracticeFilesAsItIs) {
    scratch_dir dir;
    test_support::write_file(dir.path() + "/KINREC1.DAT", "kept");
    std::string error;
    // One practice file is enough to count as present, even with no other beside it.
    EXPECT_TRUE(sample_practice_present(dir.path()));
    EXPECT_FALSE(sample_make_practice(dir.path(), small(), nullptr, &error));
    EXPECT_NE(error.find("already"), std::string::npos);
    // The refusal must come before anything is written: the directory still holds the one file,
    // with its old content.
    const auto bytes = file_bytes(dir.path());
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_EQ(bytes.at("KINREC1.DAT"), "kept");
    EXPECT_FALSE(sample_make_practice(dir.path() + "/missing", small(), nullptr, &error));
}

// A directory named from the current one is written as well.
TEST(SamplePractice, TakesADirectoryRelativeToTheCurrentOne) {
    scratch_dir dir;
    fs::create_directory(dir.path() + "/data");
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const bool made = sample_make_practice("data", small(), nullptr, nullptr);
    // The current directory belongs to the whole process, so it is put back before the checks and
    // before the scratch directory is removed.
    fs::current_path(before);
    EXPECT_TRUE(made);
    EXPECT_TRUE(fs::exists(dir.path() + "/data/PATIEN1.DAT"));
}

}  // namespace
