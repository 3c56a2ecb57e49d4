// The outer loop startzn with real processes: ZN starts KINREC from a B
// item and comes back on it with the operator still logged on; a D item's
// command runs and ZN comes back; a W item's batch file runs once and is
// gone; a batch file that is not ZN's own never runs; an end asked of the
// loop reaches the running program and the block goes. Once in tmux.
#include "tools/launcher/outer_loop.h"

#include <signal.h>
#include <sys/stat.h>


#include "forms/operator_file.h"
#include "tests/apps/menu/zn_fixture.h"

namespace zn_test {
namespace {

TEST(BatchLines, EachLineOfAStationBatchFileIsTakenByItsForm) {
    struct {
        const char* line;
        batch_step::kind_t kind;
        const char* text;
    } cases[] = {
        {"Echo Off", batch_step::skip, ""},     {"MODE CO80", batch_step::skip, ""},
        {"cls", batch_step::skip, ""},          {"C:", batch_step::drive, "C"},
        {"CD\\OFFICE\\MENUS", batch_step::change_dir, "\\OFFICE\\MENUS"},
        {"CD \\DATA", batch_step::change_dir, "\\DATA"},
        {"STARTZN.BAT C:\\OFFICE.MEN -AE1 Backup\xA8" "Data", batch_step::start_menu,
         "C:\\OFFICE.MEN -AE1 Backup\xA8" "Data"},
        {"touch done", batch_step::command, "touch done"},
        {"CDROM", batch_step::command, "CDROM"},
    };
    for (const auto& c : cases) {
        const batch_step s = batch_parse_line(c.line);
        EXPECT_EQ(s.kind, c.kind) << c.line;
        if (c.kind != batch_step::skip) {
            EXPECT_EQ(s.text, c.text) << c.line;
        }
    }
    EXPECT_EQ(loop_split("  C:\\M.MEN  -AE2 Patient\xA8List "),
              (std::vector<std::string>{"C:\\M.MEN", "-AE2", "Patient\xA8List"}));
}

// Each program of a run is started through a wrapper that gives it the
// next key script of its own (NAME.N.keys) and its own dump directory.
constexpr char WRAPPER[] = R"(#!/bin/sh
name=$(basename "$0")
t="$LOOP_TEST_DIR"
n=$(cat "$t/$name.count" 2>/dev/null || echo 0); n=$((n+1)); echo $n > "$t/$name.count"
mkdir -p "$t/$name.$n"
keys="$t/$name.$n.keys"; [ -e "$keys" ] || : > "$keys"
QK_KEYS="$keys" QK_SCREEN="$t/$name.$n" "$t/real/$name" "$@"
rc=$?
if [ "$name" = zn ] && [ -e "$t/after-zn.sh" ]; then sh "$t/after-zn.sh"; fi
exit $rc
)";

class LoopRun : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/qk_loop.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        for (const char* sub : {"/bin", "/real", "/prog", "/data", "/run"}) ::mkdir((dir_ + sub).c_str(), 0700);
        ASSERT_EQ(std::system(("cp '" + std::string(ZN_PROGRAM) + "' '" + dir_ + "/real/zn'").c_str()), 0);
        ASSERT_EQ(std::system(("cp '" + std::string(KINREC_PROGRAM) + "' '" + dir_ + "/real/KINREC'").c_str()), 0);
        for (const std::string& w : {dir_ + "/bin/zn", dir_ + "/prog/KINREC"}) {
            write_file(w, WRAPPER);
            ::chmod(w.c_str(), 0700);
        }
        ASSERT_EQ(std::system(("'" + std::string(KINREC_SAMPLE) + "' '" + data_dir() + "' >/dev/null").c_str()), 0);
        write_menu();
        write_operators();
    }
    void TearDown() override {
        if (!HasFailure()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    std::string data_dir() const { return dir_ + "/data"; }

    void write_menu() {
        mnu_encoded_item d = item(2, "Make Marker", 'D', "touch");
        d.item.parameters = "d-ran";
        d.item.wait = 'Y';
        write_bytes(data_dir() + "/OFFICE.MEN",
                    menu_file({menu(1, 20, 5, 30, " Main ",
                                    {item(1, "Family Members", 'B', "KINREC"), d,
                                     item(3, "Nightly", 'W', "touch w-ran"), item(4, "Reports", 'B', "OVERPAID"),
                                     item(5, "Level Three", 'B', "KINREC", 3), item(6, "Quit", 'Q'),
                                     item(7, "Night Batch", 'C', "*.BAT")})}));
    }
    void write_operators() {
        std::string bytes(PWD_RECORD_SIZE, '\0');
        pwd_record r = pwd_make_record("BOB", "BUILDER", 3);
        uint8_t image[PWD_RECORD_SIZE];
        pwd_store_record(r, image);
        bytes.append(reinterpret_cast<const char*>(image), sizeof image);
        write_file(dir_ + "/real/ZN.PWD", bytes);
    }
    void keys(const std::string& name, int n, const std::string& script) {
        write_file(dir_ + "/" + name + "." + std::to_string(n) + ".keys", script);
    }
    std::vector<std::string> dump(const std::string& name, int n, const std::string& screen) const {
        return lines_of(read_file(dir_ + "/" + name + "." + std::to_string(n) + "/" + screen + ".txt"));
    }
    std::string attr_at(const std::string& name, int n, const std::string& screen, int column, int row) const {
        const auto a = lines_of(read_file(dir_ + "/" + name + "." + std::to_string(n) + "/" + screen + ".attr"));
        if (size_t(row) > a.size()) return "";
        return a[size_t(row - 1)].substr(size_t(column - 1) * 2, 2);
    }
    int runs(const std::string& name) const {
        const std::string c = read_file(dir_ + "/" + name + ".count");
        return c.empty() ? 0 : std::stoi(c);
    }
    int blocks_left() const { return zn_test::blocks_left(dir_ + "/run"); }

    spawn_request loop_request(const std::vector<std::string>& extra_env = {}) {
        spawn_request r;
        r.words = {STARTZN_PROGRAM, "-p", "ZN", "--", dir_ + "/bin/zn", dos_form(data_dir()) + "\\OFFICE"};
        r.env = {"LOOP_TEST_DIR=" + dir_, "QK_NOW=2026-12-31 10:00:00", "QK_KEYS=/dev/null", "PATH=/usr/bin:/bin",
                 "XDG_RUNTIME_DIR=" + dir_ + "/run", "QKPATH=" + dos_form(dir_ + "/prog") + ";" +
                 dos_form(KINREC_DATA_DIR), "COMSPEC=/bin/sh", "ZNSTN=ST1"};
        r.env.insert(r.env.end(), extra_env.begin(), extra_env.end());
        r.stdout_path = dir_ + "/loop.out";
        r.stderr_path = dir_ + "/loop.err";
        r.directory = data_dir();
        return r;
    }

    std::string dir_;
};

TEST_F(LoopRun, ABItemStartsKinrecAndZnComesBackOnTheItemWithTheOperatorLoggedOn) {
    // The logon's search of the operator file takes a key typed ahead (x).
    keys("zn", 1, "<Alt-L>BOB<Enter>BUILDER<Enter>x<Enter>");
    keys("KINREC", 1, "<Dump kinrec><Alt-X><Enter>");
    keys("zn", 2, "<Dump back>");
    EXPECT_EQ(run_program(loop_request()), 3) << read_file(dir_ + "/loop.err");
    EXPECT_TRUE(contains(dump("KINREC", 1, "kinrec"), "Family Members"));
    EXPECT_EQ(runs("zn"), 2);
    EXPECT_EQ(attr_at("zn", 2, "back", 23, 5), "70") << "back on Family Members";
    EXPECT_EQ(attr_at("zn", 2, "back", 23, 9), "1F") << "BOB's level 3 still opens Level Three";
    EXPECT_NE(read_file(dir_ + "/loop.err").find("exit code 3"), std::string::npos);
    EXPECT_EQ(blocks_left(), 0);
}

TEST_F(LoopRun, ADItemsCommandRunsInTheDataDirectoryAndZnComesBack) {
    keys("zn", 1, "<Down><Enter>");
    keys("zn", 2, "<Dump back><Esc>Y<Enter>");
    EXPECT_EQ(run_program(loop_request()), 0) << read_file(dir_ + "/loop.err");
    EXPECT_TRUE(exists(data_dir() + "/d-ran"));
    EXPECT_EQ(attr_at("zn", 2, "back", 23, 6), "70") << "back on Make Marker";
}

// A value typed at a parameter-code prompt is one word of the command the
// interpreter runs, whatever it holds: a D item's command and a W item's
// batch line each run only their own command.
TEST_F(LoopRun, AValueTypedForADOrWItemRunsNothingButTheItemsOwnCommand) {
    mnu_encoded_item d = item(1, "Make File", 'D', "touch");
    d.item.parameters = "\xA8@(File name)";
    write_bytes(data_dir() + "/OFFICE.MEN",
                menu_file({menu(1, 20, 5, 30, " Main ",
                                {d, item(2, "Night File", 'W', "touch \xA8@(File name)"), item(3, "Quit", 'Q')})}));
    const std::string typed = "x;<Char 32>echo<Char 32>INJECTED<Char 32><Char 62><Char 32>f";
    const std::string made = data_dir() + "/x; echo INJECTED > f";
    struct {
        const char* item;
        std::string keys;
    } cases[] = {{"D", "<Enter><Dump prompt>" + typed + "<Enter>"},
                 {"W", "<Down><Enter><Dump prompt>" + typed + "<Enter>"}};
    for (const auto& c : cases) {
        std::system(("rm -f '" + dir_ + "/zn.count' '" + made + "' '" + data_dir() + "/f'").c_str());
        keys("zn", 1, c.keys);
        keys("zn", 2, "<Esc>Y<Enter>");
        EXPECT_EQ(run_program(loop_request()), 0) << c.item << read_file(dir_ + "/loop.err");
        EXPECT_EQ(runs("zn"), 2) << c.item;
        EXPECT_TRUE(exists(made)) << c.item << ": the item's own command ran, the value one word of it";
        EXPECT_FALSE(exists(data_dir() + "/f")) << c.item << ": the typed text ran nothing";
        EXPECT_TRUE(contains(dump("zn", 1, "prompt"), "File name")) << c.item;
    }
}

TEST_F(LoopRun, ABatchFileChosenForACItemRunsWithItsParametersAsArguments) {
    write_file(data_dir() + "/NIGHT.BAT", "touch \"bat-ran-$1\"\n");
    keys("zn", 1, "<Up><Enter><Dump chooser><Enter><Dump parameters>X;touch<Char 32>injected<Enter>");
    keys("zn", 2, "<Esc>Y<Enter>");
    EXPECT_EQ(run_program(loop_request()), 0) << read_file(dir_ + "/loop.err");
    EXPECT_TRUE(contains(dump("zn", 1, "chooser"), "NIGHT.BAT"));
    EXPECT_TRUE(contains(dump("zn", 1, "parameters"), "Enter Command Line Parameters"));
    EXPECT_TRUE(exists(data_dir() + "/bat-ran-X;touch")) << "a typed parameter is an argument, never a command";
    EXPECT_FALSE(exists(data_dir() + "/injected"));
}

TEST_F(LoopRun, AProgramThatCannotBeStartedIsNamedAndZnComesBack) {
    keys("zn", 1, "<Down><Down><Down><Enter>");
    keys("zn", 2, "<Dump back><Esc>Y<Enter>");
    EXPECT_EQ(run_program(loop_request()), 0);
    EXPECT_NE(read_file(dir_ + "/loop.err").find("cannot start OVERPAID"), std::string::npos)
        << read_file(dir_ + "/loop.err");
    EXPECT_EQ(attr_at("zn", 2, "back", 23, 8), "70");
}

TEST_F(LoopRun, AWItemsBatchFileRunsOnceAndIsGone) {
    keys("zn", 1, "<Down><Down><Enter>");
    keys("zn", 2, "<Dump back><Esc>Y<Enter>");
    EXPECT_EQ(run_program(loop_request()), 0) << read_file(dir_ + "/loop.err");
    EXPECT_TRUE(exists(data_dir() + "/w-ran"));
    EXPECT_FALSE(exists(data_dir() + "/_ST1LOOP.BAT"));
    EXPECT_EQ(runs("zn"), 2) << "restarted by the batch file's STARTZN.BAT line";
    EXPECT_EQ(attr_at("zn", 2, "back", 23, 7), "70") << "back on Nightly";
}

TEST_F(LoopRun, ABatchFileThatIsNotZnsOwnNeverRuns) {
    // ZN wrote it, but someone made it writable for others and changed it.
    keys("zn", 1, "<Down><Down><Enter>");
    write_file(dir_ + "/after-zn.sh", "f='" + data_dir() + "/_ST1LOOP.BAT'; [ -e \"$f\" ] && printf 'touch planted\\r\\n' > \"$f\" && chmod 666 \"$f\"; rm -f '" + dir_ + "/after-zn.sh'\n");
    EXPECT_EQ(run_program(loop_request()), 0);
    EXPECT_FALSE(exists(data_dir() + "/planted"));
    EXPECT_NE(read_file(dir_ + "/loop.err").find("not the menu's own"), std::string::npos);
    // One lying in the directory after a normal end is not ZN's of this run.
    std::system(("rm -f '" + data_dir() + "/_ST1LOOP.BAT' '" + dir_ + "/zn.count'").c_str());
    keys("zn", 1, "<Esc>Y<Enter>");
    write_file(dir_ + "/after-zn.sh", "printf 'touch planted\\r\\n' > '" + data_dir() + "/_ST1LOOP.BAT'\n");
    EXPECT_EQ(run_program(loop_request()), 0);
    EXPECT_FALSE(exists(data_dir() + "/planted"));
}

TEST_F(LoopRun, AnEndAskedOfTheLoopReachesTheProgramAndTheBlockGoes) {
    keys("zn", 1, "<Enter>");
    // KINREC on the real clock, waiting a long time for its next key.
    keys("KINREC", 1, "<Dump waiting><Wait 600000><Alt-X><Enter>");
    spawn_request r = loop_request();
    for (std::string& e : r.env) {
        if (e.compare(0, 7, "QK_NOW=") == 0) e = "QK_NOW_UNUSED=1";
    }
    const pid_t loop = spawn_program(r);
    ASSERT_GT(loop, 0);
    EXPECT_TRUE(wait_until([&] { return exists(dir_ + "/KINREC.1/waiting.txt"); }, 400));
    EXPECT_EQ(blocks_left(), 1);
    ASSERT_EQ(::kill(loop, SIGTERM), 0);
    EXPECT_EQ(wait_exit(loop), 128 + SIGTERM);
    EXPECT_EQ(blocks_left(), 0);
    EXPECT_EQ(runs("zn"), 1) << "ZN is not started again";
}

// The suite in a real terminal (tmux): startzn runs in the pane (in the
// background when the test needs its pid).
class LoopTerminal : public LoopRun {
protected:
    void TearDown() override {
        pane_.reset();
        LoopRun::TearDown();
    }
    // Starts the suite; true once the menu shows.
    bool start(bool background) {
        pane_ = std::make_unique<terminal_pane>(dir_);
        const std::string command = "XDG_RUNTIME_DIR='" + dir_ + "/run' QKPATH='" + dos_form(dir_ + "/real") + ";" +
                                    dos_form(KINREC_DATA_DIR) + "' QK_ESC_DELAY=300 ZNSTN=T1 '" + STARTZN_PROGRAM +
                                    "' -- '" + dir_ + "/real/zn' '" + dos_form(data_dir()) + "\\OFFICE'";
        return pane_->start("qk_zn_term", command, background) && until("Family Members");
    }
    std::string capture() { return pane_->capture(); }
    bool until(const std::string& text) { return pane_->until(text); }
    bool ended() { return pane_->ended(); }
    void keys(const std::string& keys) { pane_->keys(keys); }
    std::unique_ptr<terminal_pane> pane_;
};

// As a person would use it: KINREC started from the menu and quit, the
// menu back on its item, then quit.
TEST_F(LoopTerminal, TheSuiteRunsThroughTheMenu) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(start(false)) << capture() << pane_->stderr_text();
    keys("Enter");
    EXPECT_TRUE(until("KINREC")) << capture();
    keys("M-x");
    EXPECT_TRUE(until("Quit Database")) << capture();
    keys("Enter");
    EXPECT_TRUE(until("Main")) << capture();
    // A D item with the wait flag: its command runs, the loop waits for a
    // key, the menu comes back on it.
    keys("Down Enter");
    EXPECT_TRUE(until("Press any key to return to the menu.")) << capture();
    EXPECT_TRUE(exists(dir_ + "/d-ran"));
    keys("x");
    EXPECT_TRUE(until("Main")) << capture();
    keys("Escape");
    EXPECT_TRUE(until("Quit Program")) << capture();
    keys("Enter");
    EXPECT_TRUE(ended()) << capture();
    EXPECT_EQ(pane_->rc(), "0\n") << pane_->stderr_text();
    EXPECT_EQ(pane_->modes("after"), pane_->modes("before"));
    EXPECT_EQ(blocks_left(), 0);
}

// An end asked of the loop while KINREC runs gives the terminal back as it
// was and removes the block.
TEST_F(LoopTerminal, AnEndAskedOfTheLoopRestoresTheTerminal) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(start(true)) << capture() << pane_->stderr_text();
    keys("Enter");
    EXPECT_TRUE(until("KINREC")) << capture();
    EXPECT_EQ(blocks_left(), 1);
    const std::string pid = pane_->pid();
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(::kill(std::stoi(pid), SIGTERM), 0);
    EXPECT_TRUE(ended()) << capture();
    EXPECT_EQ(pane_->rc(), "143\n");
    EXPECT_EQ(pane_->modes("after"), pane_->modes("before"));
    EXPECT_EQ(blocks_left(), 0);
}

} // namespace
} // namespace zn_test
