// The command interpreter: COMSPEC, the argument vectors of DOS commands and
// batch files, and a typed parameter that must stay a parameter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"

namespace {

// Puts COMSPEC back when a test ends, also when a failed ASSERT returns early. An unset variable
// is unset again rather than left empty.
struct comspec_guard {
    std::string saved;
    bool had;
    comspec_guard() {
        const char* v = std::getenv("COMSPEC");
        had = v != nullptr;
        if (had) saved = v;
    }
    ~comspec_guard() {
        if (had) {
            setenv("COMSPEC", saved.c_str(), 1);
        } else {
            unsetenv("COMSPEC");
        }
    }
};

using args = std::vector<std::string>;

}  // namespace

TEST(CommandInterpreter, ComspecOrTheShell) {
    comspec_guard g;
    unsetenv("COMSPEC");
    EXPECT_EQ(cmd_interpreter(), "/bin/sh");
    // Set but empty counts the same as not set.
    setenv("COMSPEC", "", 1);
    EXPECT_EQ(cmd_interpreter(), "/bin/sh");
    setenv("COMSPEC", "/bin/dash", 1);
    EXPECT_EQ(cmd_interpreter(), "/bin/dash");
}

TEST(CommandInterpreter, ArgumentVectors) {
    comspec_guard g;
    // With COMSPEC unset, /bin/sh is the interpreter, which is why the cases drop the /C for it
    // and keep it for REPORT.EXE.
    unsetenv("COMSPEC");
    struct fixture {
        const char* program;
        const char* tail;
        // True passes everything after /C as one string for the shell to parse. False splits it at
        // blanks into separate arguments, so "Y; rm x" becomes "Y;", "rm" and "x", and the
        // semicolon is an ordinary character.
        bool dos_command;
        // False when only blanks are left to run; the vector is then empty.
        bool runs;
        args argv;
    };
    const fixture cases[] = {
        {"/bin/sh", "/C DIR /W", true, true, {"/bin/sh", "-c", "DIR /W"}},
        {"/bin/sh", "/C ls -l; echo x", true, true, {"/bin/sh", "-c", "ls -l; echo x"}},
        {"/bin/sh", "/C NIGHTLY.BAT Y; rm x", false, true, {"/bin/sh", "NIGHTLY.BAT", "Y;", "rm", "x"}},
        {"/bin/sh", "/C RUN.BAT  A  B ", false, true, {"/bin/sh", "RUN.BAT", "A", "B"}},
        {"/bin/sh", "/C   ", true, false, {}},
        {"", "   ", true, false, {}},
        {"REPORT.EXE", "Y  Z", false, true, {"REPORT.EXE", "Y", "Z"}},
        {"REPORT.EXE", "/C X", false, true, {"REPORT.EXE", "/C", "X"}},  // not the interpreter
        {"REPORT.EXE", "", false, true, {"REPORT.EXE"}},
    };
    for (const fixture& c : cases) {
        args argv;
        EXPECT_EQ(cmd_arguments(c.program, c.tail, c.dos_command, &argv), c.runs) << c.tail;
        EXPECT_EQ(argv, c.argv) << c.tail;
    }
}

TEST(CommandInterpreter, RunsAndKeepsTypedParametersOutOfTheShell) {
    comspec_guard g;
    unsetenv("COMSPEC");
    // A writable array, because mkdtemp puts the real name over the X's.
    char dir_template[] = "/tmp/qk_cmd_XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    std::string dir = dir_template;
    std::string batch = dir + "/NIGHTLY.BAT";
    std::string marker = dir + "/pwned";
    {
        // The inner block closes the stream, so the script is completely written before it is run.
        std::ofstream f(batch);
        // The batch file writes down its first parameter and ends with 3, so both can be checked.
        f << "echo \"$1\" > " << dir << "/got\nexit 3\n";
    }
    args argv;
    // Splitting at the blank gives two parameters, "x;touch" and the marker's path.
    ASSERT_TRUE(cmd_arguments("/bin/sh", "/C " + batch + " x;touch" + " " + marker, false, &argv));
    int code = -1;
    // The return value tells whether the program was started; its own exit code comes back through
    // the pointer.
    EXPECT_EQ(cmd_run(argv, &code), 0);
    EXPECT_EQ(code, 3);
    EXPECT_NE(access(marker.c_str(), F_OK), 0);  // the parameter never ran
    std::ifstream got(dir + "/got");
    std::string first;
    std::getline(got, first);
    EXPECT_EQ(first, "x;touch");

    ASSERT_TRUE(cmd_arguments("/bin/sh", "/C exit 7", true, &argv));
    EXPECT_EQ(cmd_run(argv, &code), 0);
    EXPECT_EQ(code, 7);
    // A program that does not exist gives 2 as the return value, not as an exit code.
    EXPECT_EQ(cmd_run({"/nonexistent/program"}, &code), 2);
    std::system(("rm -rf " + dir).c_str());
}
