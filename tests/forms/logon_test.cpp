#include "forms/logon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/dos_fault.h"
#include "platform/dos_file.h"
#include "tests/platform/dos_test_dir.h"

namespace {

// An operator file in a fresh directory: the STATUS record, then records.
class LogonFile : public DosScratch {
protected:
    void TearDown() override {
        dos_fault_set(nullptr);
        if (handle_ >= 0) dos_close(handle_);
        DosScratch::TearDown();
    }
    void write(const std::vector<pwd_record>& records, size_t extra = 0) {
        std::vector<uint8_t> bytes(PWD_RECORD_SIZE, 0);
        for (const pwd_record& r : records) {
            uint8_t image[PWD_RECORD_SIZE];
            pwd_store_record(r, image);
            bytes.insert(bytes.end(), image, image + sizeof image);
        }
        bytes.resize(bytes.size() + extra, 'x');
        std::ofstream(root + "/ZN.PWD", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    }
    bool logon(const char* name, const char* password, sec_logon_match* match,
               const sec_master_password& master = {}) {
        if (handle_ < 0) handle_ = sec_open_operator_file("D:\\ZN.PWD");
        char n[9], p[9];
        std::snprintf(n, sizeof n, "%-8s", name);
        std::snprintf(p, sizeof p, "%-8s", password);
        return sec_match_logon(n, p, master, handle_, match, nullptr);
    }
    int16_t handle_ = -1;
};

pwd_record deleted(pwd_record r) {
    r.status = -1;
    return r;
}

sec_master_password master_of(const char* plain) {
    sec_master_password m;
    m.known = true;
    char padded[9];
    std::snprintf(padded, sizeof padded, "%-8s", plain);
    sec_scramble(m.scrambled, SEC_SCRAMBLE, padded, SEC_TOP_LEVEL);
    return m;
}

}  // namespace

TEST_F(LogonFile, LiveOperatorLogsOnWithItsLevel) {
    write({pwd_make_record("ANN", "ROSE", 3), pwd_make_record("BOB", "tulip", 6)});
    sec_logon_match match{};
    ASSERT_TRUE(logon("BOB", "TULIP", &match));
    EXPECT_STREQ(match.operator_name, "BOB     ");
    EXPECT_EQ(match.level, 6);
    // Typed in lower case, compared in upper case.
    EXPECT_TRUE(logon("ANN", "rose", &match));
    EXPECT_EQ(match.level, 3);
    EXPECT_FALSE(logon("ANN", "TULIP", &match));
    EXPECT_FALSE(logon("CAROL", "ROSE", &match));
}

// An operator added without a password holds eight blanks, unscrambled;
// what they unscramble to at the record's level is printable, but no typed
// password logs the operator on until one has been set.
TEST_F(LogonFile, OperatorWhosePasswordWasNeverSetNeverMatches) {
    for (int level : {1, 5, 9}) {
        SCOPED_TRACE(level);
        pwd_record unset = pwd_make_record("ANN", "", level);
        std::memset(unset.password, ' ', SEC_PASSWORD_LENGTH);
        write({unset, pwd_make_record("BOB", "TULIP", level)});
        if (handle_ >= 0) dos_close(handle_);
        handle_ = -1;
        char typed[SEC_PASSWORD_LENGTH + 1] = {};
        sec_scramble(typed, SEC_UNSCRAMBLE, unset.password, uint8_t(level));
        sec_logon_match match{};
        EXPECT_FALSE(logon("ANN", typed, &match));
        EXPECT_FALSE(logon("ANN", "", &match));
        EXPECT_TRUE(logon("BOB", "TULIP", &match)) << "the search goes on past it";
    }
}

TEST_F(LogonFile, DeletedOperatorNeverMatches) {
    write({deleted(pwd_make_record("ANN", "ROSE", 3))});
    sec_logon_match match{};
    EXPECT_FALSE(logon("ANN", "ROSE", &match));
}

TEST_F(LogonFile, MissingFileAdmitsOnlyTheMaster) {
    sec_logon_match match{};
    EXPECT_EQ(sec_open_operator_file("D:\\ZN.PWD"), -1);
    EXPECT_FALSE(logon("ANN", "ROSE", &match));
    EXPECT_TRUE(logon("CHIEF", "boss", &match, master_of("BOSS")));
    EXPECT_STREQ(match.operator_name, "CHIEF   ");
    EXPECT_EQ(match.level, 9);
}

TEST_F(LogonFile, StatusRecordOnlyAndPartialRecords) {
    write({});
    sec_logon_match match{};
    EXPECT_FALSE(logon("ANN", "ROSE", &match));
    dos_close(handle_);
    handle_ = -1;
    // A cut-off last record is never read: n is the whole records.
    write({pwd_make_record("ANN", "ROSE", 3)}, 12);
    EXPECT_TRUE(logon("ANN", "ROSE", &match));
    dos_close(handle_);
    handle_ = -1;
    write({pwd_make_record("ANN", "ROSE", 3)});
    truncate((root + "/ZN.PWD").c_str(), PWD_RECORD_SIZE + 20);
    EXPECT_FALSE(logon("ANN", "ROSE", &match));
}

TEST_F(LogonFile, FailedReadEndsTheSearch) {
    write({pwd_make_record("ANN", "ROSE", 3), pwd_make_record("BOB", "TULIP", 6)});
    sec_logon_match match{};
    handle_ = sec_open_operator_file("D:\\ZN.PWD");
    ASSERT_GE(handle_, 0);
    // The second record's read fails: Bob is not found on Ann's bytes.
    dos_fault_plan plan;
    plan.read_fail_at = 2;
    plan.read_fail_code = DOS_EREAD_FAULT;
    dos_fault_set(&plan);
    EXPECT_FALSE(logon("BOB", "TULIP", &match));
    dos_fault_set(nullptr);
    EXPECT_TRUE(logon("BOB", "TULIP", &match));
}

TEST_F(LogonFile, LogonOpensTheFileReadOnly) {
    write({pwd_make_record("ANN", "ROSE", 3)});
    handle_ = sec_open_operator_file("D:\\ZN.PWD");
    ASSERT_GE(handle_, 0);
    uint32_t done = 0;
    EXPECT_NE(dos_write(handle_, "x", 1, &done), DOS_OK);
    // Another station may have it open at the same time.
    const int16_t other = sec_open_operator_file("D:\\ZN.PWD");
    EXPECT_GE(other, 0);
    dos_close(other);
}

TEST_F(LogonFile, ChiefWithoutPasswordBlockOrWithABlankOneIsRefused) {
    write({pwd_make_record("CHIEF", "OWN", 5)});
    sec_logon_match match{};
    EXPECT_FALSE(logon("CHIEF", "BOSS", &match));                      // no settings file
    EXPECT_FALSE(logon("CHIEF", "", &match, master_of("")));            // blank master password
    EXPECT_FALSE(logon("CHIEF", "WRONG", &match, master_of("BOSS")));
    // A CHIEF record of the file logs on with its own password and level.
    ASSERT_TRUE(logon("CHIEF", "OWN", &match, master_of("BOSS")));
    EXPECT_EQ(match.level, 5);
    ASSERT_TRUE(logon("CHIEF", "BOSS", &match, master_of("BOSS")));
    EXPECT_EQ(match.level, 9);
}
