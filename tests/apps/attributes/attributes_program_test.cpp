// QKATTR as a user meets it: started on its own (no program space handed
// over), it reads QKATTR.SET from the current directory, shows the samples,
// lets the colours be chosen on the palette chart and writes the file when
// the user quits and says where.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_helpers.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

class AttributesProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qk-attr-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs QKATTR in the scratch directory with the keys; its exit code.
    int run(const std::string& keys, const std::string& faults = "") {
        write_file(dir + "/keys", keys);
        std::vector<std::string> env = test_support::headless_env(dir);
        env.push_back("QK_DRIVES=C=/;K=" + std::string(ATTRIBUTES_DATA_DIR));
        env.push_back("QKPATH=K:\\");
        if (!faults.empty()) env.push_back("QK_FAULTS=" + faults);
        return test_support::run_program({{QKATTR_PROGRAM}, env, dir + "/out", dir + "/err", dir});
    }
    std::string screen(const std::string& name) { return read_file(dir + "/" + name + ".txt"); }
    std::string settings() { return read_file(dir + "/QKATTR.SET"); }
    // The attribute (two hex digits) of the cell at column and row, from 1.
    std::string attribute(const std::string& name, int column, int row) {
        const auto rows = test_support::lines_of(read_file(dir + "/" + name + ".attr"));
        return rows.at(size_t(row - 1)).substr(size_t(column - 1) * 2, 2);
    }
    std::string dir;
};

// The samples stand in the header window (its first inner cell at column
// 12, row 3 of the screen) at column 43, rows 17 to 20.
constexpr int SAMPLE_COLUMN = 12 + 43 - 1;
constexpr int SAMPLE_ROW = 3 + 17 - 1;

TEST_F(AttributesProgram, WithoutASettingsFileItReadsAndWritesTheCurrentDirectory) {
    ASSERT_EQ(run("<Dump start><Alt-X><Dump quit><Enter><Dump save><Enter>"), 0);
    EXPECT_NE(screen("start").find("This is a test"), std::string::npos);
    EXPECT_NE(screen("start").find("Off..........."), std::string::npos);
    EXPECT_NE(screen("quit").find("Quit Program [Y/N]"), std::string::npos);
    EXPECT_NE(screen("save").find("Save Changes ? : QKATTR.SET"), std::string::npos);
    // The defaults: AV 70h, IV 07h, EV 0Fh, the samples in them.
    EXPECT_EQ(settings(), "AV=112\nIV=7\nEV=15\nSNOW=N\n");
    EXPECT_EQ(attribute("start", SAMPLE_COLUMN, SAMPLE_ROW), "70");
    EXPECT_EQ(attribute("start", SAMPLE_COLUMN, SAMPLE_ROW + 1), "07");
    EXPECT_EQ(attribute("start", SAMPLE_COLUMN, SAMPLE_ROW + 2), "0F");
}

// From foreground 15 on background 0, Right gives foreground 0, which on
// background 0 becomes 1; the chart shows the attribute as it changes.
TEST_F(AttributesProgram, TheChooserStepsTheForegroundAndNeverGivesBlackOnBlack) {
    write_file(dir + "/QKATTR.SET", "AV=15\nIV=23\nEV=112\nSNOW=N\n");
    ASSERT_EQ(run("<Enter><Dump chart><Right><Dump right><Enter><Dump chosen><Alt-X><Enter><Enter>"), 0);
    EXPECT_NE(screen("chart").find("Color Palette"), std::string::npos);
    EXPECT_NE(screen("chart").find("Dec = 15"), std::string::npos);
    EXPECT_NE(screen("chart").find("Hex = $F"), std::string::npos);
    EXPECT_NE(screen("right").find("Dec =  1"), std::string::npos);
    EXPECT_EQ(attribute("chosen", SAMPLE_COLUMN, SAMPLE_ROW), "01");
    EXPECT_EQ(settings(), "AV=1\nIV=23\nEV=112\nSNOW=N\n");
}

TEST_F(AttributesProgram, EscInTheChooserOrAtTheSaveQuestionChangesNothing) {
    const std::string before = "AV=30\nIV=23\nEV=112\nSNOW=N\n";
    write_file(dir + "/QKATTR.SET", before);
    ASSERT_EQ(run("<Enter><Right><Right><Esc><Dump after><Alt-X><Enter><Esc>"), 0);
    EXPECT_EQ(attribute("after", SAMPLE_COLUMN, SAMPLE_ROW), "1E");
    EXPECT_EQ(settings(), before);
    EXPECT_FALSE(fs::exists(dir + "/QKATTR.$$$"));
}

