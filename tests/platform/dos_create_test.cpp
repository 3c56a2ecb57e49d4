// Making files: new files are the owner's and the group's only, a link at
// the name is never written through, an existing file keeps its mode, and
// a scratch file is only ever a new one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos_file.h"
#include "platform/dos_file_info.h"
#include "tests/platform/dos_test_dir.h"

namespace {

// Sets the process's umask for one test.
struct umask_for_test {
    mode_t saved;
    explicit umask_for_test(mode_t mask) : saved(umask(mask)) {}
    ~umask_for_test() { umask(saved); }
};

class DosCreate : public DosScratch {
protected:
    mode_t mode_of(const std::string& rel) {
        struct stat st {};
        EXPECT_EQ(lstat((root + "/" + rel).c_str(), &st), 0) << rel;
        return st.st_mode & 07777;
    }
    bool is_link(const std::string& rel) {
        struct stat st {};
        return lstat((root + "/" + rel).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    // Creates through the given service, writes "new", closes; the DOS code.
    uint16_t make(uint16_t (*create)(const char*, uint16_t, int16_t*), const char* path, uint16_t attributes = 0) {
        int16_t h = -1;
        uint16_t rc = create(path, attributes, &h);
        if (rc != DOS_OK) return rc;
        uint32_t done = 0;
        EXPECT_EQ(dos_write(h, "new", 3, &done), 0);
        EXPECT_EQ(dos_close(h), 0);
        return DOS_OK;
    }
};

TEST_F(DosCreate, NewFilesBelongToTheOwnerAndTheGroupOnly) {
    struct mode_case {
        mode_t umask;
        uint16_t attributes;
        mode_t mode;
    } cases[] = {
        {0, 0, 0660},
        {022, 0, 0640},  // the usual umask: never readable by others
        {077, 0, 0600},
        {0, DOS_ATTR_READ_ONLY, 0440},
    };
    int n = 0;
    for (const mode_case& c : cases) {
        umask_for_test mask(c.umask);
        const std::string name = "NEW" + std::to_string(n++) + ".DAT";
        ASSERT_EQ(make(dos_create, ("D:\\" + name).c_str(), c.attributes), 0);
        EXPECT_EQ(mode_of(name), c.mode) << name;
        const std::string scratch = "NEW" + std::to_string(n++) + ".$$$";
        ASSERT_EQ(make(dos_create_new, ("D:\\" + scratch).c_str(), c.attributes), 0);
        EXPECT_EQ(mode_of(scratch), c.mode) << scratch;
    }
}

TEST_F(DosCreate, AnExistingFileIsCutButKeepsItsMode) {
    touch("OLD.DAT", "old contents");
    ASSERT_EQ(chmod((root + "/OLD.DAT").c_str(), 0604), 0);
    ASSERT_EQ(make(dos_create, "D:\\OLD.DAT"), 0);
    EXPECT_EQ(read_linux("OLD.DAT"), "new");
    EXPECT_EQ(mode_of("OLD.DAT"), 0604u);
}

TEST_F(DosCreate, ALinkAtTheNameIsNeverWrittenThrough) {
    // The link's target lies outside the data directory, as another user's
    // file would; a dangling link would make a file wherever it points.
    scratch_dir outside{"qk-outside"};
    ASSERT_FALSE(outside.path.empty());
    const std::string target = outside.path + "/victim";
    std::ofstream(target) << "precious";
    const std::string absent = outside.path + "/made-through-link";
    ASSERT_EQ(symlink(target.c_str(), (root + "/QKIOERR.OR").c_str()), 0);
    ASSERT_EQ(symlink(absent.c_str(), (root + "/KINREC1.K1").c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), (root + "/KINREC.$$$").c_str()), 0);

    EXPECT_EQ(make(dos_create, "D:\\QKIOERR.OR"), DOS_EACCESS);
    EXPECT_EQ(make(dos_create, "D:\\KINREC1.K1"), DOS_EACCESS);
    EXPECT_EQ(make(dos_create_new, "D:\\KINREC.$$$"), DOS_EEXISTS);
    EXPECT_EQ(make(dos_create_new, "D:\\KINREC1.K1"), DOS_EEXISTS) << "a dangling link takes the name too";

    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_FALSE(std::filesystem::exists(absent));
    EXPECT_TRUE(is_link("QKIOERR.OR") && is_link("KINREC1.K1") && is_link("KINREC.$$$"));
}

TEST_F(DosCreate, ANewFileOnlyWhereTheNameIsFree) {
    touch("SCRATCH.$$$", "another's");
    EXPECT_EQ(make(dos_create_new, "D:\\SCRATCH.$$$"), DOS_EEXISTS);
    EXPECT_EQ(read_linux("SCRATCH.$$$"), "another's");
    std::filesystem::create_directory(root + "/DIR.$$$");
    EXPECT_EQ(make(dos_create_new, "D:\\DIR.$$$"), DOS_EEXISTS);
    ASSERT_EQ(make(dos_create_new, "D:\\FREE.$$$"), 0);
    EXPECT_EQ(read_linux("FREE.$$$"), "new");
}

TEST_F(DosCreate, AReplacementTakesTheOldFilesModeWithinTheWidest) {
    umask_for_test mask(077);
    struct copy_case {
        mode_t old_mode;
        uint16_t widest;
        mode_t mode;
    } cases[] = {
        {0640, 0660, 0640},
        {0660, 0660, 0660},  // wider than the umask gave the new file: the old file's mode
        {0666, 0660, 0660},  // never wider than the widest
        {0604, 0777, 0604},
    };
    for (const copy_case& c : cases) {
        touch("KINREC.CFG", "old");
        ASSERT_EQ(chmod((root + "/KINREC.CFG").c_str(), c.old_mode), 0);
        int16_t h = -1;
        ASSERT_EQ(dos_create_new("D:\\KINREC.$$$", 0, &h), 0);
        EXPECT_EQ(dos_copy_permissions(h, "D:\\KINREC.CFG", c.widest), 0);
        EXPECT_EQ(mode_of("KINREC.$$$"), c.mode) << std::oct << c.old_mode;
        EXPECT_EQ(dos_close(h), 0);
        ASSERT_EQ(dos_delete("D:\\KINREC.$$$"), 0);
    }
    // Without an old file the new one keeps the mode it was made with.
    int16_t h = -1;
    ASSERT_EQ(dos_create_new("D:\\FRESH.$$$", 0, &h), 0);
    EXPECT_EQ(dos_copy_permissions(h, "D:\\FRESH.CFG", 0660), 0);
    EXPECT_EQ(mode_of("FRESH.$$$"), 0600u);
    EXPECT_EQ(dos_close(h), 0);
}

}  // namespace
