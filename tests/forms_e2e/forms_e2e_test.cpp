// The forms demo run whole: the library start-up reads QKATTR.SET from the
// current directory, the data path comes from the first argument, and a
// prompt and a message box are driven by keys; headless with a key script
// and screen dumps, and once in a real terminal under tmux.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process_helpers.h"

namespace {

using namespace test_support;

class FormsRun : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/qk_forms_e2e.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        // Written on DOS: CR LF lines and a blank line.
        write_file(dir_ + "/QKATTR.SET", "av = 112\r\nIV=23\r\n\r\nEV=31\r\nSNOW=N\r\n");
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Runs the demo headless in the directory with the script; its exit code.
    int run_headless(const std::string& script, const std::vector<std::string>& args) {
        write_file(dir_ + "/keys", script);
        std::vector<std::string> words = {QK_FORMS_DEMO};
        words.insert(words.end(), args.begin(), args.end());
        return run_program({words, headless_env(dir_), "", dir_ + "/stderr", dir_});
    }
    std::vector<std::string> dump(const std::string& name, const char* ext = "txt") {
        return lines_of(read_file(dir_ + "/" + name + "." + ext));
    }
    // The attribute of cell (column, row), both from 1, in a dump.
    std::string attr_at(const std::vector<std::string>& attrs, int column, int row) {
        return attrs.at(size_t(row - 1)).substr(size_t(column - 1) * 2, 2);
    }

    std::string dir_;
};

TEST_F(FormsRun, PromptsAndMessageHeadless) {
    // "/cs" is the snow switch, not a path: the data path stays at the
    // current directory.
    // Left at the first place clicks; a letter in a digit place is refused with a tone.
    const int rc =
        run_headless("<Left>smith<Dump surname><Enter><Dump amount>x12.5<Enter><Dump saved>x", {"/cs"});
    ASSERT_EQ(rc, 0) << read_file(dir_ + "/stderr");
    EXPECT_EQ(read_file(dir_ + "/tones"), "6000 10\n1000 100\n");

    const auto surname = dump("surname");
    ASSERT_EQ(surname.size(), 25u);
    EXPECT_NE(surname[0].find("Data path: " + dos_form(dir_)), std::string::npos) << surname[0];
    // The box: 39 columns from column 22, two rows below the cursor row 10.
    EXPECT_NE(surname[11].find("│ Patient Surname : Smith"), std::string::npos) << surname[11];
    const auto attrs = dump("surname", "attr");
    EXPECT_EQ(attr_at(attrs, 21, 12), "70") << "the border in AV";
    EXPECT_EQ(attr_at(attrs, 23, 12), "17") << "the prompt text in IV";
    EXPECT_EQ(attr_at(attrs, 41, 12), "1F") << "the field being edited in EV";

    const auto amount = dump("amount");
    EXPECT_NE(amount[11].find(" Amount Paid :      0.00"), std::string::npos) << amount[11];
    EXPECT_EQ(lines_of(read_file(dir_ + "/amount.txt"))[11].find("Patient"), std::string::npos)
        << "the first prompt is closed";

    const auto saved = dump("saved");
    EXPECT_NE(saved[10].find(" Saved "), std::string::npos) << saved[10];
    EXPECT_NE(saved[11].find("Surname : Smith   Amount : 12.50"), std::string::npos) << saved[11];
    EXPECT_EQ(attr_at(dump("saved", "attr"), 40, 12), "4F");
}

TEST_F(FormsRun, EmptySurnameIsRefusedThenEscEnds) {
    const int rc = run_headless("<Enter><Dump refused>k<Esc>", {});
    EXPECT_EQ(rc, 2);
    const auto refused = dump("refused");
    ASSERT_EQ(refused.size(), 25u);
    bool shown = false;
    for (const std::string& row : refused) shown = shown || row.find("Surname Required") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_NE(read_file(dir_ + "/tones").find("897 500"), std::string::npos) << "the alert's beep";
}

TEST_F(FormsRun, InvalidDataPathEnds) {
    EXPECT_EQ(run_headless("<Dump error>", {dir_ + "/missing"}), 3);
    const auto error = dump("error");
    ASSERT_EQ(error.size(), 25u);
    EXPECT_NE(error[11].find("*** You have supplied an invalid path - Program Aborted ***"), std::string::npos)
        << error[11];
    EXPECT_NE(error[10].find(" ERROR "), std::string::npos);
}

// tmux: a real terminal.
class FormsTmux : public FormsRun {
protected:
    void SetUp() override {
        FormsRun::SetUp();
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
        session_ = "qk_forms_e2e_" + std::to_string(getpid());
    }
    void TearDown() override {
        if (!session_.empty()) tmux("kill-session -t " + session_ + " 2>/dev/null");
        FormsRun::TearDown();
    }
    int tmux(const std::string& args) { return tmux_command(session_, args); }
    std::string capture() { return tmux_capture(session_, dir_ + "/pane"); }
    bool wait_for(const std::string& text) {
        return wait_until([&] { return capture().find(text) != std::string::npos; });
    }
    bool wait_for_file(const std::string& path) {
        return wait_until([&] { return !read_file(path).empty(); });
    }
    std::string session_;
};

TEST_F(FormsTmux, PromptAndMessageInATerminal) {
    const std::string script = dir_ + "/run.sh";
    write_file(script, "cd '" + dir_ + "' && '" + std::string(QK_FORMS_DEMO) + "' 2> '" + dir_ +
                           "/stderr'\necho $? > '" + dir_ + "/rc'\nsleep 30\n");
    ASSERT_EQ(tmux("-f /dev/null new-session -d -s " + session_ + " -x 80 -y 25 'sh " + script + "'"), 0);
    ASSERT_TRUE(wait_for(" Patient Surname : ")) << capture();
    tmux("send-keys -t " + session_ + " 'john smith' Enter");
    ASSERT_TRUE(wait_for(" Amount Paid : ")) << capture();
    tmux("send-keys -t " + session_ + " 12.5 Enter");
    ASSERT_TRUE(wait_for("Surname : John Smith   Amount : 12.50")) << capture();
    EXPECT_NE(capture().find("Data path: " + dos_form(dir_)), std::string::npos);
    tmux("send-keys -t " + session_ + " x");
    ASSERT_TRUE(wait_for_file(dir_ + "/rc")) << capture();
    EXPECT_EQ(read_file(dir_ + "/rc"), "0\n") << read_file(dir_ + "/stderr");
}

}  // namespace
