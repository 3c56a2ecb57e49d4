/*
 * Checks path handling on a scratch directory that stands in for drive C:, with C:\WORK as the
 * current directory and C:\LIB as a place to search. The fixture builds the tree, maps the drive
 * and changes into WORK, in that order. The tests then ask with DOS names and compare the names or
 * results that come back. The drive map and the working directory belong to the whole process, so
 * they are put back after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/paths.h"
#include "platform/dos_file.h"
#include "tests/platform/dos_test_dir.h"

namespace {

class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty scratch path the tree would be built at the root of the real file system.
        ASSERT_FALSE(scratch.path.empty());
        root = scratch.path;
        std::filesystem::create_directories(root + "/work/sub");
        std::filesystem::create_directories(root + "/lib");
        std::ofstream(root + "/work/kinrec1.dat") << "x";
        // kinrec.scr is in both directories and only.scr in LIB alone, so a search result shows
        // which place was looked in first.
        std::ofstream(root + "/lib/kinrec.scr") << "lib";
        std::ofstream(root + "/work/kinrec.scr") << "work";
        std::ofstream(root + "/lib/only.scr") << "lib";
        // Taken before dos_change_dir, which also moves the process's own working directory.
        saved_cwd = std::filesystem::current_path();
        dos_path_reset(("C=" + root).c_str());
        ASSERT_EQ(dos_change_dir("C:\\WORK"), 0);
    }
    void TearDown() override {
        // The directory changes follow the process's working directory: it
        // goes back before the scratch directory is removed.
        std::filesystem::current_path(saved_cwd);
        dos_path_reset(nullptr);
    }
    scratch_dir scratch{"qk-paths"};
    std::string root;
    std::filesystem::path saved_cwd;
};

TEST_F(Paths, Canonical) {
    // The result is worked out from the text, so C:\A need not exist. Three dots go up two levels,
    // which takes C:\A\B\... to C:\, and going above the root stays at the root. Names without a
    // leading backslash start from C:\WORK.
    struct { const char* in; const char* out; } cases[] = {
        {"C:\\A\\B\\..\\C", "C:\\A\\C"},
        {"C:\\A\\.\\B", "C:\\A\\B"},
        {"C:\\A\\B\\...", "C:\\"},
        {"C:\\..\\X", "C:\\X"},
        {"c:\\a\\\\\\\\b", "C:\\A\\B"},
        {"name.dat", "C:\\WORK\\NAME.DAT"},
        {"..\\lib\\x", "C:\\LIB\\X"},
        {"C:x", "C:\\WORK\\X"},
        {"\\x", "C:\\X"},
        {"", "C:\\WORK"},
    };
    for (const auto& c : cases) {
        char out[DOS_PATH_MAX];
        EXPECT_STREQ(path_canonical(out, c.in), c.out) << c.in;
    }
}

TEST_F(Paths, SplitAbsoluteAndCurrentDirectory) {
    char dir[DOS_PATH_MAX], name[DOS_PATH_MAX], ext[DOS_PATH_MAX];
    // The backslash stays with the directory and the dot with the extension, so the three parts
    // joined give the name back.
    path_split("C:\\ACCT\\KINREC1.DAT", dir, name, ext);
    EXPECT_STREQ(dir, "C:\\ACCT\\");
    EXPECT_STREQ(name, "KINREC1");
    EXPECT_STREQ(ext, ".DAT");
    path_split("C:KINREC", dir, name, ext);
    EXPECT_STREQ(dir, "C:");
    EXPECT_STREQ(name, "KINREC");
    EXPECT_STREQ(ext, "");
    char out[DOS_PATH_MAX];
    // The directory comes back in its spelling on disk, work, while path_current_dir gives
    // capitals.
    EXPECT_STREQ(path_absolute(out, "X.DAT"), "C:\\work\\X.DAT");
    EXPECT_STREQ(path_absolute(out, "\\X.DAT"), "C:\\X.DAT");
    EXPECT_EQ(path_current_dir(out, 0), 1);
    EXPECT_STREQ(out, "C:\\WORK");
    EXPECT_EQ(path_current_dir(out, 5), 0); // E: is not mapped
    // The root is written even on failure, so only the result tells that the drive is not there.
    EXPECT_STREQ(out, "E:\\");
}

TEST_F(Paths, FullNamesAndDirectories) {
    char out[DOS_PATH_MAX];
    EXPECT_STREQ(path_full_name(out, "kinrec1.dat"), "KINREC1.DAT"); // no directory part
    EXPECT_STREQ(path_full_name(out, "C:kinrec1.dat"), "C:\\WORK\\KINREC1.DAT");
    // An existing directory gets a closing backslash whether or not the input had one. A name with
    // a drive that does not exist gives an empty text, while the bare name above is only put in
    // capitals.
    EXPECT_STREQ(path_full_name(out, "C:\\work\\sub"), "C:\\WORK\\SUB\\");
    EXPECT_STREQ(path_full_name(out, "C:\\work\\sub\\"), "C:\\WORK\\SUB\\");
    EXPECT_STREQ(path_full_name(out, "C:\\"), "C:\\");
    EXPECT_STREQ(path_full_name(out, "C:\\work\\none.dat"), "");
    EXPECT_STREQ(path_full_name(out, ""), "");
    EXPECT_STREQ(path_dir_slash(out, "sub"), "C:\\WORK\\SUB\\");
    EXPECT_STREQ(path_dir_slash(out, "kinrec1.dat"), "");
    EXPECT_STREQ(path_dir_slash(out, ""), "");
    EXPECT_EQ(path_is_directory("C:\\WORK\\SUB"), 1); // empty, but "." is there
    EXPECT_EQ(path_is_directory("C:\\WORK\\KINREC1.DAT"), 0);
    EXPECT_EQ(path_accessible("C:\\WORK\\KINREC1.DAT"), 1);
    EXPECT_EQ(path_accessible("C:\\WORK\\NONE"), 0);
}

TEST_F(Paths, SearchCurrentDirectoryFirstThenTheList) {
    char out[DOS_PATH_MAX];
    EXPECT_STREQ(path_search(out, "KINREC.SCR", "C:\\LIB"), "C:\\WORK\\KINREC.SCR");
    // The empty entry in front and the directory that does not exist are passed over.
    EXPECT_STREQ(path_search(out, "ONLY.SCR", ";C:\\NONE;C:\\LIB"), "C:\\LIB\\ONLY.SCR");
    EXPECT_STREQ(path_search(out, "ONLY.SCR", "..\\LIB"), "C:\\LIB\\ONLY.SCR"); // relative entry
    EXPECT_STREQ(path_search(out, "SUB", ""), "C:\\WORK\\SUB\\");                // directories match
    EXPECT_STREQ(path_search(out, "NONE.SCR", "C:\\LIB"), "");
    EXPECT_STREQ(path_search(out, "", "C:\\LIB"), "");
    // A name with a directory part never consults the list.
    EXPECT_STREQ(path_search(out, "C:\\WORK\\ONLY.SCR", "C:\\LIB"), "");
    // PATH in the environment is left alone.
    const char* before = std::getenv("PATH");
    // A copy, because the text getenv points to may not survive a later change of the environment.
    std::string saved = before != nullptr ? before : "";
    path_search(out, "ONLY.SCR", "C:\\LIB");
    EXPECT_EQ(std::string(std::getenv("PATH")), saved);
    // Programs to run: only the list, never the data directory first.
    EXPECT_STREQ(path_search_list_only(out, "KINREC.SCR", "C:\\LIB"), "C:\\LIB\\KINREC.SCR");
    EXPECT_STREQ(path_search_list_only(out, "KINREC1.DAT", "C:\\LIB"), "");
}

TEST_F(Paths, ChangeDirectoryAndDrive) {
    EXPECT_EQ(path_change_dir(""), 0);
    EXPECT_EQ(path_change_dir("C:\\WORK\\SUB\\"), 1);
    char out[DOS_PATH_MAX];
    path_current_dir(out, 0);
    EXPECT_STREQ(out, "C:\\WORK\\SUB");
    EXPECT_EQ(path_change_dir("C:\\"), 1); // a drive root keeps its backslash
    path_current_dir(out, 0);
    EXPECT_STREQ(out, "C:\\");
    EXPECT_EQ(path_change_dir("C:"), 1); // only selects the drive
    EXPECT_EQ(path_change_dir("C:\\NONE"), 0);
    EXPECT_EQ(path_change_dir("E:\\"), 0);
    EXPECT_EQ(path_select_drive('c'), 1);
    EXPECT_EQ(path_select_drive('E'), 0);
}

TEST_F(Paths, FindAndStreamEnd) {
    dos_find_record r;
    // Here 1 means found, while the dos_ calls below give 0 for success.
    ASSERT_EQ(path_find_first("C:\\WORK\\*.DAT", &r, 0), 1);
    EXPECT_STREQ(r.name, "KINREC1.DAT");
    EXPECT_EQ(path_find_next(&r), 0);
    int16_t h = -1;
    ASSERT_EQ(dos_open("C:\\WORK\\KINREC1.DAT", DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &h), 0);
    // The file holds one byte, so position 0 is not yet its end.
    EXPECT_EQ(path_stream_at_end(h), 0);
    int64_t pos = 0;
    dos_seek(h, 0, DOS_SEEK_END, &pos);
    EXPECT_EQ(path_stream_at_end(h), 1);
    dos_close(h);
}

TEST_F(Paths, EnvironmentValues) {
    char out[PATH_ENV_MAX + 1];
    setenv("QK_TEST_VALUE", "C:\\ACCT;D:\\LIB", 1);
    EXPECT_STREQ(path_getenv(out, "QK_TEST_VALUE"), "C:\\ACCT;D:\\LIB");
    setenv("QK_TEST_VALUE", std::string(300, 'A').c_str(), 1);
    EXPECT_STREQ(path_getenv(out, "QK_TEST_VALUE"), ""); // too long: refused, not cut
    unsetenv("QK_TEST_VALUE");
    EXPECT_STREQ(path_getenv(out, "QK_TEST_VALUE"), "");
}

} // namespace
