/*
 * Tests region locks, share modes and planned faults as several stations on one file would meet
 * them. The parent usually holds a handle on a 100-byte file while a forked child opens the same
 * file for itself and plays the other station. A failed gtest check inside the child would not
 * reach the parent, so the child returns a number for the step that went wrong and the parent
 * compares the exit code. The last two tests are a pair: the first runs this binary again with a
 * plan in QK_FAULTS, and the second is what runs there.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/dos_fault.h"
#include "platform/dos_file.h"
#include "tests/platform/dos_test_dir.h"

namespace {

// Runs body in a child process (another station); its result is the exit code.
int in_child(const std::function<int()>& body) {
    // The child starts with a copy of the parent's memory, including the drive mapping and the
    // fixture, so body can use the same DOS paths.
    pid_t pid = fork();
    if (pid == 0) {
        // _exit skips the exit handlers and the flushing of stdio buffers; a plain return would
        // carry on running the tests in the child as well.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is reported as a shell does: SIGKILL, 9, gives 137, well away from the
    // step numbers.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class DosLock : public DosScratch {
protected:
    void SetUp() override {
        // The base must run first: touch puts the file in the directory it prepares.
        DosScratch::SetUp();
        touch("data.dat", std::string(100, 'r'));
    }
    int16_t open_shared() {
        int16_t h = -1;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(dos_open("D:\\DATA.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &h), 0);
        return h;
    }
};

TEST_F(DosLock, AnotherStationsLockRefusesLockReadAndWrite) {
    int16_t h = open_shared();
    ASSERT_EQ(dos_lock(h, 20, 4, false), 0); // the status word of record 1 of 20 bytes
    int rc = in_child([] {
        int16_t c = -1;
        // The child needs an open of its own; an inherited handle would share the parent's open
        // file and so its locks.
        if (dos_open("D:\\DATA.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &c) != 0) return 90;
        if (dos_lock(c, 20, 4, false) != DOS_ELOCK) return 1;
        if (dos_lock(c, 22, 10, false) != DOS_ELOCK) return 2; // overlapping
        // Regions end before offset plus length: the held one covers 20 to 23, so 24 is already
        // free.
        if (dos_lock(c, 24, 16, false) != 0) return 3;        // the rest of the record is free
        if (dos_lock(c, 24, 16, true) != 0) return 4;
        char buf[20];
        uint32_t done = 0;
        int64_t pos = 0;
        dos_seek(c, 20, DOS_SEEK_SET, &pos);
        // Bytes 20 to 39 are asked for and only the first four are locked, yet the whole read is
        // refused and none are delivered.
        if (dos_read(c, buf, 20, &done) != DOS_ELOCK || done != 0) return 5;
        dos_seek(c, 20, DOS_SEEK_SET, &pos);
        if (dos_write(c, buf, 20, &done) != DOS_ELOCK) return 6;
        // Reading around the lock: the record after its status word.
        dos_seek(c, 24, DOS_SEEK_SET, &pos);
        if (dos_read(c, buf, 16, &done) != 0 || done != 16) return 7;
        dos_seek(c, 0, DOS_SEEK_SET, &pos);
        // Bytes 0 to 19 stop just short of the lock.
        if (dos_read(c, buf, 20, &done) != 0 || done != 20) return 8;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    // The holder itself reads and writes its own region.
    int64_t pos = 0;
    char buf[4];
    uint32_t done = 0;
    ASSERT_EQ(dos_seek(h, 20, DOS_SEEK_SET, &pos), 0);
    EXPECT_EQ(dos_read(h, buf, 4, &done), 0);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(dos_close(h), 0);
}

// Transfers check the region at the position the handle's earlier
// transfers (or a duplicate's) left, with no seek in between.
TEST_F(DosLock, ALockIsMetWhereTransfersLeftThePosition) {
    int16_t h = open_shared();
    ASSERT_EQ(dos_lock(h, 20, 4, false), 0);
    int rc = in_child([] {
        int16_t c = -1;
        if (dos_open("D:\\DATA.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &c) != 0) return 90;
        int16_t copy = -1;
        // Both handles move one position, which goes 0, 16 after the first read, still 16 after
        // the refused read, 20 after the write, still 20 after the refused write, and 24 after the
        // seek. The last read then takes 24 to 43.
        if (dos_dup(c, &copy) != 0) return 91;
        char buf[20];
        uint32_t done = 0;
        int64_t pos = 0;
        if (dos_read(c, buf, 16, &done) != 0 || done != 16) return 1;
        if (dos_read(copy, buf, 8, &done) != DOS_ELOCK || done != 0) return 2; // 16..24
        if (dos_write(c, buf, 4, &done) != 0 || done != 4) return 3;           // 16..20
        if (dos_write(copy, buf, 1, &done) != DOS_ELOCK) return 4;             // 20
        if (dos_seek(c, 0, DOS_SEEK_CUR, &pos) != 0 || pos != 20) return 5;   // refused: not moved
        if (dos_seek(copy, 4, DOS_SEEK_CUR, &pos) != 0) return 6;
        if (dos_read(c, buf, 20, &done) != 0 || done != 20) return 7;         // past the lock
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(dos_close(h), 0);
}

TEST_F(DosLock, HeldRegionsFollowDosRules) {
    int16_t h = open_shared();
    ASSERT_EQ(dos_lock(h, 0, 20, false), 0);
    // The holder is refused too: a region can be held once, even through the handle that locked
    // it.
    EXPECT_EQ(dos_lock(h, 0, 20, false), DOS_ELOCK); // a second lock of a held region
    EXPECT_EQ(dos_lock(h, 10, 20, false), DOS_ELOCK);
    // Part of a region cannot be freed; offset and length must be those of the lock.
    EXPECT_EQ(dos_lock(h, 0, 10, true), DOS_ELOCK);  // an unlock must match exactly
    EXPECT_EQ(dos_lock(h, 40, 4, true), DOS_ELOCK);  // nothing held there
    EXPECT_EQ(dos_lock(h, 20, 4, false), 0);         // adjacent is another region
    EXPECT_EQ(dos_lock(h, 0, 20, true), 0);
    EXPECT_EQ(dos_lock(h, 20, 4, true), 0);
    // An empty region or a negative offset is a bad argument, reported apart from a lock conflict.
    EXPECT_EQ(dos_lock(h, 0, 0, false), DOS_EDATA);
    EXPECT_EQ(dos_lock(h, -4, 4, false), DOS_EDATA);
    // A second open of the file in this process is another station too.
    int16_t other = open_shared();
    ASSERT_EQ(dos_lock(h, 0, 4, false), 0);
    EXPECT_EQ(dos_lock(other, 0, 4, false), DOS_ELOCK);
    EXPECT_EQ(dos_close(h), 0); // closing frees the locks
    EXPECT_EQ(dos_lock(other, 0, 4, false), 0);
    EXPECT_EQ(dos_close(other), 0);
}

TEST_F(DosLock, KilledHolderFreesItsLocks) {
    // The pipe tells the parent when the lock is held; without it the parent could try the region
    // before the child had locked it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        int16_t c = -1;
        if (dos_open("D:\\DATA.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &c) != 0) _exit(90);
        if (dos_lock(c, 0, 20, false) != 0) _exit(91);
        int16_t moved = 21; // the engine's move to the high handles
        dos_force_dup(c, moved);
        // Closing the first handle must not free the lock, since handle 21 still refers to the
        // same open file.
        dos_close(c);
        char one = 1;
        if (write(ready[1], &one, 1) != 1) _exit(92);
        // Holds the lock until the parent's signal comes.
        pause();
        _exit(0);
    }
    char one = 0;
    ASSERT_EQ(read(ready[0], &one, 1), 1);
    int16_t h = open_shared();
    EXPECT_EQ(dos_lock(h, 0, 4, false), DOS_ELOCK);
    // SIGKILL cannot be caught, so the child gets no chance to unlock or close; the lock has to go
    // with the process.
    kill(pid, SIGKILL);
    int status = 0;
    // Waits for the child to be gone before the next try; right after the kill it could still hold
    // the lock.
    waitpid(pid, &status, 0);
    EXPECT_EQ(dos_lock(h, 0, 4, false), 0);
    EXPECT_EQ(dos_close(h), 0);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(DosLock, ShareModesRefuseConflictingOpens) {
    // An open passes only if both sides agree: the first one's share mode must admit the second's
    // access, and the second's share mode must admit the access already in use. So a reader that
    // denies nothing lets in a read-write open that denies writing, but with a read-write open
    // first, a second open that denies writing is refused. Compatibility mode mixes with none of
    // the opens tried here, not even its own kind.
    struct share_case {
        uint8_t first;
        uint8_t second;
        bool allowed;
    } cases[] = {
        {DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, true},
        {DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, DOS_ACCESS_READ_WRITE | DOS_SHARE_COMPAT, false},
        {DOS_ACCESS_READ_WRITE | DOS_SHARE_COMPAT, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, false},
        {DOS_ACCESS_READ_WRITE | DOS_SHARE_COMPAT, DOS_ACCESS_READ_WRITE | DOS_SHARE_COMPAT, false},
        {DOS_ACCESS_READ | DOS_SHARE_DENY_WRITE, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, true},
        {DOS_ACCESS_READ | DOS_SHARE_DENY_WRITE, DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, false},
        {DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_WRITE, true},
        {DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, DOS_ACCESS_READ | DOS_SHARE_DENY_WRITE, false},
        {DOS_ACCESS_WRITE | DOS_SHARE_DENY_READ, DOS_ACCESS_WRITE | DOS_SHARE_DENY_NONE, true},
        {DOS_ACCESS_WRITE | DOS_SHARE_DENY_READ, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, false},
        {DOS_ACCESS_READ | DOS_SHARE_DENY_ALL, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, false},
    };
    for (const share_case& c : cases) {
        int16_t h = -1;
        ASSERT_EQ(dos_open("D:\\DATA.DAT", c.first, &h), 0);
        uint8_t second = c.second;
        int rc = in_child([second] {
            int16_t o = -1;
            // The DOS code itself becomes the exit code, which holds only 8 bits.
            return dos_open("D:\\DATA.DAT", second, &o);
        });
        // The modes are converted to int because a uint8_t would print as a character.
        EXPECT_EQ(rc, c.allowed ? 0 : DOS_EACCESS) << std::hex << int(c.first) << " then " << int(c.second);
        EXPECT_EQ(dos_close(h), 0);
    }
    // Creating a file another station has open is refused and cuts nothing.
    int16_t h = open_shared();
    int rc = in_child([] {
        int16_t o = -1;
        return dos_create("D:\\DATA.DAT", 0, &o);
    });
    EXPECT_EQ(rc, DOS_EACCESS);
    // The size shows that the share check comes before the file is cut.
    EXPECT_EQ(read_linux("data.dat").size(), 100u);
    EXPECT_EQ(dos_close(h), 0);
    // Once it is closed everything opens again; a share marker never shows
    // as a lock on the data.
    h = -1;
    ASSERT_EQ(dos_open("D:\\DATA.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &h), 0);
    rc = in_child([] {
        int16_t o = -1;
        if (dos_open("D:\\DATA.DAT", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE, &o) != 0) return 1;
        char buf[100];
        uint32_t done = 0;
        if (dos_read(o, buf, 100, &done) != 0 || done != 100) return 2;
        // The parent still has the file open here. A share marker kept as a lock in the first 2^40
        // bytes would make this fail.
        if (dos_lock(o, 0, int64_t{1} << 40, false) != 0) return 3;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(dos_close(h), 0);
}

TEST_F(DosLock, FaultPlanFailsShortensFillsAndKills) {
    int16_t h = open_shared();
    // Reads and writes are counted apart, from 1. Here write 1 fails, write 2 is cut to 3 bytes,
    // write 3 passes whole, and from write 4 on the disk is full.
    dos_fault_plan plan;
    plan.read_fail_at = 2;
    plan.read_fail_code = DOS_EREAD_FAULT;
    plan.write_fail_at = 1;
    plan.write_fail_code = DOS_EWRITE_FAULT;
    plan.short_write_at = 2;
    plan.short_write_bytes = 3;
    plan.disk_full_at = 4;
    dos_fault_set(&plan);
    char buf[10] = "ABCDEFGHI";
    uint32_t done = 0;
    EXPECT_EQ(dos_read(h, buf, 1, &done), 0);
    EXPECT_EQ(dos_read(h, buf, 1, &done), DOS_EREAD_FAULT);
    EXPECT_EQ(dos_write(h, buf, 9, &done), DOS_EWRITE_FAULT);
    EXPECT_EQ(dos_write(h, buf, 9, &done), 0);
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(dos_write(h, buf, 9, &done), 0);
    EXPECT_EQ(done, 9u);
    // A full disk gives no error code; only the count of bytes done shows it, so callers must
    // compare it with what they asked for.
    EXPECT_EQ(dos_write(h, buf, 9, &done), 0); // the disk is full from here on
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(dos_write(h, buf, 9, &done), 0);
    EXPECT_EQ(done, 0u);
    // The failed, shortened and empty writes count as well.
    EXPECT_EQ(dos_fault_writes(), 5u);
    // The plan holds for the whole process, so it is taken away before the handle is used further
    // and before later tests.
    dos_fault_set(nullptr);
    EXPECT_EQ(dos_write(h, buf, 9, &done), 0);
    EXPECT_EQ(done, 9u);
    EXPECT_EQ(dos_close(h), 0);

    // Run in a child because this plan kills the process that carries it out.
    int rc = in_child([] {
        dos_fault_plan kill_plan;
        kill_plan.kill_after_write = 2;
        dos_fault_set(&kill_plan);
        int16_t c = -1;
        if (dos_create("D:\\CRASH.DAT", 0, &c) != 0) return 90;
        uint32_t n = 0;
        // Three writes are tried but the kill comes after the second, so the loop never finishes
        // and the file holds "WW", both bytes having reached it before the death.
        for (int i = 0; i < 3; ++i) dos_write(c, "W", 1, &n);
        return 0;
    });
    EXPECT_EQ(rc, 128 + SIGKILL);
    EXPECT_EQ(read_linux("CRASH.DAT"), "WW");
}

TEST(DosFaultParse, EnvironmentForm) {
    dos_fault_plan p;
    ASSERT_TRUE(dos_fault_parse("read=3:30,write=7:29,short=4:10,full=9,kill=12", &p));
    EXPECT_EQ(p.read_fail_at, 3u);
    EXPECT_EQ(p.read_fail_code, 30);
    EXPECT_EQ(p.write_fail_at, 7u);
    EXPECT_EQ(p.write_fail_code, 29);
    EXPECT_EQ(p.short_write_at, 4u);
    EXPECT_EQ(p.short_write_bytes, 10u);
    EXPECT_EQ(p.disk_full_at, 9u);
    EXPECT_EQ(p.kill_after_write, 12u);
    // In order: a missing code, a count that is no number, a second value where none belongs, an
    // unknown key and an empty value.
    const char* bad[] = {"read=3", "write=x:1", "kill=2:3", "boom=1", "full="};
    for (const char* b : bad) {
        EXPECT_FALSE(dos_fault_parse(b, &p)) << b;
    }
}

TEST_F(DosLock, FaultPlanFromTheEnvironmentReachesAChild) {
    // A child program of a test gets its plan through QK_FAULTS.
    std::string script = "D:\\CHILD.DAT";
    pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the parent's own environment stays without a plan.
        setenv("QK_FAULTS", "kill=1", 1);
        // Starts this same test binary afresh, so the plan is met as a new program meets it; the
        // filter limits it to the one test below.
        execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=DosFaultChild.WritesUntilKilled",
              static_cast<char*>(nullptr));
        // Reached only if the exec fails. It is an ordinary exit, so the WIFSIGNALED check below
        // reports it.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

// Run only as the child above (it needs QK_FAULTS); a no-op otherwise.
TEST(DosFaultChild, WritesUntilKilled) {
    if (getenv("QK_FAULTS") == nullptr) GTEST_SKIP();
    char tmpl[] = "/tmp/qk-fault-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // The new process has none of the fixture's setup, so it maps D: to a directory of its own.
    dos_path_reset((std::string("C=/;D=") + tmpl).c_str());
    int16_t c = -1;
    ASSERT_EQ(dos_create("D:\\CHILD.DAT", 0, &c), 0);
    // The file stays usable through its open handle after its name is gone. It has to be removed
    // now, since nothing runs after the kill.
    unlink((std::string(tmpl) + "/CHILD.DAT").c_str());
    rmdir(tmpl);
    uint32_t n = 0;
    dos_write(c, "W", 1, &n);
    // If the write returns, this fails the test and the process exits normally, which the parent
    // notices because no signal ended it.
    FAIL() << "still alive after the first write";
}

} // namespace
