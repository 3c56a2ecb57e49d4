/*
 * Checks the DOS devices on three levels: which names count as a device, the dos_device calls on
 * an open device, and the DOS handle calls that reach a device by its name. LPT2 prints to
 * whatever QK_LPT2 holds, a file path or a command after a bar, so the printer tests set that
 * variable before they open the device. The environment belongs to the whole process, so the
 * Printer fixture clears these variables around its tests. Console output goes through a
 * replaceable function pointer, which the last test swaps for its own and puts back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/devices.h"
#include "platform/dos_error.h"
#include "platform/dos_file.h"

namespace {

TEST(DeviceNames, MatchedAsDos) {
    // Directory, extension and trailing colon are dropped before the compare, and what is left
    // must match whole: "C:\\ACCT\\LPT1.TXT" leaves LPT1, while CONFIG.SYS leaves CONFIG, which is
    // not CON. "C:" leaves no name at all.
    struct Case { const char* path; dos_device_id id; } cases[] = {
        {"PRN", DOS_DEVICE_LPT1},     {"prn", DOS_DEVICE_LPT1},      {"LPT1", DOS_DEVICE_LPT1},
        {"lpt2", DOS_DEVICE_LPT2},    {"LPT3:", DOS_DEVICE_LPT3},    {"C:\\ACCT\\LPT1.TXT", DOS_DEVICE_LPT1},
        {"con", DOS_DEVICE_CON},      {"CON.DAT", DOS_DEVICE_CON},   {"d:/out/nul", DOS_DEVICE_NUL},
        {"CONFIG.SYS", DOS_DEVICE_NONE}, {"LPT4", DOS_DEVICE_NONE}, {"PRNX", DOS_DEVICE_NONE},
        {"REPORT.TXT", DOS_DEVICE_NONE}, {"", DOS_DEVICE_NONE},     {"C:", DOS_DEVICE_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(dos_device_from_path(c.path), c.id) << c.path;
}

class Printer : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/qk-dev-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // A status inherited from the caller's environment would make the writes below fail.
        unsetenv("QK_LPT2_STATUS");
        // In seconds; short, so that the stalled command's test ends soon.
        setenv("QK_DEVICE_TIMEOUT", "0.3", 1);
    }
    void TearDown() override {
        unsetenv("QK_LPT2");
        unsetenv("QK_LPT2_STATUS");
        unsetenv("QK_DEVICE_TIMEOUT");
        std::filesystem::remove_all(dir);
    }
    // A missing file reads as an empty string, so a comparison with expected text fails instead of
    // the helper.
    std::string read(const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    uint16_t write(dos_device* d, const std::string& text, uint32_t* done) {
        return dos_device_write(d, text.data(), uint32_t(text.size()), done);
    }
    std::string dir;
};

TEST_F(Printer, FileTargetIsAppended) {
    setenv("QK_LPT2", (dir + "/lpt2.txt").c_str(), 1);
    // The device is opened and closed twice; a second open that cut the file would leave one page
    // of 6 bytes instead of two.
    for (int i = 0; i < 2; ++i) {
        dos_device* d = nullptr;
        ASSERT_EQ(dos_device_open(DOS_DEVICE_LPT2, &d), DOS_OK);
        uint32_t done = 0;
        EXPECT_EQ(write(d, "page\r\n", &done), DOS_OK);
        EXPECT_EQ(done, 6u);
        EXPECT_EQ(dos_device_close(d), DOS_OK);
    }
    EXPECT_EQ(read("lpt2.txt"), "page\r\npage\r\n");
    EXPECT_EQ(std::filesystem::status(dir + "/lpt2.txt").permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

TEST_F(Printer, CommandGetsEveryByteWithoutAShell) {
    // "$HOME" would be expanded by a shell; the command gets it as written.
    setenv("QK_LPT2", ("|tee " + dir + "/out$HOME.txt").c_str(), 1);
    dos_device* d = nullptr;
    ASSERT_EQ(dos_device_open(DOS_DEVICE_LPT2, &d), DOS_OK);
    std::string big(300000, 'x');  // more than a pipe holds
    uint32_t done = 0;
    EXPECT_EQ(write(d, big, &done), DOS_OK);
    EXPECT_EQ(done, big.size());
    // The file is compared right after this, so the close has to wait until tee has taken its
    // input to the end and exited.
    EXPECT_EQ(dos_device_close(d), DOS_OK);
    EXPECT_EQ(read("out$HOME.txt"), big);
}

// The command exits without reading. The text must be larger than the pipe: a short one could fit
// in the buffer and seem written although nobody takes it.
TEST_F(Printer, DeadCommandIsAWriteError) {
    setenv("QK_LPT2", "|true", 1);
    dos_device* d = nullptr;
    ASSERT_EQ(dos_device_open(DOS_DEVICE_LPT2, &d), DOS_OK);
    std::string big(300000, 'x');
    uint32_t done = 0;
    EXPECT_NE(write(d, big, &done), DOS_OK);  // EPIPE, not SIGPIPE
    EXPECT_LT(done, big.size());
    dos_device_close(d);
}

// sleep never reads its input, so the pipe fills and the write can go no further. It gives up
// after the 0.3 seconds set in SetUp, long before the command's 3 seconds are over.
TEST_F(Printer, StalledCommandTimesOut) {
    setenv("QK_LPT2", "|sleep 3", 1);
    dos_device* d = nullptr;
    ASSERT_EQ(dos_device_open(DOS_DEVICE_LPT2, &d), DOS_OK);
    std::string big(300000, 'x');
    uint32_t done = 0;
    EXPECT_EQ(write(d, big, &done), DOS_EWRITE_FAULT);
    EXPECT_LT(done, big.size());
    EXPECT_NE(dos_device_close(d), DOS_OK);  // still running after the timeout: ended
}

TEST_F(Printer, MissingCommandFailsToOpen) {
    setenv("QK_LPT2", "|/nonexistent/printer-command", 1);
    dos_device* d = nullptr;
    EXPECT_NE(dos_device_open(DOS_DEVICE_LPT2, &d), DOS_OK);
    // The pointer stays null on failure, so there is nothing to close.
    EXPECT_EQ(d, nullptr);
}

TEST_F(Printer, StatusIsReadOnEveryCall) {
    setenv("QK_LPT2", (dir + "/lpt2.txt").c_str(), 1);
    dos_device* d = nullptr;
    ASSERT_EQ(dos_device_open(DOS_DEVICE_LPT2, &d), DOS_OK);
    uint32_t done = 0;
    struct Case { const char* status; uint16_t write_rc; } cases[] = {
        {"offline", DOS_ENOT_READY}, {"paper", DOS_EWRITE_FAULT}, {"ready", DOS_OK}};
    // One open device meets three states in turn. The two refused writes must leave nothing
    // behind, so the file ends with the single "x" of the ready state.
    for (const auto& c : cases) {
        setenv("QK_LPT2_STATUS", c.status, 1);
        EXPECT_EQ(write(d, "x", &done), c.write_rc) << c.status;
    }
    dos_device_close(d);
    EXPECT_EQ(read("lpt2.txt"), "x");
}

TEST_F(Printer, DosHandlesOfADeviceNameReachTheDevice) {
    // The name is a device wherever it stands and whatever its extension:
    // nothing named LPT2 appears in the directory.
    setenv("QK_LPT2", (dir + "/printed").c_str(), 1);
    // Turns the scratch directory into a DOS path: "/tmp/a" becomes "C:\\tmp\\a".
    std::string dos_dir = "C:" + dir;
    for (char& c : dos_dir)
        if (c == '/') c = '\\';
    int16_t handle = -1, copy = -1;
    ASSERT_EQ(dos_create((dos_dir + "\\lpt2.txt").c_str(), 0, &handle), DOS_OK);
    uint32_t done = 0;
    EXPECT_EQ(dos_write(handle, "one\r\n", 5, &done), DOS_OK);
    EXPECT_EQ(done, 5u);
    // A duplicate keeps the device open until the last handle closes.
    ASSERT_EQ(dos_dup(handle, &copy), DOS_OK);
    EXPECT_EQ(dos_close(handle), DOS_OK);
    EXPECT_EQ(dos_write(copy, "two", 3, &done), DOS_OK);
    char in[8];
    // Reading from the printer is no error; it gives no bytes, as at the end of a file.
    EXPECT_EQ(dos_read(copy, in, sizeof in, &done), DOS_OK);
    EXPECT_EQ(done, 0u);
    setenv("QK_LPT2_STATUS", "offline", 1);
    EXPECT_EQ(dos_write(copy, "x", 1, &done), DOS_ENOT_READY);
    EXPECT_EQ(dos_close(copy), DOS_OK);
    EXPECT_EQ(read("printed"), "one\r\ntwo");
    // Linux names are case-sensitive, so both spellings have to be looked for.
    EXPECT_FALSE(std::filesystem::exists(dir + "/lpt2.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/LPT2.TXT"));

    // A printer command that fails reports it at the last close.
    setenv("QK_LPT2_STATUS", "ready", 1);
    // Nothing is written to this command, so its exit status is the one thing that can make the
    // close fail.
    setenv("QK_LPT2", "|false", 1);
    ASSERT_EQ(dos_open("LPT2", DOS_ACCESS_WRITE, &handle), DOS_OK);
    EXPECT_NE(dos_close(handle), DOS_OK);

    ASSERT_EQ(dos_create("nul", 0, &handle), DOS_OK);
    EXPECT_EQ(dos_write(handle, "gone", 4, &done), DOS_OK);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(dos_close(handle), DOS_OK);
}

TEST(ConsoleDevice, WritesThroughTheTeletype) {
    // Static, because a lambda that captures nothing is needed for the function pointer, and such
    // a lambda can still reach a static variable.
    static std::string seen;
    auto saved = dos_device_console_writer;
    dos_device_console_writer = [](const char* text, size_t length) { seen.append(text, length); };
    dos_device* d = nullptr;
    ASSERT_EQ(dos_device_open(DOS_DEVICE_CON, &d), DOS_OK);
    uint32_t done = 0;
    EXPECT_EQ(dos_device_write(d, "hello\r\n", 7, &done), DOS_OK);
    EXPECT_EQ(done, 7u);
    dos_device_close(d);
    dos_device_console_writer = saved;
    EXPECT_EQ(seen, "hello\r\n");
    ASSERT_EQ(dos_device_open(DOS_DEVICE_NUL, &d), DOS_OK);
    EXPECT_EQ(dos_device_write(d, "gone", 4, &done), DOS_OK);
    EXPECT_EQ(done, 4u);
    dos_device_close(d);
}

}  // namespace
