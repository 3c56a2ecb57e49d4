/*
 * Checks how a program finds the global block it shares with a menu or makes its own, how the
 * block's text fields are brought into NUL-terminated form, and how the run ends when no block can
 * be had. The fixture points the runtime directory at a scratch directory and resets the global
 * state; run_with then sets a command line and attaches, and the globals are inspected. A
 * handed-over block is mapped twice, by the test and by gv_attach, so what one side writes shows
 * on the other.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/command_line.h"
#include "base/memory.h"
#include "base/shared_block.h"
#include "platform/block_file.h"
#include "platform/dos_memory.h"
#include "platform/dos_program.h"
#include "tests/base/handed_block.h"
#include "tests/platform/dos_test_dir.h"

namespace {

class SharedBlock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        runtime = scratch.path;
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // TearDown leaves QKPATH set after a test that uses it, so it has to be removed here;
        // otherwise the next test's search list would begin with that value and not with ";".
        unsetenv("QKPATH");
        gv_reset_for_tests();
    }
    void TearDown() override {
        gv_reset_for_tests();
        const char* argv[] = {"test"};
        dos_set_arguments(1, argv);
        unsetenv("XDG_RUNTIME_DIR");
    }
    // A block file as the launcher makes it; its "QKGV" argument in arg.
    uint8_t* handed_block(std::string* arg) {
        return make_handed_block(arg);
    }
    void run_with(std::initializer_list<const char*> args) {
        std::vector<const char*> argv = {"prog"};
        argv.insert(argv.end(), args);
        dos_set_arguments(static_cast<int>(argv.size()), argv.data());
        gv_attach();
    }
    scratch_dir scratch{"qk-gv"};
    std::string runtime;
};

TEST(GvAddress, EncodeAndDecode) {
    char code[9];
    // Each hex digit becomes '0' plus its value, lowest digit first: 12340000h gives 0, 0, 0, 0,
    // 4, 3, 2, 1.
    gv_encode_address(code, 0x12340000u); // segment 1234h, offset 0
    EXPECT_STREQ(code, "00004321");
    uint32_t v = 0;
    ASSERT_TRUE(gv_decode_address("00004321", &v));
    EXPECT_EQ(v, 0x12340000u);
    // These are the digits F down to 8, lowest first, so v is 89ABCDEFh; values above 9 run on
    // from ':' to '?' and do not become letters.
    ASSERT_TRUE(gv_decode_address("?>=<;:98", &v)); // every character '0'..'?'
    gv_encode_address(code, v);
    EXPECT_STREQ(code, "?>=<;:98");
    // Seven and nine characters fail on length; '@' and '/' lie just above and just below the
    // accepted range.
    for (const char* bad : {"0000432", "000043210", "000043@1", "0000/321", ""}) {
        EXPECT_FALSE(gv_decode_address(bad, &v)) << bad;
    }
}

TEST(GvConvert, CountedToNul) {
    uint8_t field[9] = {5, 'A', 'N', 'N', 'E', 'S', 'x', 'x', 'x'};
    gv_counted_to_nul(field, 9);
    EXPECT_STREQ(reinterpret_cast<char*>(field), "ANNES");
    // The largest count that fits: eight characters move down one byte and the NUL takes the last
    // of the nine.
    uint8_t full[9] = {8, '1', '2', '3', '4', '5', '6', '7', '8'};
    gv_counted_to_nul(full, 9);
    EXPECT_STREQ(reinterpret_cast<char*>(full), "12345678");
    // A count of 12 cannot fit in a 9-byte field, so the text is dropped, not cut to 8.
    uint8_t over[9] = {12, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    gv_counted_to_nul(over, 9);
    EXPECT_STREQ(reinterpret_cast<char*>(over), "");
}

TEST_F(SharedBlock, OwnBlockWithDefaultsFreedAtExit) {
    uint32_t before = dos_memory_in_use();
    run_with({"C:\\OFFICE"});
    ASSERT_NE(gv_current, nullptr);
    EXPECT_EQ(gv_allocated, 1);
    EXPECT_EQ(gv_from_menu, 0);
    EXPECT_STREQ(reinterpret_cast<char*>(gv_current + GV_OPERATOR), "********");
    EXPECT_EQ(gv_level(), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(gv_current + GV_LICENSEE), "Brantel Software Pty. Ltd.");
    // The program name is the own name, cut to its 8-character field.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(gv_current + GV_PROGRAM)), std::string(gv_own_name).substr(0, 8));
    EXPECT_EQ(gv_current[GV_FORM], 'C');
    // Nine bytes are compared, so the NUL after the eight letters is checked too.
    EXPECT_EQ(std::memcmp(gv_block_ptr, "TOLMARIN", 9), 0);
    EXPECT_GT(dos_memory_in_use(), before);
    // Own path: the test program in DOS form, split.
    EXPECT_EQ(std::string(gv_own_path), std::string(gv_own_dir) + gv_own_name + gv_own_ext);
    EXPECT_EQ(gv_own_dir[std::strlen(gv_own_dir) - 1], '\\');
    // QKPATH unset: the search list begins with ";"; it ends with the own directory.
    EXPECT_EQ(path_search_list[0], ';');
    std::string list = path_search_list;
    EXPECT_EQ(list.substr(list.size() - std::strlen(gv_own_dir)), gv_own_dir);
    EXPECT_STREQ(gv_program_search_list(), gv_own_dir);
    gv_exit_free();
    EXPECT_EQ(dos_memory_in_use(), before);
}

TEST_F(SharedBlock, HandedOverBlockInCountedFormIsConverted) {
    std::string arg;
    uint8_t* block = handed_block(&arg);
    uint8_t* r = block + GV_HEADER_SIZE;
    // The utility runtime's form: length-prefixed signature and texts.
    block[0] = 8;
    std::memcpy(block + 1, "TOLMARIN", 8);
    r[GV_OPERATOR] = 12; // longer than its field: becomes empty
    std::memcpy(r + GV_OPERATOR + 1, "ABCDEFGH", 8);
    r[GV_PROGRAM] = 6;
    std::memcpy(r + GV_PROGRAM + 1, "KINREC", 6);
    r[GV_LICENSEE] = 4;
    std::memcpy(r + GV_LICENSEE + 1, "ACME", 4);
    r[GV_RUN_PROGRAM] = 0;
    r[GV_LEVEL] = 7;
    r[GV_FORM] = 'P';
    setenv("QKPATH", "C:\\QK", 1);
    run_with({"C:\\OFFICE", arg.c_str(), "-K"});
    EXPECT_EQ(gv_from_menu, 1);
    EXPECT_EQ(gv_allocated, 0);
    EXPECT_EQ(gv_current[GV_LEVEL], 7); // the same file as r, mapped again
    EXPECT_STREQ(reinterpret_cast<char*>(r + GV_OPERATOR), "");
    EXPECT_STREQ(reinterpret_cast<char*>(r + GV_PROGRAM), "KINREC");
    EXPECT_STREQ(reinterpret_cast<char*>(r + GV_LICENSEE), "ACME");
    // The conversion also rewrites the form mark from 'P' to 'C', seen here through the test's own
    // mapping.
    EXPECT_EQ(r[GV_FORM], 'C');
    EXPECT_EQ(gv_level(), 7);
    EXPECT_EQ(std::string(path_search_list).rfind("C:\\QK;", 0), 0u);
    EXPECT_EQ(std::string(gv_program_search_list()), std::string("C:\\QK;") + gv_own_dir);
    gv_exit_free(); // a handed-over block is never freed by the program
    EXPECT_EQ(r[GV_FORM], 'C');
    munmap(block, BLOCK_FILE_SIZE);
}

TEST_F(SharedBlock, FirstValidArgumentWinsAndBadValuesAreChecked) {
    std::string first, second;
    uint8_t* a = handed_block(&first);
    uint8_t* b = handed_block(&second);
    b[GV_HEADER_SIZE + GV_LEVEL] = 200; // outside 0..9: counts as 0
    b[GV_HEADER_SIZE + GV_RUN_TAIL] = 250; // clamped to its field
    std::memset(b + GV_HEADER_SIZE + GV_OPERATOR, 'Z', GV_OPERATOR_WIDTH); // no NUL in its field
    // The first block's file goes away: its argument names no block.
    std::string name = first.substr(4);
    uint32_t value = 0;
    // The eight characters after "QKGV" decode to the value that names the block file; removing
    // that file leaves a well-formed argument with nothing behind it.
    ASSERT_TRUE(gv_decode_address(name.c_str(), &value));
    ASSERT_EQ(block_file_remove(value), 0);
    // Passed over in turn: too few digits, characters outside '0'..'?', and a removed file. The
    // fourth argument is the first that leads to a block.
    run_with({"QKGV1234", "QKGVxxxxxxxx", first.c_str(), second.c_str()});
    EXPECT_EQ(gv_from_menu, 1);
    EXPECT_EQ(b[GV_HEADER_SIZE + GV_LEVEL], 0); // b's file was attached and checked
    EXPECT_EQ(gv_level(), 0);
    EXPECT_EQ(gv_current[GV_LEVEL], 0);
    EXPECT_EQ(gv_current[GV_RUN_TAIL], GV_RUN_TAIL_WIDTH - 1);
    // The field held Z up to its last byte, so a NUL has to be put in for this read to stop after
    // eight.
    EXPECT_STREQ(reinterpret_cast<char*>(gv_current + GV_OPERATOR), "ZZZZZZZZ");
    munmap(a, BLOCK_FILE_SIZE);
    munmap(b, BLOCK_FILE_SIZE);
}

TEST_F(SharedBlock, NoBlockAndNoMemoryEndsWithTheMessage) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // gv_attach is expected to end the process, so it runs in a child whose standard output goes
    // into the pipe.
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dos_memory_set_budget(16);
        const char* argv[] = {"prog", "QKGV00000000"};
        dos_set_arguments(2, argv);
        gv_attach();
        _exit(99); // not reached
    }
    // While the parent holds a write end open, read does not report the end and the loop below
    // would hang.
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), MEM_EXIT_FATAL) << "a failure, not a normal end";
    EXPECT_EQ(text, "Unable To Locate/Allocate The Requested Global Variable Space\n\r");
}

TEST(CommandLine, OutOfRangeGivesEmptyText) {
    const char* argv[] = {"prog", "C:\\OFFICE", "DAILY"};
    dos_set_arguments(3, argv);
    EXPECT_EQ(arg_count(), 3);
    EXPECT_STREQ(arg_value(1), "C:\\OFFICE");
    EXPECT_STREQ(arg_value(2), "DAILY");
    EXPECT_STREQ(arg_value(3), "");
    EXPECT_STREQ(arg_value(-1), "");
    // Index 0 gives the program's own path, not the "prog" that was passed in, though the count of
    // 3 includes it.
    EXPECT_STREQ(arg_value(0), dos_own_path());
}

} // namespace
