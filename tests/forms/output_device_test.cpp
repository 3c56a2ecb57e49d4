#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "edit_screen_fixture.h"
#include "forms/output_device.h"
#include "platform/dos_fault.h"
#include "platform/dos_file.h"

namespace {

class OutputDevice : public EditScreen {
protected:
    void SetUp() override {
        EditScreen::SetUp();
        char tmpl[] = "/tmp/qk-dev-writer-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::string dos = "C:" + dir + "/OUT.TXT";
        for (char& c : dos)
            if (c == '/') c = '\\';
        ASSERT_EQ(dos_create(dos.c_str(), 0, &handle), DOS_OK);
        current = this;
        prompts.clear();
        // Each key read notes the line on row 25 at that moment.
        kbd_read_hook = [] () -> uint8_t {
            current->prompts.push_back(current->line(25));
            return scripted_key();
        };
        kbd_poll_hook = [] () -> int { return current->typed_ahead && !pending().empty(); };
        typed_ahead = true;
        dev_print_status = DEV_STATUS_OK;
    }
    void TearDown() override {
        dos_fault_set(nullptr);
        dos_close(handle);
        std::filesystem::remove_all(dir);
        EditScreen::TearDown();
    }
    void faults(const dos_fault_plan& plan) { dos_fault_set(&plan); }
    void empty_file() {
        uint32_t done = 0;
        dos_seek(handle, 0, DOS_SEEK_SET, nullptr);
        dos_write(handle, "", 0, &done);
    }
    std::string written() {
        std::ifstream in(dir + "/OUT.TXT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string centred(const std::string& text) {
        size_t pad = 80 - text.size();
        std::string s = std::string(pad - pad / 2, ' ') + text;
        return s;
    }

public:
    static OutputDevice* current;
    std::string dir;
    int16_t handle = -1;
    std::vector<std::string> prompts;  // row 25 at each key read
    bool typed_ahead = true;           // clear: the queued keys are answers, not typed during output
};
OutputDevice* OutputDevice::current = nullptr;

TEST_F(OutputDevice, FailureThenRetryWritesEverythingOnce) {
    // A write that fails and one the device takes only in part are both
    // failures; Retry sends what has not gone out, so nothing is doubled.
    struct Case {
        const char* name;
        dos_fault_plan plan;
        const char* keys;
        size_t questions;
    } cases[] = {
        {"error", [] { dos_fault_plan p; p.write_fail_at = 1; p.write_fail_code = DOS_EWRITE_FAULT; return p; }(),
         "r", 1},
        {"short", [] { dos_fault_plan p; p.short_write_at = 1; p.short_write_bytes = 2; return p; }(),
         "xR", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        empty_file();
        faults(c.plan);
        keys(c.keys);
        dev_write_text(handle, "hello", true);
        dos_fault_set(nullptr);
        EXPECT_EQ(dev_print_status, DEV_STATUS_OK);
        EXPECT_EQ(written(), "hello\r\n");
        ASSERT_EQ(prompts.size(), c.questions);
        for (const std::string& p : prompts) EXPECT_EQ(p, centred(DEV_FAILURE_TEXT));
        EXPECT_EQ(dev_failure_window, nullptr);
        EXPECT_EQ(line(25), "");  // the line is gone again
        EXPECT_TRUE(pending().empty());
    }
}

TEST_F(OutputDevice, DiskFullIsAFailureToo) {
    dos_fault_plan plan;
    plan.disk_full_at = 1;  // every write takes nothing, without an error
    faults(plan);
    keys("RA");
    dev_write_chars(handle, 'x');
    EXPECT_EQ(dev_print_status, DEV_STATUS_ABORTED);
    EXPECT_EQ(prompts, std::vector<std::string>(2, centred(DEV_FAILURE_TEXT)));
    dos_fault_set(nullptr);
    EXPECT_EQ(written(), "");
}

TEST_F(OutputDevice, OfflinePrinterIsRetriedOnceItIsReady) {
    // The operator puts the printer on line before answering Retry.
    setenv("QK_LPT1", (dir + "/printer").c_str(), 1);
    setenv("QK_LPT1_STATUS", "offline", 1);
    int16_t printer = -1;
    ASSERT_EQ(dos_create("PRN", 0, &printer), DOS_OK);
    static int answers;
    answers = 0;
    kbd_read_hook = [] () -> uint8_t {
        current->prompts.push_back(current->line(25));
        // First answer Retry while still off line, then again once ready.
        if (++answers == 2) setenv("QK_LPT1_STATUS", "ready", 1);
        kbd_last_extended = 0;
        return 'R';
    };
    dev_write_text(printer, "statement", true);
    EXPECT_EQ(dev_print_status, DEV_STATUS_OK);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(dos_close(printer), DOS_OK);
    unsetenv("QK_LPT1");
    unsetenv("QK_LPT1_STATUS");
    std::ifstream in(dir + "/printer", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "statement\r\n");
}

TEST_F(OutputDevice, AbortStops) {
    dos_fault_plan plan;
    plan.write_fail_at = 1;
    plan.write_fail_code = DOS_ENOT_READY;
    faults(plan);
    keys("a");
    dev_write_text(handle, "page", false);
    EXPECT_EQ(dev_print_status, DEV_STATUS_ABORTED);
    EXPECT_EQ(written(), "");
    EXPECT_EQ(dev_failure_window, nullptr);
}

TEST_F(OutputDevice, AKeyPausesTheOutput) {
    struct Case { const char* keys; int16_t status; } cases[] = {
        {"q<Enter>", DEV_STATUS_OK},       // the waiting key is read first, then Enter goes on
        {"qz<Esc>", DEV_STATUS_STOPPED},  // other keys wait for one of the two
    };
    for (const auto& c : cases) {
        prompts.clear();
        keys(c.keys);
        dev_write_text(handle, "line", true);
        EXPECT_EQ(dev_print_status, c.status) << c.keys;
        EXPECT_TRUE(pending().empty());
        for (const std::string& p : prompts) EXPECT_EQ(p, centred(DEV_PAUSE_TEXT));
        EXPECT_EQ(line(25), "");
    }
    EXPECT_EQ(written(), "line\r\nline\r\n");  // written before the pause
    // No key waiting: no question.
    prompts.clear();
    dev_write_chars(handle, '!');
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(dev_print_status, DEV_STATUS_OK);
}

TEST_F(OutputDevice, WindowCopy) {
    const uint8_t single[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
    const uint8_t none[WIN_BORDER_CHARS] = {};
    ASSERT_TRUE(win_open(1, 10, 5, 8, 2, 0x07, 0x07, 0, single, 1, "Hi"));
    win_record* boxed = win_top;
    win_write("ab\263cd", 0, 1, 1, boxed);
    win_write("xyz", 0, 1, 2, boxed);
    dev_print_window(handle, boxed, PRN_SIMPLE);
    EXPECT_EQ(written(),
              "\r\n"
              "+---Hi---+\r\n"
              "|ab|cd   |\r\n"
              "|xyz     |\r\n"
              "+--------+\r\n");

    ASSERT_TRUE(win_open(2, 1, 1, 4, 2, 0x07, 0x07, 0, none, 0, ""));
    win_record* plain = win_top;
    win_write("\304ok", 0, 1, 1, plain);
    empty_file();
    dev_print_window(handle, plain, PRN_COMPLETE);  // characters as they are
    EXPECT_EQ(written(), "\r\n\304ok \r\n    \r\n");

    dev_print_window(handle, nullptr, PRN_SIMPLE);
    EXPECT_EQ(written(), "\r\n\304ok \r\n    \r\n");
    win_close(&plain);
    win_close(&boxed);
}

TEST_F(OutputDevice, WindowCopyStopsAfterAbort) {
    const uint8_t single[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
    ASSERT_TRUE(win_open(1, 10, 5, 4, 3, 0x07, 0x07, 0, single, 1, ""));
    win_record* boxed = win_top;
    dos_fault_plan plan;
    plan.write_fail_at = 3;  // the blank line and the top border go out, then the first row fails
    plan.write_fail_code = DOS_EWRITE_FAULT;
    faults(plan);
    keys("A");
    typed_ahead = false;
    dev_print_window(handle, boxed, PRN_SIMPLE);
    EXPECT_EQ(dev_print_status, DEV_STATUS_ABORTED);
    EXPECT_TRUE(pending().empty());
    dos_fault_set(nullptr);
    EXPECT_EQ(written(), "\r\n+----+\r\n");
    win_close(&boxed);
}

}  // namespace
