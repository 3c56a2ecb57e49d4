/*
 * Stores fixed-size marked blocks in a settings file on a scratch D: drive and checks the bytes,
 * modes and error codes that result. Two helpers encode a block into a string, a third stores it
 * under a DOS path, and the tests read the same file back from the host side under root. Most
 * tests name the file explicitly. Those of the last fixture let it be derived from the program's
 * own path, a global which that fixture redirects and puts back.
 */
#include "forms/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/shared_block.h"
#include "forms/settings_block.h"
#include "platform/dos_file.h"
#include "tests/platform/dos_test_dir.h"

namespace {

using SettingsFile = DosScratch;

// The length is passed explicitly because a block holds zero bytes: layout 2 and delay 600 end in
// 00 02 58 02, and a string built up to the first zero would lose them.
std::string settings_bytes(uint8_t layout, int16_t delay) {
    uint8_t b[EXE_SETTINGS_SIZE];
    exe_encode_settings({layout, delay}, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}
// The block has the same size whatever the password's length, so a new one can overwrite an old
// one without moving what follows.
std::string password_bytes(const char* pw) {
    uint8_t b[EXE_PASSWORD_SIZE];
    exe_encode_password(pw, b);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}
uint16_t store(const std::string& block) {
    return exe_store_block_to("D:\\KINREC.CFG", reinterpret_cast<const uint8_t*>(block.data()),
                              block.size());
}

TEST(SettingsPath, BesideTheProgram) {
    char out[81];
    exe_settings_path(out, sizeof out, "C:\\QK\\KINREC.EXE");
    EXPECT_STREQ(out, "C:\\QK\\KINREC.CFG");
    // The dot here belongs to the directory, so nothing is cut and .CFG is appended. Taking the
    // last dot of the whole path would give C:\QK.CFG.
    exe_settings_path(out, sizeof out, "C:\\QK.D\\KINREC");
    EXPECT_STREQ(out, "C:\\QK.D\\KINREC.CFG");
}

TEST_F(SettingsFile, MissingFileKeepsTheShippedValues) {
    uint8_t block[EXE_SETTINGS_SIZE];
    // The buffer goes in holding the defaults, and a load that finds no file must leave them
    // there; the caller needs no fallback of its own.
    exe_encode_settings({0, 150}, block);
    EXPECT_EQ(exe_load_block_from("D:\\KINREC.CFG", block, sizeof block), DOS_ENOFILE);
    exe_settings s{};
    ASSERT_TRUE(exe_decode_settings(block, &s));
    EXPECT_EQ(s.saver_delay, 150);
}

TEST_F(SettingsFile, BlocksAreStoredInPlaceOrAfterTheOthers) {
    ASSERT_EQ(store(settings_bytes(1, 300)), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(1, 300));
    ASSERT_EQ(store(password_bytes("SECRET")), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(1, 300) + password_bytes("SECRET"));
    // Same marker and same size as the first block, so it replaces that one at offset 0 and the
    // password block behind it stays put.
    ASSERT_EQ(store(settings_bytes(2, 0)), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(2, 0) + password_bytes("SECRET"));
    EXPECT_FALSE(std::filesystem::exists(root + "/KINREC.$$$"));

    uint8_t block[EXE_SETTINGS_SIZE];
    // The buffer is input as well as output: its marker selects the block to load. The values 0
    // and 150 differ from the stored 2 and 0, so a load that copied nothing would show.
    exe_encode_settings({0, 150}, block);
    ASSERT_EQ(exe_load_block_from("D:\\KINREC.CFG", block, sizeof block), 0);
    exe_settings s{};
    ASSERT_TRUE(exe_decode_settings(block, &s));
    EXPECT_EQ(s.layout_count, 2);
    EXPECT_EQ(s.saver_delay, 0);
    uint8_t pw[EXE_PASSWORD_SIZE];
    exe_encode_password("", pw);
    ASSERT_EQ(exe_load_block_from("D:\\KINREC.CFG", pw, sizeof pw), 0);
    char text[EXE_PASSWORD_MAX + 1];
    ASSERT_TRUE(exe_decode_password(pw, text));
    EXPECT_STREQ(text, "SECRET");
}

TEST_F(SettingsFile, UnchangedValuesLeaveTheFileAlone) {
    // The block starts at offset 13, behind text that is no block, so it has to be found by
    // searching.
    touch("KINREC.CFG", "header bytes " + settings_bytes(3, 600) + " trailer");
    struct stat before {};
    ASSERT_EQ(stat((root + "/KINREC.CFG").c_str(), &before), 0);
    ASSERT_EQ(store(settings_bytes(3, 600)), 0);
    struct stat after {};
    ASSERT_EQ(stat((root + "/KINREC.CFG").c_str(), &after), 0);
    // Equal inode numbers show the file was not replaced by a new one with the same contents,
    // which comparing bytes alone would miss.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(read_linux("KINREC.CFG"), "header bytes " + settings_bytes(3, 600) + " trailer");
    // A changed value is written over the block found among other bytes.
    ASSERT_EQ(store(settings_bytes(3, 5)), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), "header bytes " + settings_bytes(3, 5) + " trailer");
}

TEST_F(SettingsFile, FailedStoresSayWhy) {
    // The temporary string lives until the end of the full expression, so its data pointer stays
    // valid during the call.
    EXPECT_EQ(exe_store_block_to("D:\\NONE\\KINREC.CFG",
                                 reinterpret_cast<const uint8_t*>(settings_bytes(1, 5).data()),
                                 EXE_SETTINGS_SIZE),
              DOS_ENOPATH);
    // A directory under the settings file's name makes the store fail late enough to matter for
    // the scratch file, which must not be left behind. Any nonzero code will do.
    std::filesystem::create_directory(root + "/KINREC.CFG");
    EXPECT_NE(store(settings_bytes(1, 5)), 0);
    EXPECT_FALSE(std::filesystem::exists(root + "/KINREC.$$$"));
    // A block without a marker of at least two characters is refused.
    EXPECT_EQ(store(std::string("\0abc", 4)), DOS_EDATA);
}

TEST_F(SettingsFile, AStoreNeverWritesThroughALinkAndKeepsTheFileToItsGroup) {
    // A link planted at the scratch name, to a file outside: the store
    // neither writes through it nor renames it over the settings file.
    scratch_dir outside{"qk-outside"};
    ASSERT_FALSE(outside.path.empty());
    const std::string victim = outside.path + "/victim";
    // The unnamed stream is destroyed at the end of the statement, so the text is written out
    // before the store runs.
    std::ofstream(victim) << "precious";
    ASSERT_EQ(symlink(victim.c_str(), (root + "/KINREC.$$$").c_str()), 0);
    // With no mask the modes seen below are the store's own choice; a mask of 027, say, would turn
    // 0660 into 0640 by itself. The mask belongs to the whole process, so it is put back at the
    // end.
    const mode_t saved_mask = umask(0);
    ASSERT_EQ(store(settings_bytes(1, 300)), 0);
    struct stat st {};
    // lstat looks at the name itself; stat would follow a link and report its target as a regular
    // file.
    ASSERT_EQ(lstat((root + "/KINREC.CFG").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the settings file is a file of its own, not the planted link";
    EXPECT_EQ(st.st_mode & 07777, 0660u) << "a new settings file: owner and group only";
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(1, 300));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_FALSE(std::filesystem::exists(root + "/KINREC.$$$"));

    // A rewrite keeps the old file's mode, and never lets it be wider than
    // the owner's and the group's: the file may hold the master password.
    struct mode_case {
        mode_t old_mode;
        mode_t mode;
    } cases[] = {{0640, 0640}, {0600, 0600}, {0666, 0660}, {0644, 0640}};
    // Raised before each store, so the values run 2, 3, 4, 5 and differ from the stored one every
    // time. An unchanged block would leave the file alone, and its mode with it.
    int16_t delay = 1;
    for (const mode_case& c : cases) {
        ASSERT_EQ(chmod((root + "/KINREC.CFG").c_str(), c.old_mode), 0);
        ASSERT_EQ(store(settings_bytes(1, ++delay)), 0);
        ASSERT_EQ(stat((root + "/KINREC.CFG").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.old_mode;
    }
    umask(saved_mask);
}

TEST_F(SettingsFile, AScratchFileLeftByAStoreThatDiedIsMadeAnew) {
    touch("KINREC.$$$", "half a store");
    ASSERT_EQ(store(settings_bytes(2, 45)), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(2, 45));
    EXPECT_FALSE(std::filesystem::exists(root + "/KINREC.$$$"));
    // One another station holds is its store in progress: waited for, then given up.
    touch("KINREC.$$$", "");
    int16_t held = -1;
    // The handle stays open with all sharing denied until the checks are done; closing it earlier
    // would make this an abandoned scratch file like the one above.
    ASSERT_EQ(dos_open("D:\\KINREC.$$$", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_ALL, &held), 0);
    EXPECT_EQ(store(settings_bytes(3, 60)), DOS_EACCESS);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(2, 45));
    EXPECT_TRUE(std::filesystem::exists(root + "/KINREC.$$$")) << "another's scratch file is left alone";
    dos_close(held);
}

// The running program's own settings file, beside its program file.
class OwnSettings : public SettingsFile {
protected:
    void SetUp() override {
        SettingsFile::SetUp();
        std::snprintf(saved_path, sizeof saved_path, "%s", gv_own_path);
        std::snprintf(gv_own_path, sizeof gv_own_path, "%s", "D:\\KINREC.EXE");
        saved_block = exe_settings_block;
        saved_hook = exe_report_hook;
        reports = 0;
        // The hook is a plain function pointer, so the lambda can capture nothing and records into
        // static members.
        exe_report_hook = [](uint16_t, const char* path) {
            ++reports;
            reported_path = path;
        };
    }
    void TearDown() override {
        std::snprintf(gv_own_path, sizeof gv_own_path, "%s", saved_path);
        exe_settings_block = saved_block;
        exe_report_hook = saved_hook;
        SettingsFile::TearDown();
    }
    char saved_path[sizeof gv_own_path] = {};
    exe_settings saved_block{};
    void (*saved_hook)(uint16_t, const char*) = nullptr;
    static int reports;
    static std::string reported_path;
};
int OwnSettings::reports = 0;
std::string OwnSettings::reported_path;

TEST_F(OwnSettings, ShippedValuesUntilStoredThenTheStoredOnes) {
    exe_settings_block = {EXE_DEFAULT_LAYOUT_COUNT, EXE_DEFAULT_SAVER_DELAY};
    EXPECT_EQ(exe_load_settings(), DOS_ENOFILE);
    EXPECT_EQ(exe_settings_block.saver_delay, 150);
    EXPECT_EQ(exe_settings_block.layout_count, 0);

    exe_settings_block = {2, 45};
    ASSERT_EQ(exe_store_settings(), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(2, 45));
    // Values other than the stored 2 and 45, so that only a real load can bring those back.
    exe_settings_block = {0, 150};
    ASSERT_EQ(exe_load_settings(), 0);
    EXPECT_EQ(exe_settings_block.layout_count, 2);
    EXPECT_EQ(exe_settings_block.saver_delay, 45);
    EXPECT_EQ(reports, 0);

    // The password block goes beside it, found through its own marker.
    const std::string pw = password_bytes("XYZ");
    ASSERT_EQ(exe_store_block(reinterpret_cast<const uint8_t*>(pw.data()), pw.size()), 0);
    EXPECT_EQ(read_linux("KINREC.CFG"), settings_bytes(2, 45) + pw);
}

TEST_F(OwnSettings, AFailedStoreIsReported) {
    std::snprintf(gv_own_path, sizeof gv_own_path, "%s", "D:\\NONE\\KINREC.EXE");
    EXPECT_EQ(exe_store_settings(), DOS_ENOPATH);
    EXPECT_EQ(reports, 1);
    // The report names the derived settings file, not the program file.
    EXPECT_EQ(reported_path, "D:\\NONE\\KINREC.CFG");
    EXPECT_EQ(exe_load_settings(), DOS_ENOPATH);
    EXPECT_EQ(reports, 1) << "a load that finds nothing keeps the shipped values quietly";
}

}  // namespace
