/*
 * Checks the utility runtime's file side: text written to a DOS handle, and the attribute file
 * read into cfg_attributes. The tests write real files under root and name them to the code
 * through the fixture's DOS drive, so results can be read back without the code under test.
 * UtilityFiles routes configuration errors into the shared reports list, which a test empties
 * before the read it looks at. Failures are staged with a fault plan set before the call, and keys
 * queued beforehand answer any box that waits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/video.h"
#include "platform/dos_fault.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "tests/utilrt_forms/own_drive_fixture.h"
#include "utilrt/forms/attribute_file.h"
#include "utilrt/forms/output_device.h"
#include "utilrt/forms/profile.h"

namespace {


// The line and value are held as strings because the hook is handed bare pointers, which need not
// outlive its call.
struct Report {
    int kind;
    std::string line, value;
};
// Stands outside the fixture because the error hook is a plain function pointer: its lambda can
// capture nothing and so cannot reach a member.
std::vector<Report> reports;

class UtilityFiles : public OwnDrive {
protected:
    void SetUp() override {
        OwnDrive::SetUp();
        vid_snow = 0;
        reports.clear();
        saved_hook = cfg_error_hook;
        cfg_error_hook = [](uint8_t kind, const char*, const char* line, const char* value) {
            reports.push_back({kind, line, value});
        };
    }
    void TearDown() override {
        cfg_error_hook = saved_hook;
        // TearDown also runs after a failed ASSERT, so a test that stops early does not leave its
        // fault plan to the next one.
        dos_fault_set(nullptr);
        OwnDrive::TearDown();
    }
    // Opened as binary so that zero bytes and CR LF pairs come back unchanged. A file that cannot
    // be opened gives an empty string.
    std::string file(const std::string& name) {
        std::ifstream in(root + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void (*saved_hook)(uint8_t, const char*, const char*, const char*) = nullptr;
};

TEST_F(UtilityFiles, DeviceWriterSendsEveryByteOfACountedText) {
    int16_t handle = -1;
    ASSERT_EQ(dos_create("D:\\OUT.TXT", 0, &handle), DOS_OK);
    // The length 3 is given because a plain literal would end at the zero byte. With the line end
    // asked for, the file gets 3 + 2 bytes here and 3 more from the next call: 8 in all.
    ut::dev_write_text(handle, ut::pstr(std::string("a\0b", 3)), true);
    ut::dev_write_text(handle, "end", false);
    EXPECT_EQ(ut::dev_print_status, DEV_STATUS_OK);
    dos_close(handle);
    EXPECT_EQ(file("OUT.TXT"), std::string("a\0b\r\nend", 8));
}

TEST_F(UtilityFiles, DeviceFailureAsksAbortOrRetry) {
    int16_t handle = -1;
    ASSERT_EQ(dos_create("D:\\OUT.TXT", 0, &handle), DOS_OK);
    dos_fault_plan plan;
    plan.write_fail_at = 1;
    plan.write_fail_code = 5;
    dos_fault_set(&plan);
    // The first write fails, which opens the question; x leaves it standing and a ends it, which
    // makes the two reads checked below. The failure window must be closed and its pointer null
    // afterwards.
    keys("xa");  // anything but A or R is ignored
    ut::dev_write_text(handle, "line", true);
    EXPECT_EQ(ut::dev_print_status, DEV_STATUS_ABORTED);
    EXPECT_EQ(reads(), 2);
    EXPECT_EQ(ut::dev_failure_window, nullptr);
    dos_close(handle);
}

// The long lines probe the cut: "AV=" and 75 blanks fill 78 places, so "12" ends on the 80th and
// is read whole; with 76 blanks the 2 falls on the 81st and 1 is left. Of 300, the low byte is 300
// - 256 = 44, while 70000 exceeds 65535 and counts as no number.
TEST_F(UtilityFiles, AttributeLinesUpTo80AndSixteenBitValues) {
    struct Case {
        const char* what;
        std::string text;
        uint8_t av;
        std::vector<int> kinds;
    } cases[] = {
        {"blanks and case", "av = 112\n", 112, {}},
        {"an 80th character counts", "AV=" + std::string(75, ' ') + "12\n", 12, {}},
        {"past 80 it is cut", "AV=" + std::string(76, ' ') + "12\n", 1, {}},
        {"low 8 bits of a 16-bit number", "AV=300\n", 44, {}},
        {"beyond 16 bits is no number", "AV=70000\n", 0, {CFG_BAD_AV}},
        {"an unknown key is an AV line", "COLOR=5\n", 5, {CFG_UNKNOWN_COMMAND}},
        {"0 is reported", "AV=0\r\n", 0, {CFG_BAD_AV}},
    };
    for (const Case& c : cases) {
        std::ofstream(root + "/QKATTR.SET", std::ios::binary) << c.text;
        // Starts each case from the defaults, so a value left by the case before cannot pass for
        // one just read.
        cfg_attributes = cfg_attribute_defaults;
        reports.clear();
        ut::cfg_read_attributes("QKATTR.SET");
        EXPECT_EQ(cfg_attributes.active, c.av) << c.what;
        std::vector<int> kinds;
        for (const Report& r : reports) kinds.push_back(r.kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
    // The main library's reader, under its own rules, keeps its 79
    // characters.
    profile.use(ut::rt_profile::main);
    // The same line gave 12 above; cut at 79 characters it loses the 2 and gives 1.
    std::ofstream(root + "/QKATTR.SET", std::ios::binary) << "AV=" + std::string(75, ' ') + "12\n";
    ::cfg_read_attributes("QKATTR.SET");
    EXPECT_EQ(cfg_attributes.active, 1);
}

TEST_F(UtilityFiles, AttributeReadErrorKeepsWhatWasReadAlertsAndGoesOn) {
    // The reader takes the file in pieces of 4096 bytes: AV in the first,
    // IV in the second, whose read fails.
    std::ofstream(root + "/QKATTR.SET") << "AV=30\n" + std::string(5000, ' ') + "\nIV=99\n";
    // Both are static because the poll hook captures nothing. self lets it call the fixture's
    // line().
    static std::string shown;
    static const UtilityFiles* self = nullptr;
    self = this;
    shown.clear();
    // The alert's box stands while it waits for the key.
    kbd_poll_hook = []() -> int {
        // The whole screen is added at each poll, so shown stays empty exactly when nothing polled
        // for a key. The last check of this test rests on that.
        for (int row = 1; row <= 25; ++row) shown += self->line(row) + "\n";
        return pending().empty() ? 0 : 1;
    };
    keys("x");
    dos_fault_plan plan;
    // "AV=30" and its line end take 6 bytes and the blanks and next line end 5001, so IV starts
    // 5007 bytes in, beyond the first 4096.
    plan.read_fail_at = 2;
    plan.read_fail_code = 5;
    dos_fault_set(&plan);
    cfg_attributes = cfg_attribute_defaults;
    ut::cfg_read_attributes("QKATTR.SET");
    dos_fault_set(nullptr);
    EXPECT_EQ(cfg_attributes.active, 30) << "what was read is kept";
    EXPECT_EQ(cfg_attributes.inactive, cfg_attribute_defaults.inactive) << "the rest keeps its default";
    EXPECT_NE(shown.find("Error Reading QKATTR.SET - DOS Error No. 5"), std::string::npos) << shown;
    // A read error goes to the alert and not through cfg_error_hook, which hears about bad lines.
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(pending().empty()) << "the alert took its key";
    // No file at all: the defaults, silently.
    std::filesystem::remove(root + "/QKATTR.SET");
    shown.clear();
    // A value set by hand shows that a missing file leaves cfg_attributes as it stands.
    cfg_attributes.active = 0x1E;
    ut::cfg_read_attributes("QKATTR.SET");
    EXPECT_EQ(cfg_attributes.active, 0x1E);
    EXPECT_TRUE(shown.empty());
}

} // namespace
