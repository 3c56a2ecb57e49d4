// qk-launch: its options and program search as tables, and whole runs that
// hand a block to a probe program, pass its exit code back, remove the
// block on every way out and hand an end asked of the launcher to the
// program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_path.h"
#include "platform/dos_program.h"
#include "tests/platform/dos_test_dir.h"
#include "tests/support/process_helpers.h"
#include "tools/launcher/launch.h"

namespace {

using namespace test_support;

// Puts a program name in front because launch_parse takes its words as main does, with argv[0]
// first. The vector is passed by value, so a caller's table row is not changed by the insertion.
bool parse(std::vector<const char*> args, launch_options* o, std::string* error) {
    args.insert(args.begin(), "qk-launch");
    return launch_parse(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(LaunchOptions, OptionsAndTheProgramWithItsArguments) {
    launch_options o;
    std::string error;
    // Options come in three shapes here: a short one with its value as the next word, a long one
    // likewise, and a long one joined to its value by "=". Parsing of options ends at ./KINREC,
    // which is why -K is kept as an argument and not refused as unknown.
    ASSERT_TRUE(parse({"-o", "ANN", "--level", "7", "--program=kinrec", "-c", "Bay Clinic", "./KINREC",
                       "C:\\DATA", "-K"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.operator_name, "ANN");
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.program_name, "KINREC") << "upper-cased as DOS names are";
    EXPECT_EQ(o.licensee, "Bay Clinic");
    EXPECT_EQ(o.program, "./KINREC");
    EXPECT_EQ(o.arguments, (std::vector<std::string>{"C:\\DATA", "-K"})) << "switches after the program are its own";

    // The same o is filled a second time on purpose. The defaults checked below then also prove
    // that launch_parse clears what the first call left: ANN, 7 and KINREC must all be gone. "--"
    // ends the options, so a program name may begin with a dash.
    ASSERT_TRUE(parse({"--", "-odd-name", "-o"}, &o, &error)) << error;
    EXPECT_EQ(o.program, "-odd-name");
    EXPECT_EQ(o.arguments, (std::vector<std::string>{"-o"}));
    EXPECT_EQ(o.operator_name, "********");
    EXPECT_EQ(o.level, 0);
    EXPECT_TRUE(o.program_name.empty());
}

TEST(LaunchOptions, MistakesAreRefusedWithAMessage) {
    struct refused {
        std::vector<const char*> args;
        const char* message;
    };
    // Declared before the table and kept alive beside it, since one row holds a bare pointer into
    // this string.
    const std::string long_text(41, 'x');
    // Each message is a fragment that the real text must contain, so the wording around it may
    // change freely. The rows sit on either side of the limits: nine letters for an operator name,
    // 10 and -1 for a level, 41 characters for a licensee.
    const refused k_cases[] = {
        {{}, "no program"},
        {{"-o", "ANN"}, "no program"},
        {{"-o"}, "needs a value"},
        {{"-o", "NINECHARS", "P"}, "operator name"},
        {{"-o", "", "P"}, "operator name"},
        {{"-o", "A\tB", "P"}, "operator name"},
        {{"-l", "10", "P"}, "security level"},
        {{"-l", "-1", "P"}, "security level"},
        {{"--level=x", "P"}, "security level"},
        {{"-p", "KINREC.EXE", "P"}, "program name"},
        {{"-p", "..\\OPS", "P"}, "program name"},
        {{"-p", "A/B", "P"}, "program name"},
        {{"-p", "TOOLONGNAME", "P"}, "program name"},
        {{"-p", "", "P"}, "program name"},
        {{"-c", long_text.c_str(), "P"}, "licensee"},
        {{"--bogus", "P"}, "unknown option"},
    };
    // Options and message start afresh for each row, so text left by an earlier refusal cannot
    // satisfy a later one.
    for (const refused& c : k_cases) {
        launch_options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, &o, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(LaunchOptions, DefaultProgramNameIsTheDosFormOfTheFileName) {
    // Both kinds of separator end the directory part, the extension is dropped and the rest is
    // upper-cased. For qk_block_probe the first eight characters are left, QK_BLOCK, the name the
    // probe reports when it is run without -p.
    EXPECT_EQ(launch_default_program_name("build/apps/kinrec"), "KINREC");
    EXPECT_EQ(launch_default_program_name("C:\\ACCT\\OVERPAID.EXE"), "OVERPAID");
    EXPECT_EQ(launch_default_program_name("qk_block_probe"), "QK_BLOCK") << "cut to 8";
}

// The search depends on state of the whole process: PATH, QKPATH, the current directory and the
// drive map. Tests change these freely, so SetUp records the first and third and TearDown puts
// everything back before the scratch directory member is destroyed.
class LaunchFind : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        for (const char* dir : {"bin", "data", "qk"}) std::filesystem::create_directory(scratch.path + "/" + dir);
        // Copied into a string because the pointer from getenv may no longer hold the old value
        // once a test calls setenv.
        saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        saved_cwd = std::filesystem::current_path();
        // With C: standing for the root directory, every absolute Linux path has a drive to belong
        // to, which dos() needs to turn scratch paths into DOS form.
        dos_path_reset("C=/");
    }
    void TearDown() override {
        setenv("PATH", saved_path.c_str(), 1);
        unsetenv("QKPATH");
        std::filesystem::current_path(saved_cwd);
        dos_path_reset(nullptr);
    }
    void program(const std::string& rel, mode_t mode = 0755) {
        const std::string path = scratch.path + "/" + rel;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its mode is set. The chmod is needed because a stream creates files without
        // execute permission.
        std::ofstream(path) << "#!/bin/sh\n";
        chmod(path.c_str(), mode);
    }
    std::string dos(const std::string& rel) {
        char text[DOS_PATH_MAX];
        EXPECT_TRUE(dos_path_from_linux((scratch.path + "/" + rel).c_str(), text, sizeof text));
        return text;
    }
    scratch_dir scratch{"qk-launch-find"};
    std::string saved_path;
    std::filesystem::path saved_cwd;
};

TEST_F(LaunchFind, BareNamesFollowQkpathThenPathButNeverTheDataDirectory) {
    // A decoy: this directory becomes the current one below, so a search that looked there would
    // return this copy and not the one in bin.
    program("data/KINREC");
    program("bin/KINREC");
    program("bin/OTHER");
    program("qk/KINREC");
    program("bin/NOTEXEC", 0644);
    std::filesystem::current_path(scratch.path + "/data");
    // The value is ":.:data:" and then the absolute bin directory. By the usual shell reading the
    // empty entry and "." both mean the current directory, where the decoy KINREC lies, so finding
    // bin/KINREC proves that they were skipped.
    setenv("PATH", (":.:data:" + scratch.path + "/bin").c_str(), 1);

    std::string path, error;
    ASSERT_TRUE(launch_find_program("KINREC", &path, &error)) << error;
    EXPECT_EQ(path, scratch.path + "/bin/KINREC") << "empty and relative PATH entries are passed over";
    // QKPATH holds DOS paths separated by semicolons. Its leading empty entry must not lead to the
    // current directory either, or the decoy would be found before qk/KINREC.
    setenv("QKPATH", (";" + dos("qk")).c_str(), 1);
    ASSERT_TRUE(launch_find_program("kinrec", &path, &error)) << error;
    EXPECT_EQ(path, scratch.path + "/qk/KINREC") << "QKPATH first, names matched without case";
    // OTHER exists in bin alone, so the search has to go on from QKPATH to PATH.
    ASSERT_TRUE(launch_find_program("OTHER", &path, &error)) << error;
    EXPECT_EQ(path, scratch.path + "/bin/OTHER");
    // The file is there, in a directory that is searched, but its mode 0644 has no execute bit;
    // being present is not enough.
    EXPECT_FALSE(launch_find_program("NOTEXEC", &path, &error));
    EXPECT_FALSE(launch_find_program("MISSING", &path, &error));
    EXPECT_NE(error.find("not found"), std::string::npos);

    // The current directory is still data, so this names the decoy itself. An explicit path may do
    // so, where a bare name may not.
    ASSERT_TRUE(launch_find_program("./KINREC", &path, &error)) << "a path with / is used as given";
    EXPECT_EQ(path, "./KINREC");
    ASSERT_TRUE(launch_find_program(dos("bin") + "\\other", &path, &error)) << error;
    EXPECT_EQ(path, scratch.path + "/bin/OTHER") << "a DOS-form path goes through the drive map";
    EXPECT_FALSE(launch_find_program("Q:\\X\\KINREC", &path, &error)) << "an unmapped drive";
}

// Whole runs of qk-launch with the probe.
class LaunchRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        sessions = scratch.path + "/qkgv";
    }

    // Starts the launcher without waiting for it, so that a test can look at the block or send a
    // signal while the program runs. Standard output and errors go to files in the scratch
    // directory, which out() and err() read afresh on each call.
    pid_t start(const std::vector<std::string>& args) {
        std::vector<std::string> words = {QK_LAUNCH};
        words.insert(words.end(), args.begin(), args.end());
        return spawn_program({words, {"XDG_RUNTIME_DIR=" + scratch.path, "PATH=/usr/bin:/bin"}, scratch.path + "/out",
                              scratch.path + "/err", "", 0600});
    }
    static int finish(pid_t pid) { return wait_exit(pid); }
    int run(const std::vector<std::string>& args) { return finish(start(args)); }
    std::string out() { return read_file(scratch.path + "/out"); }
    std::string err() { return read_file(scratch.path + "/err"); }
    // Block files left in the session directory.
    int blocks_left() {
        // With an error code the iterator does not throw when the directory cannot be opened but
        // compares equal to the end. A run that never made the session directory thus counts as 0
        // blocks.
        std::error_code ec;
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(sessions, ec)) {
            (void)e;
            ++n;
        }
        return n;
    }
    scratch_dir scratch{"qk-launch-run"};
    std::string sessions;
};

TEST_F(LaunchRun, TheProgramFindsTheOperatorLevelAndNameInTheBlock) {
    EXPECT_EQ(run({"-o", "ANN", "-l", "7", "-p", "kinrec", QK_BLOCK_PROBE, "C:\\DATA", "DAILY"}), 0) << err();
    const std::string text = out();
    EXPECT_NE(text.find("from_menu=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("operator=ANN\n"), std::string::npos) << text;
    EXPECT_NE(text.find("program=KINREC\n"), std::string::npos) << text;
    EXPECT_NE(text.find("level=7\n"), std::string::npos) << text;
    // No -c was given, so this is the licensee the launcher fills in by itself.
    EXPECT_NE(text.find("licensee=Brantel Software Pty. Ltd.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("form=C\n"), std::string::npos) << text;
    EXPECT_NE(text.find("arg1=C:\\DATA\narg2=DAILY\narg3=QKGV"), std::string::npos)
        << "the block argument follows the program's own: " << text;
    const size_t at = text.find("arg3=QKGV");
    ASSERT_NE(at, std::string::npos);
    // "arg3=QKGV" is 9 characters long, so the code starts at at + 9 and runs to the line end.
    // With eight digits the newline stands at at + 17, and 17 - 9 gives the length 8.
    const std::string code = text.substr(at + 9, text.find('\n', at) - at - 9);
    EXPECT_EQ(code.size(), 8u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << "plain digits: " << code;
    EXPECT_EQ(blocks_left(), 0) << "the block is removed when the program has ended";
}

TEST_F(LaunchRun, DefaultsAndTheExitCodeComeBack) {
    EXPECT_EQ(run({QK_BLOCK_PROBE, "exit", "42"}), 42);
    const std::string text = out();
    EXPECT_NE(text.find("operator=********\n"), std::string::npos) << text;
    EXPECT_NE(text.find("level=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("program=QK_BLOCK\n"), std::string::npos) << text;
    EXPECT_EQ(blocks_left(), 0);
}

TEST_F(LaunchRun, AnEndAskedOfTheLauncherReachesTheProgramAndTheBlockGoes) {
    const pid_t launcher = start({QK_BLOCK_PROBE, "wait"});
    bool started = false;
    // Waits up to 200 times 10 ms, about two seconds. The probe writes to a file and flushes once
    // after its last field, so seeing arg1=wait means it has attached the block and is about to
    // wait for the signal.
    for (int i = 0; i < 200 && !started; ++i) {
        started = out().find("arg1=wait") != std::string::npos;
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(started) << err();
    EXPECT_EQ(blocks_left(), 1) << "the block lives while the program runs";
    ASSERT_EQ(kill(launcher, SIGTERM), 0);
    // The shell's convention for a death by signal: 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(finish(launcher), 128 + SIGTERM) << "the program was ended by the signal";
    EXPECT_EQ(blocks_left(), 0);
}

TEST_F(LaunchRun, WithoutARuntimeDirectoryTheBlockLivesInADirectoryOfItsOwn) {
    // The name a block directory had before, made first by "another user".
    const std::string temp = scratch.path + "/tmp";
    ASSERT_EQ(mkdir(temp.c_str(), 0700), 0);
    const std::string taken = temp + "/qkgv-" + std::to_string(geteuid());
    ASSERT_EQ(mkdir(taken.c_str(), 0777), 0);
    // mkdir's mode is cut down by the umask, for example from 0777 to 0755 under 022. Setting it
    // again makes the directory really open to everybody.
    ASSERT_EQ(chmod(taken.c_str(), 0777), 0);
    const int code = run_program({{QK_LAUNCH, "-o", "ANN", QK_BLOCK_PROBE},
                                  {"TMPDIR=" + temp, "PATH=/usr/bin:/bin"},
                                  scratch.path + "/out",
                                  scratch.path + "/err",
                                  "",
                                  0600});
    EXPECT_EQ(code, 0) << err();
    EXPECT_NE(out().find("operator=ANN\n"), std::string::npos) << out();
    int left = 0;
    // Counts everything in the temporary directory but the one made above, so whatever name the
    // launcher chose for its own directory, it must be gone. The output files lie outside temp and
    // do not disturb the count.
    for (const auto& e : std::filesystem::directory_iterator(temp)) left += e.path() != taken ? 1 : 0;
    EXPECT_EQ(left, 0) << "the block's directory goes with it";
}

TEST_F(LaunchRun, NothingIsLeftWhenTheProgramCannotStart) {
    // Two different refusals: 127, as a shell gives for a command it cannot find, and 2 for a
    // mistake in the options, found before any program is started.
    EXPECT_EQ(run({"NO_SUCH_PROGRAM_HERE"}), 127);
    EXPECT_NE(err().find("not found"), std::string::npos) << err();
    EXPECT_EQ(run({"-l", "12", QK_BLOCK_PROBE}), 2);
    EXPECT_NE(err().find("security level"), std::string::npos) << err();
    EXPECT_EQ(out(), "") << "the probe never ran";
    EXPECT_EQ(blocks_left(), 0);
}

// In a real terminal (tmux): a program of the suite started through the
// launcher owns the terminal; an end asked of the launcher reaches it, it
// gives the terminal back as it found it, and the block goes.
TEST_F(LaunchRun, InATerminalAnEndAskedOfTheLauncherRestoresTheTerminal) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    // The process id keeps sessions apart when several test runs share a machine.
    const std::string session = "qk_launch_" + std::to_string(getpid());
    const std::string dir = scratch.path;
    auto tmux = [&](const std::string& args) { return tmux_command(session, args); };
    auto capture = [&] { return tmux_capture(session, dir + "/pane"); };
    auto wait_until = [](const std::function<bool()>& done) {
        return test_support::wait_until(done, 200, std::chrono::milliseconds(25));
    };
    // The launcher runs in the background so that $! gives its process id, and wait then yields
    // its exit code. A script's shell has no job control, so the launcher stays in the terminal's
    // foreground group. The final sleep keeps the session open while the test reads the results.
    std::ofstream(dir + "/run.sh") << "stty -a > '" << dir << "/stty.before'\n"
                                   << "XDG_RUNTIME_DIR='" << dir << "' QK_ESC_DELAY=300 '" << QK_LAUNCH
                                   << "' -o ANN -l 5 '" << QK_KEY_ECHO << "' 2> '" << dir << "/stderr' &\n"
                                   << "echo $! > '" << dir << "/pid'\nwait $!\necho $? > '" << dir << "/rc'\n"
                                   << "stty -a > '" << dir << "/stty.after'\nsleep 30\n";
    ASSERT_EQ(tmux("-f /dev/null new-session -d -s " + session + " -x 90 -y 28 'sh " + dir + "/run.sh'"), 0);
    const bool shown = wait_until([&] { return capture().find("Key codes") != std::string::npos; });
    // A failed ASSERT leaves the test at once, so the tmux server has to be stopped before it.
    if (!shown) tmux("kill-server");
    ASSERT_TRUE(shown) << capture() << read_file(dir + "/stderr");
    EXPECT_EQ(blocks_left(), 1);
    tmux("send-keys -t " + session + " F1");
    EXPECT_TRUE(wait_until([&] { return capture().find("key 187 extended") != std::string::npos; })) << capture();
    const std::string pid = read_file(dir + "/pid");
    ASSERT_FALSE(pid.empty());
    // The file ends in a newline, which stoi ignores after the digits.
    ASSERT_EQ(kill(std::stoi(pid), SIGTERM), 0);
    // The script writes rc before it starts on stty.after, so text in the latter means the exit
    // code can be read too. Killing the server sooner could cut the script off.
    EXPECT_TRUE(wait_until([&] { return !read_file(dir + "/stty.after").empty(); }));
    tmux("kill-server");
    EXPECT_EQ(read_file(dir + "/rc"), "143\n") << "the program ended by the signal handed on";
    EXPECT_EQ(read_file(dir + "/stty.after"), read_file(dir + "/stty.before")) << "the terminal modes are back";
    EXPECT_EQ(blocks_left(), 0);
}

} // namespace
