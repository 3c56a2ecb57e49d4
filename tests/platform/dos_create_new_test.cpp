// Function 5Bh: a file made only where there is none, so that two stations
// making the same file at once never cut what the first wrote into it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/dos_file.h"
#include "tests/platform/dos_test_dir.h"

namespace {

class DosCreateNew : public DosScratch {};

TEST_F(DosCreateNew, MakesOnlyAFileThatIsNotThere) {
    int16_t h = -1;
    ASSERT_EQ(dos_create_new("D:\\SEQ", 0, &h), 0);
    uint32_t done = 0;
    ASSERT_EQ(dos_write(h, "12345678", 8, &done), 0);
    // Compatibility mode: while it is open, no other open is let in.
    int16_t other = -1;
    EXPECT_EQ(dos_open("D:\\SEQ", DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &other), DOS_EACCESS);
    ASSERT_EQ(dos_close(h), 0);
    struct again_case {
        const char* what;
        const char* path;
        uint16_t rc;
    } cases[] = {
        {"a file of that name", "D:\\SEQ", DOS_EEXISTS},
        {"a device name", "D:\\NUL", DOS_EEXISTS},
        {"a directory on the way that is not there", "D:\\NONE\\SEQ", DOS_ENOPATH},
    };
    for (const again_case& c : cases) {
        EXPECT_EQ(dos_create_new(c.path, 0, &h), c.rc) << c.what;
    }
    EXPECT_EQ(read_linux("SEQ"), "12345678");  // never cut
}

}  // namespace
