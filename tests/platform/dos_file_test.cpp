#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/dos_file.h"
#include "platform/dos_file_info.h"
#include "tests/platform/dos_test_dir.h"

namespace {

class DosFile : public DosScratch {};

TEST_F(DosFile, CreateWriteSeekReadLengthClose) {
    int16_t h = -1;
    ASSERT_EQ(dos_create("D:\\KINREC1.DAT", 0, &h), 0);
    EXPECT_GE(h, 5); // 0 to 4 are the standard devices
    uint32_t done = 0;
    ASSERT_EQ(dos_write(h, "HELLO WORLD", 11, &done), 0);
    EXPECT_EQ(done, 11u);
    int64_t pos = -1;
    ASSERT_EQ(dos_seek(h, -5, DOS_SEEK_END, &pos), 0);
    EXPECT_EQ(pos, 6);
    char buf[16] = {};
    ASSERT_EQ(dos_read(h, buf, sizeof buf, &done), 0);
    EXPECT_EQ(done, 5u);
    EXPECT_STREQ(buf, "WORLD");
    ASSERT_EQ(dos_read(h, buf, sizeof buf, &done), 0);
    EXPECT_EQ(done, 0u); // end of file
    // 64-bit positions.
    ASSERT_EQ(dos_seek(h, int64_t{5} << 32, DOS_SEEK_SET, &pos), 0);
    EXPECT_EQ(pos, int64_t{5} << 32);
    // A write of no bytes sets the length to the position.
    ASSERT_EQ(dos_seek(h, 5, DOS_SEEK_SET, &pos), 0);
    ASSERT_EQ(dos_write(h, "", 0, &done), 0);
    int64_t length = 0;
    ASSERT_EQ(dos_file_length(h, &length), 0);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(dos_commit(h), 0);
    EXPECT_EQ(dos_close(h), 0);
    EXPECT_EQ(dos_close(h), DOS_EHANDLE);
    EXPECT_EQ(read_linux("KINREC1.DAT"), "HELLO");
}

TEST_F(DosFile, OpenErrorsAndAccessModes) {
    int16_t h = -1;
    EXPECT_EQ(dos_open("D:\\NONE.DAT", DOS_ACCESS_READ_WRITE, &h), DOS_ENOFILE);
    EXPECT_EQ(dos_open("D:\\NODIR\\NONE.DAT", DOS_ACCESS_READ_WRITE, &h), DOS_ENOPATH);
    EXPECT_EQ(dos_open("Q:\\NONE.DAT", DOS_ACCESS_READ_WRITE, &h), DOS_EDRIVE);
    EXPECT_EQ(dos_open("D:\\*.DAT", DOS_ACCESS_READ_WRITE, &h), DOS_ENOFILE);
    EXPECT_EQ(dos_open("D:\\A.DAT", 0x03, &h), DOS_EACCESS_CODE);
    touch("sub/a.dat", "abc");
    EXPECT_EQ(dos_open("D:\\SUB", DOS_ACCESS_READ, &h), DOS_EACCESS);
    ASSERT_EQ(dos_open("D:\\SUB\\A.DAT", DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &h), 0);
    uint32_t done = 0;
    EXPECT_EQ(dos_write(h, "x", 1, &done), DOS_EACCESS);
    EXPECT_EQ(dos_close(h), 0);
    ASSERT_EQ(dos_open("D:\\SUB\\A.DAT", DOS_ACCESS_WRITE | DOS_SHARE_DENY_NONE, &h), 0);
    char c;
    EXPECT_EQ(dos_read(h, &c, 1, &done), DOS_EACCESS);
    EXPECT_EQ(dos_close(h), 0);
    // A read-only file opens for reading (and may be locked), not for writing.
    chmod((root + "/sub/a.dat").c_str(), 0444);
    if (access((root + "/sub/a.dat").c_str(), W_OK) != 0) { // not when running as root
        EXPECT_EQ(dos_open("D:\\SUB\\A.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &h), DOS_EACCESS);
        ASSERT_EQ(dos_open("D:\\SUB\\A.DAT", DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &h), 0);
        EXPECT_EQ(dos_lock(h, 0, 1, false), 0);
        EXPECT_EQ(dos_close(h), 0);
        EXPECT_EQ(dos_delete("D:\\SUB\\A.DAT"), DOS_EACCESS);
    }
}

TEST_F(DosFile, ForceDupOntoHighHandlesKeepsOtherDescriptors) {
    // A descriptor the process uses for something else must survive.
    int other = open("/dev/null", O_RDONLY);
    ASSERT_GE(other, 0);
    int16_t h = -1;
    ASSERT_EQ(dos_create("D:\\A.DAT", 0, &h), 0);
    for (int16_t target = 21; target < 40; ++target) {
        ASSERT_EQ(dos_force_dup(h, target), 0);
    }
    EXPECT_EQ(dos_close(h), 0);
    uint32_t done = 0;
    ASSERT_EQ(dos_write(21, "ABCD", 4, &done), 0);
    // Every copy shares the one open file: its position and its locks.
    int64_t pos = 0;
    ASSERT_EQ(dos_seek(30, 0, DOS_SEEK_CUR, &pos), 0);
    EXPECT_EQ(pos, 4);
    ASSERT_EQ(dos_lock(22, 0, 4, false), 0);
    EXPECT_EQ(dos_lock(23, 0, 4, false), DOS_ELOCK); // already held by this open file
    EXPECT_EQ(dos_lock(24, 0, 4, true), 0);           // any copy may unlock it
    // Forcing onto a used handle closes that one first.
    int16_t second = -1;
    ASSERT_EQ(dos_create("D:\\B.DAT", 0, &second), 0);
    ASSERT_EQ(dos_force_dup(second, 25), 0);
    ASSERT_EQ(dos_write(25, "Z", 1, &done), 0);
    EXPECT_EQ(read_linux("B.DAT"), "Z");
    for (int16_t target = 21; target < 40; ++target) {
        EXPECT_EQ(dos_close(target), 0);
    }
    EXPECT_EQ(dos_close(second), 0);
    EXPECT_EQ(fcntl(other, F_GETFD), 0); // still open, untouched
    close(other);
    EXPECT_EQ(read_linux("A.DAT"), "ABCD");
    int16_t copy = -1;
    EXPECT_EQ(dos_dup(77, &copy), DOS_EHANDLE);
    EXPECT_EQ(dos_force_dup(h, 255), DOS_EHANDLE);
}

// Every handle of one open file moves one position, as on DOS; another
// open of the file has its own.
TEST_F(DosFile, DuplicatesShareOnePosition) {
    touch("kin.dat", "0123456789ABCDEFGHIJ");
    int16_t h = -1;
    ASSERT_EQ(dos_open("D:\\KIN.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &h), 0);
    int16_t copy = -1;
    ASSERT_EQ(dos_dup(h, &copy), 0);
    ASSERT_EQ(dos_force_dup(h, 30), 0);
    int16_t other = -1;
    ASSERT_EQ(dos_open("D:\\KIN.DAT", DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &other), 0);
    char buf[8] = {};
    uint32_t done = 0;
    int64_t pos = -1;
    ASSERT_EQ(dos_read(h, buf, 4, &done), 0);
    ASSERT_EQ(dos_seek(copy, 0, DOS_SEEK_CUR, &pos), 0);
    EXPECT_EQ(pos, 4);
    ASSERT_EQ(dos_read(30, buf, 2, &done), 0);
    EXPECT_EQ(std::string(buf, 2), "45");
    ASSERT_EQ(dos_write(copy, "xy", 2, &done), 0); // at 6
    ASSERT_EQ(dos_read(h, buf, 2, &done), 0);
    EXPECT_EQ(std::string(buf, 2), "89");
    ASSERT_EQ(dos_seek(30, -3, DOS_SEEK_END, &pos), 0);
    ASSERT_EQ(dos_read(copy, buf, 8, &done), 0);
    EXPECT_EQ(std::string(buf, done), "HIJ");
    ASSERT_EQ(dos_seek(h, 0, DOS_SEEK_CUR, &pos), 0);
    EXPECT_EQ(pos, 20);
    // The separate open is still at its start, and sees the write.
    ASSERT_EQ(dos_read(other, buf, 8, &done), 0);
    EXPECT_EQ(std::string(buf, done), "012345xy");
    // Closing one handle leaves the position to the others.
    ASSERT_EQ(dos_seek(copy, 10, DOS_SEEK_SET, &pos), 0);
    EXPECT_EQ(dos_close(copy), 0);
    ASSERT_EQ(dos_read(30, buf, 1, &done), 0);
    EXPECT_EQ(buf[0], 'A');
    EXPECT_EQ(dos_close(h), 0);
    EXPECT_EQ(dos_close(30), 0);
    EXPECT_EQ(dos_close(other), 0);
    EXPECT_EQ(read_linux("kin.dat"), "012345xy89ABCDEFGHIJ");
}

// Seeks that go wrong leave the position where it was; positions far past
// the end are taken as the filesystem takes them.
TEST_F(DosFile, SeekLimitsKeepThePosition) {
    int16_t h = -1;
    ASSERT_EQ(dos_create("D:\\SEEK.DAT", 0, &h), 0);
    uint32_t done = 0;
    ASSERT_EQ(dos_write(h, "ABCDEFGH", 8, &done), 0);
    struct seek_case {
        int64_t offset;
        dos_seek_origin origin;
        bool ok;
        int64_t expected; // the position after the seek
    } cases[] = {
        {3, DOS_SEEK_SET, true, 3},
        {-4, DOS_SEEK_CUR, false, 3},
        {-1, DOS_SEEK_SET, false, 3},
        {INT64_MAX, DOS_SEEK_CUR, false, 3},
        {-9, DOS_SEEK_END, false, 3},
        {INT64_MAX, DOS_SEEK_END, false, 3},
        {0x7FFFFFFF, DOS_SEEK_SET, true, 0x7FFFFFFF},
        {1, DOS_SEEK_CUR, true, 0x80000000},
        {int64_t{1} << 40, DOS_SEEK_SET, true, int64_t{1} << 40},
        {-((int64_t{1} << 40) - 2), DOS_SEEK_CUR, true, 2},
        {INT64_MAX, DOS_SEEK_SET, false, 2},
        {-2, DOS_SEEK_END, true, 6},
    };
    for (const seek_case& c : cases) {
        SCOPED_TRACE(c.offset);
        int64_t pos = -1;
        uint16_t rc = dos_seek(h, c.offset, c.origin, &pos);
        EXPECT_EQ(rc == 0, c.ok);
        if (!c.ok) {
            EXPECT_NE(rc, 0);
        }
        ASSERT_EQ(dos_seek(h, 0, DOS_SEEK_CUR, &pos), 0);
        EXPECT_EQ(pos, c.expected);
    }
    char buf[4] = {};
    ASSERT_EQ(dos_read(h, buf, 4, &done), 0);
    EXPECT_EQ(std::string(buf, done), "GH");
    EXPECT_EQ(dos_close(h), 0);
}

// A file that has no positions (a FIFO named by its path) reads and writes
// in order.
TEST_F(DosFile, FifoReadsAndWritesInOrder) {
    ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0600), 0);
    int16_t h = -1;
    ASSERT_EQ(dos_open("D:\\PIPE", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &h), 0);
    uint32_t done = 0;
    ASSERT_EQ(dos_write(h, "ABCDEF", 6, &done), 0);
    EXPECT_EQ(done, 6u);
    char buf[4] = {};
    ASSERT_EQ(dos_read(h, buf, 4, &done), 0);
    EXPECT_EQ(std::string(buf, done), "ABCD");
    ASSERT_EQ(dos_read(h, buf, 2, &done), 0);
    EXPECT_EQ(std::string(buf, done), "EF");
    EXPECT_EQ(dos_close(h), 0);
}

TEST_F(DosFile, DuplicateAndCloseOfTheCopyCommits) {
    int16_t h = -1;
    ASSERT_EQ(dos_create("D:\\A.DAT", 0, &h), 0);
    uint32_t done = 0;
    ASSERT_EQ(dos_write(h, "AB", 2, &done), 0);
    ASSERT_EQ(dos_lock(h, 0, 2, false), 0);
    int16_t copy = -1;
    ASSERT_EQ(dos_dup(h, &copy), 0);
    EXPECT_NE(copy, h);
    EXPECT_EQ(dos_close(copy), 0);
    // The lock belongs to the open file and outlives the copy.
    EXPECT_EQ(dos_lock(h, 0, 2, true), 0);
    EXPECT_EQ(dos_close(h), 0);
}

TEST_F(DosFile, DeleteAndRename) {
    touch("a.dat", "1");
    touch("b.dat", "2");
    EXPECT_EQ(dos_rename("D:\\A.DAT", "D:\\B.DAT"), DOS_EACCESS); // never over a file
    EXPECT_EQ(dos_rename("D:\\A.DAT", "D:\\C.DAT"), 0);
    EXPECT_EQ(read_linux("C.DAT"), "1");
    EXPECT_EQ(dos_rename("D:\\A.DAT", "D:\\E.DAT"), DOS_ENOFILE);
    EXPECT_EQ(dos_rename("D:\\C.DAT", "C:\\TMP\\C.DAT"), DOS_EDEVICE);
    EXPECT_EQ(dos_delete("D:\\C.DAT"), 0);
    EXPECT_EQ(dos_delete("D:\\C.DAT"), DOS_ENOFILE);
    EXPECT_EQ(dos_delete("D:\\NODIR\\C.DAT"), DOS_ENOPATH);
}

TEST_F(DosFile, StandardDevicesAndBadHandles) {
    uint32_t done = 0;
    EXPECT_EQ(dos_write(4, "to the printer", 14, &done), 0); // PRN: a null device here
    EXPECT_EQ(done, 14u);
    char c = 0;
    EXPECT_EQ(dos_read(200, &c, 1, &done), DOS_EHANDLE);
    EXPECT_EQ(dos_write(-1, &c, 1, &done), DOS_EHANDLE);
    EXPECT_EQ(dos_lock(3, 0, 1, false), DOS_EINVAL_FUNCTION);
}

} // namespace