// "Snow avoidance" opens its menu; On switches it on at once and the
// sample says so; Off before saving gives the exact four lines.
TEST_F(AttributesProgram, SnowAvoidanceAndTheExactLinesWritten) {
    write_file(dir + "/QKATTR.SET", "AV=30\nIV=23\nEV=112\nSNOW=N\n");
    ASSERT_EQ(run("<Down><Down><Down><Enter><Enter><Dump on><Esc><Alt-X><Enter><Enter>"), 0);
    EXPECT_NE(screen("on").find("On............"), std::string::npos);
    EXPECT_EQ(settings(), "AV=30\nIV=23\nEV=112\nSNOW=Y\n");
    ASSERT_EQ(run("<Down><Down><Down><Enter><Down><Enter><Dump off><Esc><Alt-X><Enter><Enter>"), 0);
    EXPECT_NE(screen("off").find("Off..........."), std::string::npos);
    EXPECT_EQ(settings(), "AV=30\nIV=23\nEV=112\nSNOW=N\n");
}

// The name is taken in capitals, as the field gives it: an existing file
// typed in small letters is found and replaced; a directory that is not
// there gives "Cannot Create File" and nothing is written anywhere.
TEST_F(AttributesProgram, TheTypedNameFindsTheFileAndAMissingDirectoryIsRefused) {
    fs::create_directory(dir + "/Station");
    write_file(dir + "/Station/QKATTR.SET", "AV=30\n");
    std::string typed = "c:" + dir + "/station/qkattr.set";
    for (char& c : typed) c = c == '/' ? '\\' : c;
    ASSERT_EQ(run("<Alt-X><Enter>" + typed + "<Enter>"), 0);
    EXPECT_EQ(read_file(dir + "/Station/QKATTR.SET"), "AV=112\nIV=7\nEV=15\nSNOW=N\n");

    ASSERT_EQ(run("<Alt-X><Enter>C:\\NOSUCH-QK\\QKATTR.SET<Enter><Dump alert><Enter>"), 0);
    EXPECT_NE(screen("alert").find("Cannot Create File C:\\NOSUCH-QK\\QKATTR.SET"), std::string::npos);
    EXPECT_FALSE(fs::exists("/NOSUCH-QK"));
    EXPECT_FALSE(fs::exists(dir + "/QKATTR.SET"));
}

// A write that fails, or a kill in the middle of it, leaves the old file
// whole: the new text goes to a scratch file first.
TEST_F(AttributesProgram, AFailedOrKilledSaveLeavesTheOldFileWhole) {
    const std::string before = "AV=30\nIV=23\nEV=112\nSNOW=N\n";
    write_file(dir + "/QKATTR.SET", before);
    ASSERT_EQ(run("<Down><Down><Down><Enter><Enter><Esc><Alt-X><Enter><Enter><Dump alert><Enter>", "write=1:29"), 0);
    EXPECT_NE(screen("alert").find("Cannot Create File QKATTR.SET"), std::string::npos);
    EXPECT_EQ(settings(), before);
    EXPECT_FALSE(fs::exists(dir + "/QKATTR.$$$"));

    EXPECT_NE(run("<Down><Down><Down><Enter><Enter><Esc><Alt-X><Enter><Enter>", "short=1:5,kill=1"), 0);
    EXPECT_EQ(settings(), before);
}

// The colours chosen are the suite's: KINREC started afterwards in the
// same directory shows its current record in AV and the others in IV.
TEST_F(AttributesProgram, KinrecStartedAfterwardsShowsTheChosenColours) {
    write_file(dir + "/QKATTR.SET", "AV=15\nIV=23\nEV=112\nSNOW=N\n");
    ASSERT_EQ(run("<Enter><Right><Enter><Alt-X><Enter><Enter>"), 0);
    ASSERT_EQ(settings(), "AV=1\nIV=23\nEV=112\nSNOW=N\n");
    fs::create_directory(dir + "/data");
    ASSERT_EQ(test_support::run_program({{KINREC_SAMPLE, dir + "/data"}, {"PATH=/usr/bin:/bin"}, dir + "/out", dir + "/err", dir}),
              0);
    write_file(dir + "/keys", "<Dump kinrec><Alt-X><Enter>");
    std::vector<std::string> env = test_support::headless_env(dir);
    env.push_back("QK_DRIVES=C=/;K=" + std::string(KINREC_DATA_DIR) + ";S=" + dir + "/data");
    env.push_back("QKPATH=K:\\");
    ASSERT_EQ(test_support::run_program({{LAUNCHER, "--operator", "T", "--level", "5", "--", KINREC_PROGRAM, "S:\\"},
                                         env, dir + "/out", dir + "/err", dir}),
              0);
    // The sample's family members in the order of their first names.
    const auto rows = test_support::lines_of(screen("kinrec"));
    int found = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (const char* name : {"Daniel", "Emily"}) {
            const size_t at = rows[r].find(name);
            if (at == std::string::npos) continue;
            // Box characters take 3 bytes in the text dump, one cell each.
            int column = 1;
            for (size_t i = 0; i < at; ++i) column += (uint8_t(rows[r][i]) & 0xC0) != 0x80;
            EXPECT_EQ(attribute("kinrec", column, int(r) + 1), std::string(name) == "Daniel" ? "01" : "17") << name;
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
}

}  // namespace
