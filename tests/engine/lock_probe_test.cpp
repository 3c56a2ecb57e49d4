// The lock probe before each transfer: a handle whose open refuses every
// other open (the modes exclusive mode uses) can meet no other station's
// lock and goes without it; a deny-none handle still meets one.
#include <fcntl.h>
#include <unistd.h>

#include "engine_fixture.h"
#include "platform/dos_file.h"

namespace {

using LockProbe = EngineTest;

uint16_t read_at(int16_t handle, int64_t offset, uint32_t count) {
    uint8_t buffer[64];
    uint32_t done = 0;
    uint16_t code = dos_seek(handle, offset, DOS_SEEK_SET, nullptr);
    return code != 0 ? code : dos_read(handle, buffer, count, &done);
}

// P.DAT (100 bytes) opened twice deny-none, as two stations would.
void open_two(int16_t* mine, int16_t* other) {
    const uint8_t deny_none = DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE;
    ASSERT_EQ(dos_open("D:\\P.DAT", deny_none, mine), 0);
    ASSERT_EQ(dos_open("D:\\P.DAT", deny_none, other), 0);
}

}  // namespace

TEST_F(LockProbe, DenyAllHandlesSkipItAndDenyNoneHandlesMeetAnotherStationsLock) {
    write_bytes("P.DAT", std::vector<uint8_t>(100, 7));
    const uint8_t deny_none = DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_NONE;
    int16_t mine = -1;
    int16_t other = -1;
    ASSERT_EQ(dos_open("D:\\P.DAT", deny_none, &mine), 0);
    ASSERT_EQ(dos_open("D:\\P.DAT", deny_none, &other), 0);
    ASSERT_EQ(dos_lock(other, 10, 4, false), 0);
    EXPECT_EQ(read_at(mine, 8, 8), DOS_ELOCK);
    EXPECT_EQ(read_at(mine, 20, 8), 0);
    dos_close(other);
    dos_close(mine);

    // A lock the platform would never let stand beside a deny-all open
    // (taken here outside it): the deny-all handles do not look for it.
    const int raw = open((root + "/P.DAT").c_str(), O_RDWR);
    ASSERT_GE(raw, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 10;
    fl.l_len = 4;
    ASSERT_EQ(fcntl(raw, F_OFD_SETLK, &fl), 0);
    for (uint8_t mode : {uint8_t{DOS_ACCESS_READ_WRITE | DOS_SHARE_COMPAT},
                         uint8_t{DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_ALL}}) {
        int16_t sole = -1;
        ASSERT_EQ(dos_open("D:\\P.DAT", mode, &sole), 0);
        EXPECT_EQ(read_at(sole, 8, 8), 0) << int{mode};
        dos_close(sole);
    }
    // A file made (compatibility mode, as the engine makes its files).
    int16_t made = -1;
    ASSERT_EQ(dos_create("D:\\Q.DAT", 0, &made), 0);
    const int raw_made = open((root + "/Q.DAT").c_str(), O_RDWR);
    ASSERT_EQ(fcntl(raw_made, F_OFD_SETLK, &fl), 0);
    uint32_t done = 0;
    EXPECT_EQ(dos_write(made, "0123456789ABCDEF", 16, &done), 0);
    EXPECT_EQ(done, 16u);
    dos_close(made);
    close(raw_made);
    int16_t shared = -1;
    ASSERT_EQ(dos_open("D:\\P.DAT", deny_none, &shared), 0);
    EXPECT_EQ(read_at(shared, 8, 8), DOS_ELOCK);
    dos_close(shared);
    close(raw);
}

TEST_F(LockProbe, AHandleHoldingTheWholeRegionSkipsItAndStillMeetsALockBeyondIt) {
    write_bytes("P.DAT", std::vector<uint8_t>(100, 7));
    int16_t mine = -1;
    int16_t other = -1;
    ASSERT_NO_FATAL_FAILURE(open_two(&mine, &other));
    ASSERT_EQ(dos_lock(mine, 0, 20, false), 0);
    ASSERT_EQ(dos_lock(other, 20, 4, false), 0);
    EXPECT_EQ(read_at(mine, 0, 20), 0);          // within the region held
    EXPECT_EQ(read_at(mine, 4, 8), 0);
    EXPECT_EQ(read_at(mine, 16, 8), DOS_ELOCK);  // reaches the other's lock
    EXPECT_EQ(read_at(other, 0, 8), DOS_ELOCK);  // the holder keeps the others out
    uint32_t done = 0;
    ASSERT_EQ(dos_seek(mine, 2, DOS_SEEK_SET, nullptr), 0);
    EXPECT_EQ(dos_write(mine, "0123", 4, &done), 0);
    EXPECT_EQ(done, 4u);
    ASSERT_EQ(dos_lock(mine, 0, 20, true), 0);
    EXPECT_EQ(read_at(other, 0, 8), 0);          // let go: the others read it again
    dos_close(other);
    dos_close(mine);
}
