// One key script across the programs of a run (QK_KEYS_AT): each program
// starts at the key the one before it left, a key handed over but not read
// goes to the next program, and the virtual clock goes on.
#include <gtest/gtest.h>

#include "tests/support/process_helpers.h"

namespace {

using namespace test_support;

class KeyStream : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path.empty()); }
    // Runs the program on the script with the position file; its exit code.
    int run(const std::string& position_file) {
        std::vector<std::string> env = headless_env(dir_.path);
        if (!position_file.empty()) env.push_back("QK_KEYS_AT=" + position_file);
        return run_program({{QK_KEY_TAKER}, env, "", dir_.path + "/stderr", dir_.path});
    }
    std::vector<std::string> screen(const std::string& name) const {
        return lines_of(read_file(dir_.path + "/" + name + ".txt"));
    }
    scratch_dir dir_{"qk-key-stream"};
};

TEST_F(KeyStream, ProgramsInTurnTakeTheNextKeysAndTheClockGoesOn) {
    // The first program reads a, waits 4 seconds on w, and ends on e once
    // b has arrived, unread.
    write_file(dir_.path + "/keys", "aw<Dump one>eb<Dump two>q");
    const std::string at = dir_.path + "/keys.at";
    EXPECT_EQ(run(at), 0) << read_file(dir_.path + "/stderr");
    EXPECT_EQ(screen("one")[0], "start at 10:00:00");
    EXPECT_EQ(screen("one")[2], "key w at 10:00:00");
    const std::vector<std::string> one = screen("one");
    EXPECT_EQ(run(at), 0) << read_file(dir_.path + "/stderr");
    const std::vector<std::string> two = screen("two");
    ASSERT_GE(two.size(), 2u);
    EXPECT_EQ(two[0], "start at 10:00:04") << "the clock went on from the first program";
    EXPECT_EQ(two[1], "key b at 10:00:04") << "b, handed over but not read, is the second program's";
    // The stream is used up: the next program ends as a script that ran out.
    EXPECT_EQ(run(at), 3);
    EXPECT_EQ(screen("final")[0], "start at 10:00:04");
    // A program on a shorter script is no part of the stream and leaves it.
    const std::string position = read_file(at);
    write_file(dir_.path + "/keys", "");
    EXPECT_EQ(run(at), 3);
    EXPECT_EQ(read_file(at), position);
    write_file(dir_.path + "/keys", "aw<Dump one>eb<Dump two>q");
    // Without the setting every program reads the script from its start.
    for (int i = 0; i < 2; ++i) {
        std::remove((dir_.path + "/one.txt").c_str());
        EXPECT_EQ(run(""), 0);
        EXPECT_EQ(screen("one"), one) << i;
    }
}

TEST_F(KeyStream, APositionFileThatHoldsNoPositionEndsTheProgram) {
    write_file(dir_.path + "/keys", "q");
    write_file(dir_.path + "/keys.at", "middle\n");
    EXPECT_EQ(run(dir_.path + "/keys.at"), 2);
    EXPECT_NE(read_file(dir_.path + "/stderr").find("holds no key position"), std::string::npos);
    EXPECT_EQ(run(dir_.path + "/no-such-dir/keys.at"), 2);
}

} // namespace
