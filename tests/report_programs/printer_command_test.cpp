// LPT1 mapped to a command, a stand-in for lp that records what it reads:
// the report arrives whole; a command that stops reading part way gives
// the device failure question, and Abort ends the run cleanly.
#include "forms/output_device.h"
#include "tests/report_programs/report_programs_fixture.h"

namespace {

class PrinterCommand : public ReportProgram {
protected:
    // LPT1 is "sh script file": the script reads the printed text into the
    // file.
    std::vector<std::string> with_printer(std::vector<std::string> env, const std::string& script,
                                          const std::string& into) {
        test_support::write_file(root + "/lp.sh", script);
        for (std::string& e : env)
            if (e.rfind("QK_LPT1=", 0) == 0) e = "QK_LPT1=|sh " + root + "/lp.sh " + into;
        return env;
    }
};

TEST_F(PrinterCommand, TheReportArrivesWhole) {
    const report_program& p = program_named("STATMENT");
    test_support::spawn_request r = request(p, root, print_keys(p, "", " 24"));
    r.env = with_printer(r.env, "exec cat > \"$1\"\n", root + "/received");
    EXPECT_EQ(test_support::run_program(r), 0) << test_support::read_file(root + "/stderr");
    EXPECT_EQ(test_support::read_file(root + "/received"), expected_pages("STATMENT.txt", 24));
    EXPECT_FALSE(std::filesystem::exists(root + "/lpt1.out"));
}

TEST_F(PrinterCommand, ACommandThatStopsReadingGivesTheFailureQuestionAndAbortEndsTheRun) {
    // A practice whose statement is far longer than a pipe holds; the
    // stand-in takes its first 2000 bytes and ends.
    const std::string big = root + "/BIG";
    std::filesystem::create_directory(big);
    test_support::spawn_request make;
    make.words = {SAMPLE_PROGRAM, big, "--services", "300"};
    make.env = test_support::headless_env(root);
    make.stdout_path = root + "/sample.out";
    ASSERT_EQ(test_support::run_program(make), 0);

    const report_program& p = program_named("STATMENT");
    auto run_with = [&](const std::string& keys) {
        test_support::spawn_request r = request(p, root, keys);
        r.words.back() = test_support::dos_form(big);
        r.env = with_printer(r.env, "head -c 2000 > \"$1\"\n", root + "/received");
        return test_support::run_program(r);
    };
    const std::string print = "LPT1<Enter><F10><Wait 1000><Enter>";
    // The script ends at the question: the screen is kept as final.txt.
    EXPECT_EQ(run_with(print), 3);
    const std::vector<std::string> screen = test_support::lines_of(test_support::read_file(root + "/final.txt"));
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_NE(screen[24].find(DEV_FAILURE_TEXT), std::string::npos) << screen[24];
    EXPECT_TRUE(private_dirs(root).empty());

    // A waits for the program's next key read, the question's: Abort.
    std::filesystem::remove(root + "/final.txt");
    EXPECT_EQ(run_with(print + "<Wait 100000>A"), 0) << test_support::read_file(root + "/stderr");
    EXPECT_FALSE(std::filesystem::exists(root + "/final.txt")) << "every key was read";
    const std::string received = test_support::read_file(root + "/received");
    EXPECT_EQ(received.size(), 2000u);
    EXPECT_EQ(received.rfind("Service                                 Family Member\r\n", 0), 0u);
    EXPECT_TRUE(private_dirs(root).empty());
}

}  // namespace
