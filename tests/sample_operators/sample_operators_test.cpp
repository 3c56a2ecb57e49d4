// The sample operators written into a scratch directory through the
// operator-password program's file set, then read back as the menu
// program's logon reads them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "apps/operators/operator_set.h"
#include "forms/logon.h"
#include "platform/dos_file.h"
#include "tests/support/process_helpers.h"
#include "tools/sample_operators/sample_operators.h"
#include "utilrt/engine/engine_start.h"

namespace {

using namespace test_support;

// Each test gets a new fixture object and so a scratch directory of its own: operators written by
// one test are not there for the next. The files in it take the name ZN, the name the tests later
// give to pw_set_names.
class SampleOperators : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ut::eng_init(); }
    std::string file(const char* extension) const { return dir_.path + "/ZN" + extension; }
    bool write(std::string* error) { return sample_write_operators(dos_form(dir_.path), error); }
    // The level the name and password log on with (-1: they do not).
    int logon(const std::string& name, const std::string& password) {
        // Both buffers are fixed-width fields padded with blanks, with no terminating null:
        // "BOOKS" becomes five letters and then blanks up to PWD_NAME_LENGTH. Longer input is cut
        // at the field's width.
        char typed_name[PWD_NAME_LENGTH];
        char typed_password[SEC_PASSWORD_LENGTH];
        for (size_t i = 0; i < PWD_NAME_LENGTH; ++i) typed_name[i] = i < name.size() ? name[i] : ' ';
        for (size_t i = 0; i < SEC_PASSWORD_LENGTH; ++i) typed_password[i] = i < password.size() ? password[i] : ' ';
        const int16_t handle = sec_open_operator_file(dos_form(file(".PWD")).c_str());
        EXPECT_GE(handle, 0) << "the operator file opens";
        sec_logon_match match{};
        const bool ok = sec_match_logon(typed_name, typed_password, sec_master_password{}, handle, &match, nullptr);
        // EXPECT_GE records a failed open but lets the function run on, so a negative handle must
        // be kept from the close.
        if (handle >= 0) dos_close(handle);
        return ok ? match.level : -1;
    }
    scratch_dir dir_{"qk-sample-operators"};
};

TEST_F(SampleOperators, EachOperatorLogsOnAtItsLevelWithItsPassword) {
    ASSERT_FALSE(dir_.path.empty());
    EXPECT_FALSE(sample_operators_present(dir_.path));
    std::string error;
    ASSERT_TRUE(write(&error)) << error;
    EXPECT_TRUE(sample_operators_present(dir_.path));
    std::vector<int> levels;
    for (const sample_operator& o : SAMPLE_OPERATORS) {
        SCOPED_TRACE(o.name);
        EXPECT_EQ(logon(o.name, o.password), o.level);
        std::string lower = o.password;
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char may hold.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(logon(o.name, lower), o.level) << "typed in lower case";
        EXPECT_EQ(logon(o.name, "CHANGEME"), -1) << "not with another password";
        levels.push_back(o.level);
    }
    // The levels were gathered in table order, so reordering SAMPLE_OPERATORS fails here just as a
    // changed level does.
    EXPECT_EQ(levels, (std::vector<int>{1, 5, 9})) << "three levels the site menu tells apart";
    // 24-byte records after the STATUS record, and the index in step with
    // them: the program's own opening finds nothing to rebuild.
    EXPECT_EQ(read_file(file(".PWD")).size(), size_t(PW_RECORD_LENGTH) * (1 + std::size(SAMPLE_OPERATORS)));
    ASSERT_TRUE(pw_set_names(dos_form(dir_.path).c_str(), "ZN"));
    std::vector<pw_dropped> dropped;
    ASSERT_EQ(pw_open_files(&dropped), PW_OPEN_OK);
    EXPECT_EQ(pw_index_key_count(), int32_t(std::size(SAMPLE_OPERATORS)));
    EXPECT_EQ(pw_live_record_count(), int32_t(std::size(SAMPLE_OPERATORS)));
    // The counts above are taken while the set is open; it is closed before the checker reads the
    // same files from another process.
    pw_close_files();
    EXPECT_TRUE(dropped.empty());
    for (const char* extension : {".PWD", ".PK1"}) {
        struct stat st {};
        ASSERT_EQ(::stat(file(extension).c_str(), &st), 0) << extension;
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(st.st_mode & 0777, 0660u) << extension << ": private to owner and group";
    }
    // The checker finds the file and its index sound, in step.
    spawn_request check;
    // Z: is the scratch directory only through the QK_DRIVES entry given to this child process.
    check.words = {DBCHECK_PROGRAM, "--operators", "ZN", "Z:\\"};
    check.env = {"QK_DRIVES=C=/;Z=" + dir_.path, "PATH=/usr/bin:/bin"};
    check.stdout_path = dir_.path + "/dbcheck.out";
    EXPECT_EQ(run_program(check), 0) << read_file(check.stdout_path);
    // The count is written out here, not taken from SAMPLE_OPERATORS, so a fourth operator means
    // changing this text too.
    EXPECT_NE(read_file(check.stdout_path).find("ZN.PK1: 3 keys"), std::string::npos) << read_file(check.stdout_path);
}

// Either file already there: nothing is written, and neither is touched.
TEST_F(SampleOperators, AnOperatorFileAlreadyThereIsKept) {
    for (const char* extension : {".PWD", ".PK1"}) {
        SCOPED_TRACE(extension);
        // The content is no operator file at all: being there is enough to stop the write,
        // whichever of the two it is.
        write_file(file(extension), "the practice's own");
        EXPECT_TRUE(sample_operators_present(dir_.path));
        std::string error;
        EXPECT_FALSE(write(&error));
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
        EXPECT_EQ(read_file(file(extension)), "the practice's own");
        const std::string other = file(std::string(extension) == ".PWD" ? ".PK1" : ".PWD");
        struct stat st {};
        EXPECT_NE(::stat(other.c_str(), &st), 0) << "nothing made beside it";
        // Removed so that the second pass starts with its own file alone; otherwise the check that
        // nothing was made beside it would fail.
        std::remove(file(extension).c_str());
    }
}

// An operator name taken already is refused, and nothing is added for it.
TEST_F(SampleOperators, ATakenNameIsNotAddedTwice) {
    std::string error;
    ASSERT_TRUE(write(&error)) << error;
    ASSERT_TRUE(pw_set_names(dos_form(dir_.path).c_str(), "ZN"));
    std::vector<pw_dropped> dropped;
    ASSERT_EQ(pw_open_files(&dropped), PW_OPEN_OK);
    // A return of 0 is the refusal. The name is given in small letters, so this also shows that
    // case does not make it a new name.
    EXPECT_EQ(pw_add_operator("books", "other", 2), 0);
    // Keys and records are counted separately, so a record added without its key, or a key without
    // its record, would show.
    EXPECT_EQ(pw_index_key_count(), int32_t(std::size(SAMPLE_OPERATORS)));
    EXPECT_EQ(pw_live_record_count(), int32_t(std::size(SAMPLE_OPERATORS)));
    pw_close_files();
    // The first entry still holds: its old password gives level 5, not the 2 asked for above, and
    // the refused password logs no one on.
    EXPECT_EQ(logon("BOOKS", "LEDGER"), 5);
    EXPECT_EQ(logon("BOOKS", "OTHER"), -1);
}

}  // namespace
