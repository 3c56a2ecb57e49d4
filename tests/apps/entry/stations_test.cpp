// Several stations: real KINREC processes on one data directory, on the
// real clock, driven by key scripts whose pause points are screen dumps
// (the test waits for a station's dump before it starts the next one) and
// waits (long enough for the other station's whole run, also on a loaded
// machine). After each run the engine's checker must find the files sound.
#include "tests/apps/entry/kinrec_fixture.h"

#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "engine/locks.h"

namespace kinrec_test {
namespace {

const std::string QUIT = "<Alt-X><Enter>";
// Keys that do nothing in the command loop and end a message box or a lock
// warning that may stand at that moment: two, spaced, for the try after a
// lock warning may meet another station's lock again, and the second
// warning would take the next command's first key (an add then went
// astray once in a loaded run).
const std::string SETTLE = "<Wait 300><F2><Wait 300><F2>";

class Stations : public Station {
protected:
    run_options station(const std::string& name) {
        run_options options;
        options.station = name;
        options.virtual_clock = false;
        options.retry_ms = "5";
        return options;
    }
    void seed(const std::string& script) {
        ASSERT_EQ(run(script + QUIT), 0);
        expect_sound();
    }
};

TEST_F(Stations, WhileOneEditsTheOthersEditAndDeleteAreRefusedAndItsAddGoesIn) {
    seed(add_keys("ann", "010290"));
    pid_t a = start("<Ctrl-Enter><Dump editing><Wait 6000><F5>amy<F10>" + QUIT, station("a"));
    ASSERT_TRUE(wait_for_dump("editing", "a"));
    EXPECT_EQ(run("<Ctrl-Enter><Dump edit><F2><Del><Dump delete><F2>" + add_keys("bob", "121285") + SETTLE + QUIT,
                  station("b")),
              0);
    EXPECT_EQ(wait_for(a), 0);
    EXPECT_TRUE(contains(screen("edit", "b"), "Record In Use By Another User - Edit Record Aborted"));
    EXPECT_TRUE(contains(screen("delete", "b"), "Record In Use By Another User - Delete Record Aborted"));
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Amy", "010290"}, {"Bob", "121285"}}));
    expect_sound();
}

TEST_F(Stations, ARecordDeletedByAnotherStationIsNotEdited) {
    seed(add_keys("ann", "010290") + add_keys("cy", "030303"));
    // A shows Ann; B deletes her and adds Dan, who takes her record.
    pid_t a = start("<Dump ready><Wait 5000><Ctrl-Enter><Dump edit><F2><Dump after>" + QUIT, station("a"));
    ASSERT_TRUE(wait_for_dump("ready", "a"));
    EXPECT_EQ(run("<Del>Y" + add_keys("dan", "040404") + SETTLE + QUIT, station("b")), 0);
    EXPECT_EQ(wait_for(a), 0);
    EXPECT_TRUE(contains(screen("edit", "a"), "I'm Afraid Someone Else On The System Just Deleted Your Record"));
    EXPECT_TRUE(contains(screen("after", "a"), "Cy")) << "A went to the first record";
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Cy", "030303"}, {"Dan", "040404"}}));
    ASSERT_GE(records().size(), 1u);
    EXPECT_EQ(records()[0].first_name.substr(0, 3), "Dan") << "Dan took Ann's record";
    expect_sound();
}

TEST_F(Stations, TwoAddingTheSameNameAtOnceStoreItOnce) {
    seed("");
    // Both type the name, then press F10 at one moment. No key comes while
    // a station may still be in a timed box, which a key would end early
    // and go astray: the next keys come well after the longest such path,
    // also on a loaded machine under the sanitizers. That path, on the real
    // clock: the wait for the STATUS lock (a 4-second warning, twice when
    // the other station is slow to let go), the index lock's tries (1000
    // with a pause of 5 ms), the half-second beep and the refused one's
    // 4-second "Key Already Exists": about 18 seconds.
    const std::string script = "<Ins>eve<Enter>050505<Dump ready><Wait 1500><F10><Wait 30000><Esc>" + QUIT;
    pid_t a = start(script, station("a"));
    pid_t b = start(script, station("b"));
    EXPECT_TRUE(wait_for_dump("ready", "a", 60));
    EXPECT_TRUE(wait_for_dump("ready", "b", 60));
    EXPECT_EQ(wait_for(a, 150), 0);
    EXPECT_EQ(wait_for(b, 150), 0);
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Eve", "050505"}}));
    EXPECT_EQ(live_count("Eve"), 1);
    // The refused one beeped (kind 1: 897 Hz, half a second of the real
    // clock, logged as it took) at "Key Already Exists".
    const bool a_refused = contains(lines_of(tones("a")), "897 ");
    const bool b_refused = contains(lines_of(tones("b")), "897 ");
    EXPECT_NE(a_refused, b_refused) << "one station stored the name, the other was sent back to it\n"
                                     << tones("a") << "--\n" << tones("b");
    expect_sound();
    chk_report report = check();
    EXPECT_EQ(report.live, 1);
    EXPECT_EQ(report.count(chk_kind::leaked_record), 0);
}

TEST_F(Stations, AStationKilledWhileHoldingALockLetsItGo) {
    seed(add_keys("ann", "010290"));
    pid_t a = start("<Ctrl-Enter><Dump editing><Wait 60000><F10>", station("a"));
    ASSERT_TRUE(wait_for_dump("editing", "a"));
    ::kill(a, SIGKILL);
    EXPECT_EQ(wait_for(a), 128 + SIGKILL);
    EXPECT_EQ(run("<Ctrl-Enter><F5>amy<F10><Dump done>" + QUIT, station("b")), 0);
    EXPECT_FALSE(contains(screen("done", "b"), "Record In Use"));
    EXPECT_EQ(live(), (std::map<std::string, std::string>{{"Amy", "010290"}}));
    expect_sound();
}

TEST_F(Stations, AChangeAbandonedAtTheIndexQuestionEndsWithTheRecoveryCode) {
    seed("");
    run_options options = station("a");
    options.retry_ms = "0";
    pid_t a = start("<Ins>dan<Enter>040404<Dump ready><Wait 3000><F10><Dump question>A<Enter>", options);
    ASSERT_TRUE(wait_for_dump("ready", "a"));
    // This process holds the index's STATUS lock from now on.
    eng_init();
    eng_shared_mode = 1;
    idx_file_block index{};
    idx_open(&index, dos_path(index_file()).c_str(), 20, 0);
    ASSERT_TRUE(eng_ok);
    ASSERT_EQ(rec_lock_status(&index.file, 0), 0);
    EXPECT_EQ(wait_for(a), 4);
    EXPECT_TRUE(contains(screen("question", "a"), "Complications Locking Index -- 'R'etry or 'A'bort Program [R/A]"));
    rec_lock_status(&index.file, 1);
    idx_close(&index);
    EXPECT_TRUE(live().empty()) << "the half-added record went back on the free chain";
    expect_sound();
}

TEST_F(Stations, FourStationsAddingAndEditingLeaveEveryRecordOnce) {
    seed("");
    const std::vector<std::string> names = {"a", "b", "c", "d"};
    std::vector<pid_t> pids;
    std::map<std::string, std::string> expected;
    for (const std::string& s : names) {
        std::string script;
        for (int i = 1; i <= 6; ++i) {
            std::string name = "s" + s + std::to_string(i);
            script += add_keys(name, "0" + std::to_string(i) + "0101") + SETTLE;
        }
        // Odd ones are renamed: found by a search, then edited.
        for (int i = 1; i <= 6; i += 2) {
            script += "<Alt-S>s" + s + std::to_string(i) + "<Enter>" + SETTLE + "<Ctrl-Enter><F5>r" + s +
                      std::to_string(i) + "<F10>" + SETTLE;
        }
        for (int i = 1; i <= 6; ++i) {
            std::string stored = std::string(1, char(std::toupper(uint8_t(i % 2 ? 'r' : 's')))) + s + std::to_string(i);
            expected[stored] = "0" + std::to_string(i) + "0101";
        }
        pids.push_back(start(script + QUIT, station(s)));
    }
    for (pid_t pid : pids) EXPECT_EQ(wait_for(pid), 0);
    EXPECT_EQ(live(), expected);
    expect_sound();
    chk_report report = check();
    EXPECT_EQ(report.live, 24);
}

}  // namespace
}  // namespace kinrec_test
