#include "menus/sequence_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "tests/platform/dos_test_dir.h"

namespace {

// The menus tests run on one virtual moment (set before any clock is read,
// whichever test runs first): a wait for another station then shows as a
// move of the clock.
const bool virtual_clock = [] { return setenv("QK_NOW", "2026-01-02 10:00:00", 0) == 0; }();

struct reported {
    int calls = 0;
    uint16_t error = 0;
};
reported last_report;
void record_report(uint16_t error, const char*) {
    ++last_report.calls;
    last_report.error = error;
}

class SequenceFile : public DosScratch {
protected:
    void SetUp() override {
        DosScratch::SetUp();
        last_report = {};
        seq_report_hook = record_report;
    }
    void TearDown() override {
        seq_report_hook = nullptr;
        DosScratch::TearDown();
    }
    void store(const std::string& rel, double value) {
        uint64_t bits = std::bit_cast<uint64_t>(value);
        std::string bytes;
        for (int i = 0; i < 8; ++i) bytes += static_cast<char>(bits >> (8 * i));
        touch(rel, bytes);
    }
};

TEST(SequenceFileName, TildeFiveLettersFileAndIndex) {
    struct name_case {
        const char* program;
        int file, index;
        const char* name;
    } cases[] = {{"KINREC", 1, 1, "~KINRE11"}, {"KINREC", 2, 12, "~KINRE212"}, {"ZN", 3, 1, "~ZN31"}};
    for (const name_case& c : cases) {
        char out[16];
        seq_file_name(out, sizeof out, c.program, c.file, c.index);
        EXPECT_STREQ(out, c.name);
    }
}

TEST_F(SequenceFile, NewFileStartsAtTheStartValue) {
    double n = 0;
    ASSERT_EQ(seq_next_number("D:\\~KINRE11", 1, &n), 0);
    EXPECT_EQ(n, 1.0);
    ASSERT_EQ(seq_next_number("D:\\~KINRE11", 1, &n), 0);
    EXPECT_EQ(n, 2.0);
    // Exactly the 8 bytes of the double 2.0, little-endian.
    EXPECT_EQ(read_linux("~KINRE11"), std::string("\0\0\0\0\0\0\0\x40", 8));
    EXPECT_FALSE(std::filesystem::exists(root + "/~KINRE11.$$$"));
    EXPECT_EQ(last_report.calls, 0);
}

TEST_F(SequenceFile, StoredNumbersGoOn) {
    struct stored_case {
        const char* what;
        std::string bytes;
        double start;
        double expected;
    } cases[] = {
        {"a stored number", std::string("\0\0\0\0\0\xC0\x44\x40", 8), 7, 42.5},  // 41.5 + 1
        {"an empty file", "", 7, 7},
        {"a cut number", "abc", 7, 7},
        {"longer than a number", std::string("\0\0\0\0\0\0\xF0\x3F", 8) + "tail", 7, 2},
    };
    for (const stored_case& c : cases) {
        touch("SEQ.NUM", c.bytes);
        double n = -1;
        ASSERT_EQ(seq_next_number("D:\\SEQ.NUM", c.start, &n), 0) << c.what;
        EXPECT_EQ(n, c.expected) << c.what;
    }
}

TEST_F(SequenceFile, FailuresAreReportedAtOnce) {
    double n = -1;
    // A directory of that name: error 5 that no waiting would mend.
    std::filesystem::create_directory(root + "/SEQ");
    // A wait for another station would move the (virtual) clock.
    ASSERT_TRUE(clock_is_virtual());
    const int64_t begin = clock_now_ms();
    EXPECT_EQ(seq_next_number("D:\\SEQ", 1, &n), DOS_EACCESS);
    EXPECT_EQ(clock_now_ms() - begin, 0) << "not waited for";
    EXPECT_EQ(n, -1);
    EXPECT_EQ(last_report.calls, 1);
    EXPECT_EQ(last_report.error, DOS_EACCESS);
    // A directory on the way that does not exist.
    EXPECT_EQ(seq_next_number("D:\\NONE\\SEQ", 1, &n), DOS_ENOPATH);
    EXPECT_EQ(last_report.calls, 2);
    EXPECT_EQ(n, -1);
}

TEST_F(SequenceFile, ReadOnlyFileIsNotWaitedFor) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
    store("SEQ.NUM", 5);
    chmod((root + "/SEQ.NUM").c_str(), 0444);
    double n = -1;
    ASSERT_TRUE(clock_is_virtual());
    const int64_t begin = clock_now_ms();
    EXPECT_EQ(seq_next_number("D:\\SEQ.NUM", 1, &n), DOS_EACCESS);
    EXPECT_EQ(clock_now_ms() - begin, 0) << "not waited for";
    EXPECT_EQ(last_report.calls, 1);
}

