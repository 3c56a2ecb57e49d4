/*
 * Checks how the attribute settings are read from text and written back, first in memory and then
 * through files on a scratch drive. The in-memory fixture puts a recorder in cfg_error_hook, so a
 * table of inputs can be compared with the resulting globals and the ordered list of reports. The
 * on-disk tests leave that hook alone, so errors reach the emulated screen and wait for a scripted
 * key. Both groups work on the globals cfg_attributes and vid_snow, so a value left over from one
 * read would be taken for the result of the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/video.h"
#include "edit_screen_fixture.h"
#include "forms/attribute_file.h"
#include "platform/dos_path.h"
#include "tests/support/scratch_drive.h"

namespace {

struct Report {
    int kind;
    std::string file, line, value;
};
// Kept at namespace scope because cfg_error_hook is a plain function pointer: the lambda stored
// there can capture nothing, the fixture included.
std::vector<Report> reports;

class AttributeFile : public ::testing::Test {
protected:
    // The old hook has to be saved before the recorder goes in, or TearDown would put the recorder
    // back.
    void SetUp() override {
        reset();
        saved = cfg_error_hook;
        cfg_error_hook = [](uint8_t kind, const char* file, const char* line, const char* value) {
            reports.push_back({kind, file, line, value});
        };
    }
    void TearDown() override { cfg_error_hook = saved; }
    // Runs again for each row of the table as well as from SetUp, because a single test walks all
    // rows over the same globals.
    static void reset() {
        cfg_attributes = cfg_attribute_defaults;
        vid_snow = 0;
        reports.clear();
    }
    // The size is passed along, so a zero byte inside the text does not end it; the garbage row
    // depends on this.
    void read(const std::string& text) { cfg_read_attribute_text("QKATTR.SET", text.data(), text.size()); }
    void (*saved)(uint8_t, const char*, const char*, const char*) = nullptr;
};

TEST_F(AttributeFile, Lines) {
    // Values keep their low 8 bits: AV=300 gives 300 - 256 = 44. Of the ninety ones only ten
    // digits count, and 1111111111 % 256 is 199. A value that comes to 0 is stored and reported as
    // well. An unknown command is reported, yet its value still lands in the active attribute, so
    // COLOR=5 leaves 5 there and JUNK, with no value, leaves 0 and draws two reports. Behind 76
    // blanks the name AV is still recognised, but its digits lie beyond the cut.
    struct Case {
        std::string text;
        uint8_t av, iv, ev, snow;
        std::vector<int> kinds;  // the reports, in order
    } cases[] = {
        {"AV=112\nIV=7\nEV=15\nSNOW=N\n", 112, 7, 15, 0, {}},
        {"av = 112\n", 112, 7, 15, 0, {}},
        {"AV=112\r\nIV=23\r\nEV=31\r\nSNOW=Y\r\n", 112, 23, 31, 1, {}},  // written on DOS
        {"\n\r\n   \r\nIV=9", 0x70, 9, 15, 0, {}},                         // blank lines, no final line end
        {"AV=1\nAV=2\nAV=300\n", 44, 7, 15, 0, {}},                      // the last wins; low 8 bits
        {"AV=0\n", 0, 7, 15, 0, {CFG_BAD_AV}},
        {"IV=256\n", 0x70, 0, 15, 0, {CFG_BAD_IV}},
        {"EV=x\n", 0x70, 7, 0, 0, {CFG_BAD_EV}},
        {"SNOW=YES\n", 0x70, 7, 15, 1, {}},
        {"SNOW=X\n", 0x70, 7, 15, 0, {CFG_BAD_SNOW}},
        {"COLOR=5\n", 5, 7, 15, 0, {CFG_UNKNOWN_COMMAND}},
        {"JUNK\n", 0, 7, 15, 0, {CFG_UNKNOWN_COMMAND, CFG_BAD_AV}},
        {std::string("\x01\xFE\x00garbage\x1b", 11) + "\nEV=14\n", 0, 7, 14, 0, {CFG_UNKNOWN_COMMAND, CFG_BAD_AV}},
        // An over-long line is one line, cut: its tail is not read as a command.
        {"IV=" + std::string(90, '1') + "AV=9\n", 0x70, 1111111111 % 256, 15, 0, {}},
        {std::string(76, ' ') + "AV=99\nEV=3\n", 0, 7, 3, 0, {CFG_BAD_AV}},
        // DOS ends a text file at Ctrl-Z.
        {"EV=14\n\x1a" "EV=0\n", 0x70, 7, 14, 0, {}},
    };
    for (const auto& c : cases) {
        reset();
        read(c.text);
        EXPECT_EQ(cfg_attributes.active, c.av) << c.text;
        EXPECT_EQ(cfg_attributes.inactive, c.iv) << c.text;
        EXPECT_EQ(cfg_attributes.edit, c.ev) << c.text;
        EXPECT_EQ(vid_snow, c.snow) << c.text;
        // Comparing whole vectors also catches a surplus report or a wrong order.
        std::vector<int> kinds;
        for (const Report& r : reports) kinds.push_back(r.kind);
        EXPECT_EQ(kinds, c.kinds) << c.text;
    }
}

TEST_F(AttributeFile, ReportedTexts) {
    read("av = 0\ncolor=5\nSNOW = maybe\n");
    // Fatal on purpose: the lines below index the vector and would run past its end.
    ASSERT_EQ(reports.size(), 3u);
    // The reported line is the normalised one, with blanks dropped and letters in upper case, so
    // "av = 0" comes back as "AV=0".
    EXPECT_EQ(reports[0].line, "AV=0");
    EXPECT_EQ(reports[0].value, "0");
    EXPECT_EQ(reports[1].line, "COLOR=5");
    EXPECT_EQ(reports[2].value, "MAYBE");
    char row1[256], row2[256], row3[256];
    cfg_error_lines(CFG_BAD_AV, "QKATTR.SET", "AV=0", "0", row1, row2, row3);
    EXPECT_STREQ(row1, "****** ERROR in Parameter Setup File QKATTR.SET ******");
    EXPECT_STREQ(row2, "Invalid Parameter : 0, In Line : ");
    EXPECT_STREQ(row3, "AV=0");
    cfg_error_lines(CFG_UNKNOWN_COMMAND, "QKATTR.SET", "COLOR=5", "5", row1, row2, row3);
    // For an unknown command the second row leaves out the value, although it is passed in.
    EXPECT_STREQ(row2, "Unknown Command In Line : ");
}

class AttributeFileOnDisk : public EditScreen {
protected:
    // The base comes up first and goes down last. If entering the drive fails, the test body is
    // skipped, but TearDown still runs and calls leave().
    void SetUp() override {
        EditScreen::SetUp();
        ASSERT_TRUE(drive.enter());
        root = drive.path();
        vid_snow = 0;
    }
    void TearDown() override {
        drive.leave();
        EditScreen::TearDown();
    }
    test_support::scratch_drive drive{"qk-attr"};
    std::string root;
};

TEST_F(AttributeFileOnDisk, WriteThenRead) {
    // The file holds decimal numbers: 0x1E is 30, 0x17 is 23 and 0x4F is 79.
    cfg_attributes.active = 0x1E;
    cfg_attributes.inactive = 0x17;
    cfg_attributes.edit = 0x4F;
    vid_snow = 1;
    ASSERT_TRUE(cfg_write_attributes("QKATTR.SET"));
    std::ifstream in(root + "/QKATTR.SET");
    std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, "AV=30\nIV=23\nEV=79\nSNOW=Y\n");
    // Without this reset the checks below would pass even if the read did nothing.
    cfg_attributes = cfg_attribute_defaults;
    vid_snow = 0;
    cfg_read_attributes("QKATTR.SET");
    EXPECT_EQ(cfg_attributes.active, 0x1E);
    EXPECT_EQ(cfg_attributes.inactive, 0x17);
    EXPECT_EQ(cfg_attributes.edit, 0x4F);
    EXPECT_EQ(vid_snow, 1);
}

TEST_F(AttributeFileOnDisk, ARewriteKeepsTheModeAndNeverFollowsALink) {
    std::ofstream(root + "/QKATTR.SET") << "AV=112\n";
    // The mode is set explicitly, so the check does not depend on the umask of the run.
    ASSERT_EQ(chmod((root + "/QKATTR.SET").c_str(), 0644), 0);
    ASSERT_TRUE(cfg_write_attributes("QKATTR.SET"));
    struct stat st {};
    ASSERT_EQ(stat((root + "/QKATTR.SET").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "the practice's choice of mode stays";

    // A link at the name, to a file elsewhere: refused, the file untouched.
    const std::string victim = root + "/elsewhere";
    std::ofstream(victim) << "precious";
    // The name must be free first, since create_symlink fails on an existing one.
    std::filesystem::remove(root + "/QKATTR.SET");
    std::filesystem::create_symlink(victim, root + "/QKATTR.SET");
    // A failed write shows an alert that waits for a key.
    keys("x");
    EXPECT_FALSE(cfg_write_attributes("QKATTR.SET"));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

TEST_F(AttributeFileOnDisk, MissingFileKeepsDefaults) {
    cfg_read_attributes("QKATTR.SET");
    EXPECT_EQ(cfg_attributes.active, 0x70);
    // A missing file is no error: nothing is shown and no key is awaited.
    EXPECT_EQ(reads(), 0);
}

TEST_F(AttributeFileOnDisk, ErrorScreenWaitsForAKey) {
    std::ofstream(root + "/QKATTR.SET") << "AV=0\r\n";
    keys("x");
    cfg_read_attributes("QKATTR.SET");
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(line(1), "****** ERROR in Parameter Setup File QKATTR.SET ******");
    // The text built for this row ends in a blank, which line() does not give back.
    EXPECT_EQ(line(2), "Invalid Parameter : 0, In Line :");
    EXPECT_EQ(line(3), "AV=0");
    EXPECT_EQ(attr(80, 8), 15);
}

TEST_F(AttributeFileOnDisk, CannotCreateShowsTheAlert) {
    keys("x");
    move_cursor(1, 10);
    // Statics, because the hook below is a plain function pointer and its lambda can use them
    // without a capture.
    static EditScreen* self;
    static std::string shown;
    self = this;
    // The alert is on the screen while it waits for its key.
    static int (*next)() = kbd_poll_hook;
    kbd_poll_hook = []() -> int {
        // The row is copied before the poll is passed on, while the alert still stands; the copy
        // from the last poll is the one checked.
        shown = self->line(12);
        return next();
    };
    EXPECT_FALSE(cfg_write_attributes("D:\\NO DIR\\QKATTR.SET"));
    EXPECT_EQ(reads(), 1);
    // The path appears without its blank: NO DIR becomes NODIR.
    EXPECT_NE(shown.find("Cannot Create File D:\\NODIR\\QKATTR.SET"), std::string::npos) << shown;
}

}  // namespace
