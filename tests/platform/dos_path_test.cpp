/*
 * Checks how DOS paths turn into Linux paths on a scratch tree, and how drives, current
 * directories and directory calls behave there. The fixture makes D: the scratch root, while C: is
 * the Linux root. The drive map, current drive and working directory are shared state, so each
 * step in a test starts from what the steps before it left.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/dos_path.h"
#include "tests/platform/dos_test_dir.h"

namespace {

class DosPath : public DosScratch {};

TEST_F(DosPath, DriveMapResolvesAndUnmappedDriveIsRefused) {
    std::string out;
    ASSERT_EQ(dos_path_to_linux("C:\\TMP", &out), 0);
    EXPECT_EQ(out, "/tmp");
    ASSERT_EQ(dos_path_to_linux("D:\\KINREC1.DAT", &out), 0);
    EXPECT_EQ(out, root + "/KINREC1.DAT");
    EXPECT_EQ(dos_path_to_linux("E:\\X", &out), DOS_EDRIVE);
    // Drives count from 0 here, so 4 is E:, as in dos_current_drive, where 3 is D:.
    // dos_current_dir counts from 1, with 0 for the current drive, so there 4 is D:.
    EXPECT_EQ(dos_select_drive(4), DOS_EDRIVE);
    EXPECT_EQ(dos_drive_root(5), nullptr);
}

TEST_F(DosPath, ComponentsMatchExactlyFirstThenWithoutCase) {
    touch("acct/Data/kinrec1.dat");
    touch("acct/Data/KINREC1.DAT");
    touch("acct/Data/patien1.dat");
    struct { const char* dos; const char* linux_rel; } cases[] = {
        {"D:\\ACCT\\DATA\\KINREC1.DAT", "acct/Data/KINREC1.DAT"}, // exact name wins
        {"D:\\acct\\data\\kinrec1.dat", "acct/Data/kinrec1.dat"},
        {"D:/ACCT/DATA/PATIEN1.DAT", "acct/Data/patien1.dat"},    // "/" separates too
        {"D:\\ACCT\\.\\DATA\\..\\DATA\\NEW.DAT", "acct/Data/NEW.DAT"}, // new names as written
        {"D:\\..\\..\\ACCT", "acct"},                              // never above the drive root
    };
    // The last component may be missing on disk, as NEW.DAT is, but the ones before it may not:
    // the two checks after the loop fail on a missing directory and on a file used as a directory.
    for (const auto& c : cases) {
        std::string out;
        ASSERT_EQ(dos_path_to_linux(c.dos, &out), 0) << c.dos;
        EXPECT_EQ(out, root + "/" + c.linux_rel) << c.dos;
    }
    std::string out;
    EXPECT_EQ(dos_path_to_linux("D:\\NOSUCH\\X.DAT", &out), DOS_ENOPATH);
    EXPECT_EQ(dos_path_to_linux("D:\\ACCT\\DATA\\PATIEN1.DAT\\X", &out), DOS_ENOPATH);
}

TEST_F(DosPath, TooLongPathIsRefusedNotCut) {
    std::string name = "D:\\" + std::string(70, 'A') + "\\" + "B.DAT"; // 81 characters
    std::string out;
    EXPECT_EQ(dos_path_to_linux(name.c_str(), &out), DOS_ENOPATH);
    std::string fits = "D:\\" + std::string(76, 'A'); // 79 characters
    EXPECT_EQ(dos_path_to_linux(fits.c_str(), &out), 0);
}

TEST_F(DosPath, CurrentDirectoryPerDriveAndWorkingDirectory) {
    touch("acct/data/x");
    char dir[DOS_PATH_MAX];
    ASSERT_EQ(dos_change_dir("d:\\ACCT\\DATA"), 0);
    ASSERT_EQ(dos_current_dir(0, dir, sizeof dir), 0);
    // The stored directory takes its spelling from the disk, not from the caller, and has no drive
    // or leading backslash.
    EXPECT_STREQ(dir, "acct\\data");
    ASSERT_EQ(dos_current_dir(4, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "acct\\data");
    // With a null buffer getcwd allocates the result, so the caller has to free it.
    char* wd = getcwd(nullptr, 0);
    EXPECT_EQ(std::string(wd), root + "/acct/data");
    free(wd);
    // Relative names start from the drive's directory; ".." climbs.
    std::string out;
    ASSERT_EQ(dos_path_to_linux("..\\Y.DAT", &out), 0);
    EXPECT_EQ(out, root + "/acct/Y.DAT");
    // No backslash follows the colon, so the name is relative to D:'s own directory, not to its
    // root.
    ASSERT_EQ(dos_path_to_linux("D:Z.DAT", &out), 0);
    EXPECT_EQ(out, root + "/acct/data/Z.DAT");
    // Changing another drive's directory leaves the current one alone.
    ASSERT_EQ(dos_change_dir("C:\\TMP"), 0);
    EXPECT_EQ(dos_current_drive(), 3);
    ASSERT_EQ(dos_current_dir(3, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "tmp");
    EXPECT_EQ(dos_change_dir("D:\\NOSUCH"), DOS_ENOPATH);
    EXPECT_EQ(dos_remove_dir("D:\\ACCT\\DATA"), DOS_ECURDIR);
    char full[DOS_PATH_MAX];
    ASSERT_EQ(dos_path_full("x", full, sizeof full), 0);
    EXPECT_STREQ(full, "D:\\acct\\data\\x");
}

TEST_F(DosPath, StartsInTheWorkingDirectoryUnderItsDrive) {
    touch("acct/data/x");
    // chdir has to come before the reset, which takes the starting drive and directory from the
    // working directory.
    ASSERT_EQ(chdir((root + "/acct").c_str()), 0);
    dos_path_reset(("C=/;D=" + root).c_str());
    EXPECT_EQ(dos_current_drive(), 3); // the deeper mapping wins
    char dir[DOS_PATH_MAX];
    ASSERT_EQ(dos_current_dir(0, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "acct");
    // A directory outside every mapped drive starts at the first drive's root.
    dos_path_reset(("D=" + root + "/acct/data").c_str());
    // The working directory is still root/acct, one level above D:'s new root and hence outside
    // it.
    EXPECT_EQ(dos_current_drive(), 3);
    ASSERT_EQ(dos_current_dir(0, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "");
}

TEST_F(DosPath, MakeAndRemoveDirectories) {
    EXPECT_EQ(dos_make_dir("D:\\NEW"), 0);
    EXPECT_EQ(dos_make_dir("D:\\new"), DOS_EACCESS); // exists, whatever the case
    EXPECT_EQ(dos_remove_dir("D:\\NEW"), 0);
    EXPECT_EQ(dos_remove_dir("D:\\NEW"), DOS_ENOPATH);
}

} // namespace
