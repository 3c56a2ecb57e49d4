// Two stations on one operator file: real QK_PASW processes on the real
// clock, driven by key scripts whose pause points are screen dumps.
#include "tests/apps/operators/operators_fixture.h"

#include <fstream>

#include "engine/file_check.h"

namespace operators_test {
namespace {

class Stations : public Station {
protected:
    run_options station(const std::string& name) {
        run_options options;
        options.station = name;
        options.virtual_clock = false;
        return options;
    }

    // The QK_PASW process the launcher started (its only child).
    static pid_t program_of(pid_t launcher) {
        pid_t child = 0;
        wait_until([&] {
            std::ifstream in("/proc/" + std::to_string(launcher) + "/task/" + std::to_string(launcher) + "/children");
            return bool(in >> child);
        });
        return child;
    }

    chk_report check() {
        return chk_check_files(dos_form(data_file()), PW_RECORD_LENGTH,
                               {{dos_form(index_file()), PW_KEY_LENGTH, false, -1}});
    }

    void expect_sound() {
        const chk_report report = check();
        std::string problems;
        for (const chk_problem& p : report.problems) problems += p.text + "\n";
        EXPECT_TRUE(report.sound()) << problems;
    }
};

// While one station runs QK_PASW a second is refused at once, the logon
// still reads the file, and the first station's change goes in whole.
TEST_F(Stations, ASecondStationIsRefusedWhileTheLogonStillReadsTheFile) {
    ASSERT_EQ(run(add_keys("ann", "5") + password_keys("secret") + QUIT), 0);
    pid_t a = start("<Dump ready><Wait 4000>" + add_keys("bob", "3") + "<Dump added>" + QUIT, station("a"));
    ASSERT_TRUE(wait_for_dump("ready", "a"));
    EXPECT_EQ(logon("ANN", "SECRET"), 5) << "the logon reads the file while QK_PASW has it open";
    EXPECT_EQ(run("<Dump refused><F2>" + QUIT, station("b")), 0);
    EXPECT_TRUE(contains(screen("refused", "b"), "The Operator File Is In Use On Another Station"))
        << screen("refused", "b");
    EXPECT_EQ(wait_for(a), 0);
    EXPECT_TRUE(contains(record_row("added", "a"), "OPERATOR BOB       SECURITY LEVEL 3")) << screen("added", "a");
    EXPECT_EQ(live(), (std::map<std::string, char>{{"ANN", '5'}, {"BOB", '3'}}));
    EXPECT_EQ(logon("ANN", "SECRET"), 5);
    expect_sound();
}

// Each change is on the disk (records, index and STATUS) before the next
// command: a station killed after its changes leaves sound files that
// hold them.
TEST_F(Stations, AStationKilledAfterItsChangesLeavesThemOnTheDisk) {
    ASSERT_EQ(run(add_keys("ann", "5") + QUIT), 0);
    pid_t a = start(add_keys("bob", "3") + add_keys("cy", "4") + "I" + password_keys("secret") + "<Dump done>" +
                        "<Wait 60000>" + QUIT,
                    station("a"));
    ASSERT_TRUE(wait_for_dump("done", "a"));
    const pid_t program = program_of(a);
    ASSERT_GT(program, 0);
    ::kill(program, SIGKILL);
    wait_for(a);
    expect_sound();
    EXPECT_EQ(check().indexes.at(0).keys, 3);
    EXPECT_EQ(live(), (std::map<std::string, char>{{"ANN", '5'}, {"BOB", '3'}, {"CY", '4'}}));
    EXPECT_EQ(logon("ANN", "SECRET"), 5);
    // The next start finds the file as the killed station left it.
    ASSERT_EQ(run("FC<Enter><Dump found>" + QUIT), 0);
    EXPECT_TRUE(contains(record_row("found"), "OPERATOR CY")) << screen("found");
}

}  // namespace
}  // namespace operators_test
