/*
 * Checks that a block file can be created, mapped again from its 32-bit value alone, and removed,
 * and that attaching gives null once the file or its directory is no longer as it was made. The
 * path depends on the environment, so one fixture points XDG_RUNTIME_DIR at a scratch directory,
 * while the other unsets it and points TMPDIR there; both put the old settings back. A mapping
 * outlives the removal of its file, so the tests unmap each block themselves.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/block_file.h"
#include "tests/platform/dos_test_dir.h"

namespace {

class BlockFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        runtime = scratch.path;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // Copied into a string, because the setenv below may make the pointer from getenv invalid.
        saved = old != nullptr ? old : "";
        // Kept apart from the text, so that a variable that was set but empty is not taken for one
        // that was unset.
        had = old != nullptr;
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override {
        if (had) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
    }
    scratch_dir scratch{"qk-run"};
    std::string runtime, saved;
    bool had = false;
};

TEST_F(BlockFile, CreateAttachShareAndRemove) {
    uint32_t value = 0;
    uint8_t* block = nullptr;
    ASSERT_EQ(block_file_create(&value, &block), 0);
    // Each of the eight 4-bit groups is at most 9, so the value printed in hex has decimal digits
    // only, as 0x12345678 would.
    for (int i = 0; i < 8; ++i) EXPECT_LE((value >> (4 * i)) & 15u, 9u);
    std::string name = block_file_name(value);
    // rfind with position 0 looks only at the start, so this checks that the name begins with the
    // session directory.
    EXPECT_EQ(name.rfind(runtime + "/qkgv/gv-", 0), 0u);
    struct stat st {};
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    // The mask keeps the permission and special bits and drops the file type, which st_mode also
    // holds.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, BLOCK_FILE_SIZE);
    ASSERT_EQ(stat((runtime + "/qkgv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // Compared as 13 raw bytes: the header contains NULs, and a string comparison would stop after
    // the eight letters.
    EXPECT_EQ(std::memcmp(block, "TOLMARIN\0\x1B\x02\0\0", 13), 0);
    uint8_t* again = block_file_attach(value);
    ASSERT_NE(again, nullptr);
    // Byte 13 is the first after the header compared above, so the write leaves the signature
    // whole.
    block[13] = 'X';
    EXPECT_EQ(again[13], 'X'); // one block, two mappings
    EXPECT_EQ(block_file_remove(value), 0);
    EXPECT_EQ(block_file_attach(value), nullptr);
    munmap(block, BLOCK_FILE_SIZE);
    munmap(again, BLOCK_FILE_SIZE);
}

TEST_F(BlockFile, EveryRejectionCountsAsNoBlock) {
    struct rejection {
        const char* what;
        // Gets the path of a freshly made block and spoils one thing about it; attaching must then
        // give null.
        std::function<void(const std::string&)> spoil;
    } cases[] = {
        {"missing file", [](const std::string& f) { unlink(f.c_str()); }},
        {"wrong owner", [](const std::string& f) { ASSERT_EQ(chown(f.c_str(), 65534, 65534), 0); }},
        {"mode 0666", [](const std::string& f) { chmod(f.c_str(), 0666); }},
        {"wrong signature", [](const std::string& f) {
             // "r+" writes over the file without cutting it, so the size stays right and only the
             // last letter of the signature changes.
             FILE* out = std::fopen(f.c_str(), "r+");
             std::fputs("TOLMARIX", out);
             std::fclose(out);
         }},
        {"short file", [](const std::string& f) { ASSERT_EQ(truncate(f.c_str(), BLOCK_SIZE), 0); }},
        {"symbolic link", [](const std::string& f) {
             // The link leads to the untouched file, so the link itself is the only thing wrong.
             std::string real = f + ".real";
             rename(f.c_str(), real.c_str());
             symlink(real.c_str(), f.c_str());
         }},
    };
    for (const rejection& r : cases) {
        if (std::strcmp(r.what, "wrong owner") == 0 && geteuid() != 0) continue; // needs root to give away
        uint32_t value = 0;
        uint8_t* block = nullptr;
        ASSERT_EQ(block_file_create(&value, &block), 0);
        // This mapping is not needed: the attach below would make one of its own.
        munmap(block, BLOCK_FILE_SIZE);
        std::string name = block_file_name(value);
        r.spoil(name);
        EXPECT_EQ(block_file_attach(value), nullptr) << r.what;
        unlink(name.c_str());
        // Only the link case leaves this second file; in the others unlink just fails.
        unlink((name + ".real").c_str());
    }
    // A session directory others may enter is not used at all.
    chmod((runtime + "/qkgv").c_str(), 0755);
    uint32_t value = 0;
    uint8_t* block = nullptr;
    // The directory is now open to others, so creating is refused as well as attaching.
    EXPECT_EQ(block_file_create(&value, &block), DOS_EACCESS);
    EXPECT_EQ(block_file_attach(value), nullptr);
}

// Without XDG_RUNTIME_DIR each block has a private directory of its own in
// the temporary directory, which no other user can have made first.
class BlockFileWithoutRuntimeDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* old = std::getenv(name);
            // Holds the name, whether it was set, and the old text, or an empty one if it was not.
            saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
        }
        unsetenv("XDG_RUNTIME_DIR");
        setenv("TMPDIR", scratch.path.c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, had, value] : saved) {
            if (had) setenv(name.c_str(), value.c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    int entries() {
        int n = 0;
        // exists() follows links, so a link that leads nowhere is not counted.
        for (const auto& e : std::filesystem::directory_iterator(scratch.path)) n += e.exists() ? 1 : 0;
        return n;
    }
    scratch_dir scratch{"qk-tmp"};
    std::vector<std::tuple<std::string, bool, std::string>> saved;
};

TEST_F(BlockFileWithoutRuntimeDir, EachBlockHasAPrivateDirectoryFoundAgainFromItsValue) {
    // What another user could make first under a name known in advance.
    const std::string uid = std::to_string(geteuid());
    // These names can be worked out beforehand; the block's own directory also has its value in
    // the name, so it does not collide with them.
    for (const std::string& taken : {"/qkgv-" + uid, std::string("/qkgv")}) {
        ASSERT_EQ(mkdir((scratch.path + taken).c_str(), 0777), 0);
        // The mode given to mkdir is cut by the umask, so it is set again in full.
        ASSERT_EQ(chmod((scratch.path + taken).c_str(), 0777), 0);
    }
    uint32_t value = 0;
    uint8_t* block = nullptr;
    ASSERT_EQ(block_file_create(&value, &block), 0) << "a directory made by another blocks nothing";
    const std::string name = block_file_name(value);
    char dir_name[48];
    // The value is padded to eight digits, so 0x1234 would give "00001234".
    std::snprintf(dir_name, sizeof dir_name, "/qkgv-%s-%08x", uid.c_str(), value);
    const std::string dir = scratch.path + dir_name;
    // The last part is taken from the name itself, so this checks only that the file lies directly
    // in that directory.
    EXPECT_EQ(name, dir + "/" + name.substr(dir.size() + 1));
    struct stat st {};
    // lstat does not follow links, so a link in this place would not pass as a directory.
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    uint8_t* again = block_file_attach(value);
    ASSERT_NE(again, nullptr) << "found again from the value alone";
    munmap(again, BLOCK_FILE_SIZE);

    // The directory is checked as the file is: opened to others, or a link
    // in its place, and there is no block.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    EXPECT_EQ(block_file_attach(value), nullptr);
    ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
    ASSERT_EQ(rename(dir.c_str(), (dir + ".real").c_str()), 0);
    // The link leads to the same directory with its mode back at 0700, so only the link can be the
    // reason for the refusal.
    ASSERT_EQ(symlink((dir + ".real").c_str(), dir.c_str()), 0);
    EXPECT_EQ(block_file_attach(value), nullptr);
    // Takes away the link, not the directory behind it; the rename then restores the path that the
    // removal below needs.
    unlink(dir.c_str());
    ASSERT_EQ(rename((dir + ".real").c_str(), dir.c_str()), 0);

    // Removing the block removes its directory.
    EXPECT_EQ(block_file_remove(value), 0);
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(entries(), 2) << "only the two directories made above are left";
    munmap(block, BLOCK_FILE_SIZE);
}

TEST(BlockSignature, BothForms) {
    uint8_t nul_form[9] = {'T', 'O', 'L', 'M', 'A', 'R', 'I', 'N', 0};
    uint8_t counted[9] = {8, 'T', 'O', 'L', 'M', 'A', 'R', 'I', 'N'};
    // A leading count must match the eight letters of the name, so 7 is refused.
    uint8_t wrong[9] = {7, 'T', 'O', 'L', 'M', 'A', 'R', 'I', 'N'};
    EXPECT_TRUE(block_has_signature(nul_form));
    EXPECT_TRUE(block_has_signature(counted));
    EXPECT_FALSE(block_has_signature(wrong));
}

} // namespace
