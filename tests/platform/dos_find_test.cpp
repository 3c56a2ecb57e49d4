/*
 * Checks how DOS names are matched and found: wildcards, the 8.3 rule, directory searches with
 * their attribute filter, and the DOS codes that stand for errno values. The search tests build a
 * tree with Linux names in the scratch directory, which is drive D:, and look at it through
 * all_found. A search keeps its state in the record between dos_find_first and dos_find_next, so
 * the same record must be passed on.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "platform/dos_error.h"
#include "platform/dos_file_info.h"
#include "tests/platform/dos_test_dir.h"

namespace {

TEST(DosWildcard, MatchesAsDos) {
    // Name and extension are matched apart, split at the dot. With "*.K?" the extension K1 fills
    // the question mark and K leaves it empty, and both match.
    struct { const char* pattern; const char* name; bool match; } cases[] = {
        {"*.*", "KINREC1.DAT", true},
        {"*.*", "README", true},        // no dot: empty extension
        {"*", "README", true},
        {"*", "KINREC1.DAT", false},    // "*" alone asks for no extension
        {"*.DAT", "kinrec1.dat", true}, // case does not matter
        {"*.DAT", "KINREC1.K1", false},
        {"KIN*.*", "KINREC1.DAT", true},
        {"K*REC.*", "KXXXX.DAT", true}, // text after "*" in a part is ignored
        {"KINREC?.DAT", "KINREC1.DAT", true},
        {"KINREC?.DAT", "KINREC.DAT", true}, // "?" also matches nothing at the end
        {"KINREC?.DAT", "KINREC12.DAT", false},
        {"*.K?", "PATIEN1.K1", true},
        {"*.K?", "PATIEN1.K", true},
        {"*.", "README", true},
        {"*.", "README.TXT", false},
        {"*.*", "..", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

TEST(DosNames, EightDotThree) {
    // The limits are 8 and 3: "12345678.123" just fits and "123456789" is one too long. A dot
    // needs text on both sides, which rules out ".PROFILE" and "NAME.".
    struct { const char* name; bool valid; } cases[] = {
        {"KINREC1.DAT", true}, {"A", true}, {"12345678.123", true}, {"123456789", false},
        {"A.1234", false}, {"A.B.C", false}, {".PROFILE", false}, {"A B.DAT", false},
        {"A+B.DAT", false}, {"NAME.", false}, {"", false}, {"QKFIX._-_", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_is_83_name(c.name), c.valid) << c.name;
    }
}

class DosFind : public DosScratch {};

// Collects into a set because a directory has no fixed order. Whatever nonzero code comes ends the
// loop, so a failed search looks like an empty one; the codes are checked separately in the test
// below.
std::set<std::string> all_found(const char* pattern, uint8_t attributes) {
    std::set<std::string> names;
    dos_find_record r;
    for (uint16_t rc = dos_find_first(pattern, attributes, &r); rc == 0; rc = dos_find_next(&r)) {
        names.insert(r.name);
    }
    return names;
}

TEST_F(DosFind, ListsValidNamesWithAttributes) {
    touch("acct/kinrec1.dat", "12345");
    touch("acct/KINREC1.K1");
    touch("acct/long_file_name.dat");
    touch("acct/.hidden");
    touch("acct/sub/x");
    using names = std::set<std::string>;
    // Names come back in upper case. The long name is left out since it has no 8.3 form; the dot
    // file and the directory are left out since their attributes were not asked for.
    EXPECT_EQ(all_found("D:\\ACCT\\*.*", 0), (names{"KINREC1.DAT", "KINREC1.K1"}));
    EXPECT_EQ(all_found("D:\\ACCT\\*.*", DOS_ATTR_DIRECTORY),
              (names{".", "..", "KINREC1.DAT", "KINREC1.K1", "SUB"}));
    // The dot file is listed here although dos_is_83_name refuses names of that shape.
    EXPECT_EQ(all_found("D:\\ACCT\\*.*", DOS_ATTR_HIDDEN), (names{".HIDDEN", "KINREC1.DAT", "KINREC1.K1"}));
    EXPECT_EQ(all_found("D:\\ACCT\\*.DAT", 0), (names{"KINREC1.DAT"}));
    EXPECT_EQ(all_found("D:\\acct\\kinrec1.dat", 0), (names{"KINREC1.DAT"}));
    // The root of a drive has no "." entries.
    EXPECT_EQ(all_found("D:\\*.*", DOS_ATTR_DIRECTORY), (names{"ACCT"}));

    dos_find_record r;
    ASSERT_EQ(dos_find_first("D:\\ACCT\\KINREC1.DAT", 0, &r), 0);
    EXPECT_EQ(r.size, 5u);
    EXPECT_EQ(r.attribute, DOS_ATTR_ARCHIVE);
    EXPECT_GT(r.date, 0);
    EXPECT_EQ(dos_find_next(&r), DOS_ENOMORE);
    // No match in an existing directory and a missing directory give different codes.
    EXPECT_EQ(dos_find_first("D:\\ACCT\\*.XYZ", 0, &r), DOS_ENOMORE);
    EXPECT_EQ(dos_find_first("D:\\NODIR\\*.*", 0, &r), DOS_ENOPATH);

    chmod((root + "/acct/kinrec1.dat").c_str(), 0444);
    uint8_t a = 0;
    ASSERT_EQ(dos_get_attributes("D:\\ACCT\\KINREC1.DAT", &a), 0);
    // For root, access allows writing whatever the mode says, so the read-only bit is checked only
    // where the mode takes effect.
    if (access((root + "/acct/kinrec1.dat").c_str(), W_OK) != 0) {
        EXPECT_EQ(a, DOS_ATTR_ARCHIVE | DOS_ATTR_READ_ONLY);
    }
    ASSERT_EQ(dos_get_attributes("D:\\ACCT\\SUB", &a), 0);
    EXPECT_EQ(a, DOS_ATTR_DIRECTORY);
    EXPECT_EQ(dos_get_attributes("D:\\ACCT\\NONE", &a), DOS_ENOFILE);
}

TEST(DosErrorTable, CommonErrnoValues) {
    struct { int err; uint16_t code; } cases[] = {
        {0, DOS_OK}, {ENOENT, DOS_ENOFILE}, {ENOTDIR, DOS_ENOPATH}, {EMFILE, DOS_ETOOMANY},
        {EACCES, DOS_EACCESS}, {EBADF, DOS_EHANDLE}, {ENOMEM, DOS_ENOMEM}, {EXDEV, DOS_EDEVICE},
        {EROFS, DOS_EWRITE_PROTECT}, {EAGAIN, DOS_ELOCK}, {ENOSPC, DOS_EDISK_FULL}, {EEXIST, DOS_EEXISTS},
        {EIO, DOS_EGENERAL}, {EPIPE, DOS_EGENERAL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_error_from_errno(c.err), c.code) << c.err;
    }
}

} // namespace