TEST_F(SequenceFile, WaitsWhileAnotherStationHoldsTheFile) {
    store("SEQ.NUM", 9);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int16_t h = -1;
        uint16_t rc = dos_open("D:\\SEQ.NUM", DOS_ACCESS_READ_WRITE | DOS_SHARE_DENY_ALL, &h);
        char c = rc == 0 ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        usleep(300 * 1000);
        dos_close(h);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    double n = -1;
    EXPECT_EQ(seq_next_number("D:\\SEQ.NUM", 1, &n), 0);
    EXPECT_EQ(n, 10.0);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(ready[0]);
    close(ready[1]);
}

// Stations as processes, let go at one moment, each drawing draws numbers
// from ~KINRE11; every number drawn, in order (each station's exit code
// checked).
std::vector<int32_t> stations_draw(int stations, int draws) {
    int go[2], out[2];
    if (pipe(go) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    std::vector<pid_t> pids;
    for (int s = 0; s < stations; ++s) {
        pid_t pid = fork();
        if (pid < 0) break;
        if (pid == 0) {
            close(go[1]);
            close(out[0]);
            char c = 0;
            if (read(go[0], &c, 1) != 0) _exit(3);  // the start: the pipe closes
            for (int i = 0; i < draws; ++i) {
                double n = 0;
                uint16_t rc = seq_next_number("D:\\~KINRE11", 1, &n);
                if (rc != 0) _exit(100 + rc);
                int32_t v = static_cast<int32_t>(n);
                if (write(out[1], &v, sizeof v) != sizeof v) _exit(4);
            }
            _exit(0);
        }
        pids.push_back(pid);
    }
    EXPECT_EQ(pids.size(), static_cast<size_t>(stations));
    close(go[0]);
    close(out[1]);
    close(go[1]);
    std::vector<int32_t> numbers;
    int32_t v = 0;
    while (read(out[0], &v, sizeof v) == sizeof v) numbers.push_back(v);
    close(out[0]);
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int32_t> one_to(int n) {
    std::vector<int32_t> out;
    for (int i = 1; i <= n; ++i) out.push_back(i);
    return out;
}

// Stations drawing at once from a file none of them has made yet.
TEST_F(SequenceFile, StationsDrawDistinctConsecutiveNumbers) {
    constexpr int STATIONS = 6;
    constexpr int DRAWS = 40;
    EXPECT_EQ(stations_draw(STATIONS, DRAWS), one_to(STATIONS * DRAWS));
}

// The first number of a new file, drawn by eight stations at the same
// moment, over and over: each round's numbers are 1 to 8, each once. A
// station that makes the file must never cut a number another station
// has written into it meanwhile.
TEST_F(SequenceFile, FirstDrawsFromANewFileAreDistinct) {
    constexpr int STATIONS = 8;
    constexpr int ROUNDS = 60;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        std::filesystem::remove(root + "/~KINRE11");
        ASSERT_EQ(stations_draw(STATIONS, 1), one_to(STATIONS));
    }
}

}  // namespace
