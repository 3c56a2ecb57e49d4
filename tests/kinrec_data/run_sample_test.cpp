// The run command end to end, headless: the sample data directory is made
// on the first run, KINREC starts on it through the launcher with its data
// files found along QKPATH, and two stations started the same way work on
// the same files at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/kinrec_data/test_support.h"

namespace {

class RunSample : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        data = root + "/sample-data";
        // A copy of the program, so that a settings file left beside the
        // built one (a layout chosen in a run of its own) changes nothing here.
        program = root + "/kinrec";
        std::filesystem::copy_file(KINREC_PROGRAM, program);
    }
    // Starts the run script as one station with its key script; its screen
    // dumps go to the scratch directory.
    pid_t start(const std::string& station, const std::string& keys) {
        const std::string script = root + "/" + station + ".keys";
        std::ofstream(script) << keys;
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("QK_KEYS", script.c_str(), 1);
            setenv("QK_SCREEN", root.c_str(), 1);
            setenv("KINREC_PROGRAM", program.c_str(), 1);
            // The launcher's shared block in a run directory of the test's own.
            const std::string run = root + "/run";
            ::mkdir(run.c_str(), 0700);
            setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
            unsetenv("QK_NOW");
            execl("/bin/sh", "sh", KINREC_RUN_SCRIPT, QK_BINARY_DIR, data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }
    static int finish(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    int run(const std::string& station, const std::string& keys) { return finish(start(station, keys)); }
    // Row (from 1) of a screen dump.
    std::string row(const std::string& dump, int n) {
        std::ifstream in(root + "/" + dump + ".txt");
        std::string line;
        for (int i = 0; i < n && std::getline(in, line);) ++i;
        return line;
    }
    bool dumped(const std::string& dump) { return std::filesystem::exists(root + "/" + dump + ".txt"); }
    std::string data, program;
};

// The list's first row: screen row 9 (the window's row 3).
constexpr int FIRST_ROW = 9;
const char QUIT[] = "<Alt-X>y<Enter>";

TEST_F(RunSample, FirstRunMakesTheSampleAndShowsTheRecordScreenWithItsMenu) {
    ASSERT_EQ(run("one", std::string("<Dump start><Ins>abe<Tab>010120<F10><Dump added>") + QUIT), 0);
    EXPECT_NE(row("start", 1).find("KINREC  ─  Family Members"), std::string::npos) << row("start", 1);
    EXPECT_NE(row("start", 24).find("S:\\KINREC"), std::string::npos) << row("start", 24);
    EXPECT_NE(row("start", 25).find("Next  Prev  Search  First  Last  Edit  Add  Copy  Delete  Saver  Layout  Quit"),
              std::string::npos)
        << row("start", 25);
    EXPECT_NE(row("start", FIRST_ROW - 2).find("First Name            Birth Date"), std::string::npos);
    EXPECT_NE(row("start", FIRST_ROW).find("Daniel                08/17/05"), std::string::npos)
        << row("start", FIRST_ROW);
    EXPECT_NE(row("added", FIRST_ROW).find("Abe                   01/01/20"), std::string::npos)
        << row("added", FIRST_ROW);
    expect_sound_file_set(data, 9);
    // A later run keeps what the earlier one stored.
    ASSERT_EQ(run("two", std::string("<Dump again>") + QUIT), 0);
    EXPECT_NE(row("again", FIRST_ROW).find("Abe"), std::string::npos) << row("again", FIRST_ROW);
    expect_sound_file_set(data, 9);
}

TEST_F(RunSample, TwoStationsStartedTheSameWayShareTheFiles) {
    // A starts and waits; B adds a record meanwhile; A then goes to the
    // first record and finds it.
    const pid_t a = start("a", std::string("<Dump a_start><Wait 4000><Home><Dump a_after>") + QUIT);
    for (int i = 0; i < 200 && !dumped("a_start"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(dumped("a_start")) << "station A did not start";
    EXPECT_EQ(run("b", std::string("<Ins>abe<Tab>010120<F10>") + QUIT), 0);
    // The order the test is about: B ended while A still waited.
    ASSERT_FALSE(dumped("a_after")) << "station A went on before B had ended (a machine too slow for A's wait)";
    ASSERT_EQ(finish(a), 0);
    EXPECT_NE(row("a_start", FIRST_ROW).find("Daniel"), std::string::npos) << row("a_start", FIRST_ROW);
    EXPECT_NE(row("a_after", FIRST_ROW).find("Abe"), std::string::npos) << row("a_after", FIRST_ROW);
    expect_sound_file_set(data, 9);
}

}  // namespace
