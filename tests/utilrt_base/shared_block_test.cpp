/*
 * Checks how the utility runtime gets its shared block at start-up and what it does with it at
 * exit. gv_attach looks through the program arguments for a handed-over block, takes one from the
 * heap if none is usable and ends the program if that fails too. Blocks from the main library hold
 * NUL-ended texts, which are turned into counted ones; the GV_FORM byte tells which form a block
 * has. Arguments, environment and block pointers are process-wide, so the fixture resets them
 * around each test.
 */
#include "utilrt/base/shared_block.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "platform/block_file.h"
#include "platform/dos_memory.h"
#include "platform/dos_program.h"
#include "tests/base/handed_block.h"
#include "tests/platform/dos_test_dir.h"
#include "tests/utilrt_base/child_output.h"
#include "tests/utilrt_base/profile_guard.h"
#include "utilrt/base/base_rules.h"

namespace {

class UtilityBlock : public ::testing::Test {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so the utility rules hold
    // for the whole of each test.
    profile_guard<ut::base_rules_install> profile;

    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        setenv("XDG_RUNTIME_DIR", scratch.path.c_str(), 1);
        // A QKPATH from the surrounding environment would change the search list that the tests
        // check.
        unsetenv("QKPATH");
        ut::gv_reset_for_tests();
    }
    void TearDown() override {
        ut::gv_reset_for_tests();
        const char* argv[] = {"test"};
        dos_set_arguments(1, argv);
        unsetenv("XDG_RUNTIME_DIR");
    }
    // A block file as a main-library program leaves it ('C' form).
    uint8_t* handed_block(std::string* arg) {
        return make_handed_block(arg);
    }
    void run_with(std::vector<const char*> args) {
        // The program name takes place 0, so callers list only the arguments after it. The vector
        // is a copy, which leaves the caller's list as it was.
        args.insert(args.begin(), "prog");
        dos_set_arguments(static_cast<int>(args.size()), args.data());
        ut::gv_attach();
    }
    scratch_dir scratch{"qk-ut-gv"};
};

TEST(UtilityBlockConvert, NulToCounted) {
    struct row {
        std::string field;
        int width;
        std::string want; // length byte and characters
    };
    const row rows[] = {
        {std::string("ANNE\0xxxx", 9), 9, std::string("\4ANNE", 5)},
        {std::string("\0xxxxxxxx", 9), 9, std::string("\0", 1)},
        {"ABCDEFGHI", 9, std::string("\10ABCDEFGH", 9)}, // no NUL: n - 1 characters
    };
    for (const row& r : rows) {
        uint8_t f[16] = {0};
        std::memcpy(f, r.field.data(), r.field.size());
        ut::gv_nul_to_counted(f, r.width);
        // Only the length byte and the counted characters are compared; what lies behind them in
        // the field has no meaning.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(f), r.want.size()), r.want);
    }
}

TEST_F(UtilityBlock, OwnBlockFromTheHeapInCountedForm) {
    const uint32_t before = dos_memory_in_use();
    run_with({});
    ASSERT_NE(ut::gv_block_ptr, nullptr);
    EXPECT_EQ(ut::gv_allocated, 1);
    EXPECT_EQ(ut::gv_from_menu, 0);
    const uint8_t* b = ut::gv_block_ptr;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 9), "\10TOLMARIN");
    // The size is stored in four bytes, lowest first: 27 + 2 x 256 = 539.
    EXPECT_EQ(b[9] | b[10] << 8 | b[11] << 16 | b[12] << 24, 539);
    EXPECT_EQ(ut::gv_text(GV_OPERATOR, GV_OPERATOR_WIDTH).str(), "********");
    EXPECT_EQ(ut::gv_text(GV_PROGRAM, GV_PROGRAM_WIDTH).view(), ut::gv_own_name.view().substr(0, 8));
    EXPECT_EQ(ut::gv_text(GV_LICENSEE, GV_LICENSEE_WIDTH).str(), "Brantel Software Pty. Ltd.");
    EXPECT_EQ(ut::gv_current[GV_LEVEL], 0);
    // The field's first byte is its length, so 0 means an empty text.
    EXPECT_EQ(ut::gv_current[GV_RUN_PROGRAM], 0);
    EXPECT_EQ(ut::gv_current[GV_FORM], 'P');
    EXPECT_EQ(ut::path_search_list.at(0), ';') << "QKPATH unset";
    // At least, and not exactly, 539 bytes more, which leaves room for what the heap adds to a
    // request.
    EXPECT_GE(dos_memory_in_use(), before + 539);
    ut::gv_exit_free();
    EXPECT_EQ(dos_memory_in_use(), before) << "freed at exit";
}

TEST_F(UtilityBlock, HandedOverBlockInNulFormIsConverted) {
    std::string arg;
    uint8_t* block = handed_block(&arg);
    uint8_t* r = block + GV_HEADER_SIZE;
    gv_set_text(r + GV_OPERATOR, GV_OPERATOR_WIDTH, "ANNE");
    r[GV_LEVEL] = 7;
    gv_set_text(r + GV_RUN_PROGRAM, GV_RUN_PROGRAM_WIDTH, "C:\\QK\\KINREC.EXE");
    // The block's argument comes second, which shows that the ones before it are passed over.
    run_with({"C:\\DATA", arg.c_str()});
    EXPECT_EQ(ut::gv_current[GV_LEVEL], 7) << "the block of the argument";
    EXPECT_EQ(gv_level(), 7) << "the main library's modules read the one block";
    EXPECT_EQ(ut::path_search_list.view(), std::string_view(path_search_list)) << "and the one search list";
    EXPECT_EQ(ut::gv_allocated, 0);
    EXPECT_EQ(ut::gv_from_menu, 1);
    EXPECT_EQ(r[GV_FORM], 'P');
    EXPECT_EQ(ut::gv_text(GV_OPERATOR, GV_OPERATOR_WIDTH).str(), "ANNE");
    EXPECT_EQ(ut::gv_text(GV_PROGRAM, GV_PROGRAM_WIDTH).str(), "KINREC");
    EXPECT_EQ(ut::gv_text(GV_LICENSEE, GV_LICENSEE_WIDTH).str(), "Brantel Software Pty. Ltd.");
    EXPECT_EQ(ut::gv_text(GV_RUN_PROGRAM, GV_RUN_PROGRAM_WIDTH).str(), "C:\\QK\\KINREC.EXE");
    EXPECT_EQ(r[GV_LEVEL], 7);
    ut::gv_exit_free();
    EXPECT_NE(ut::gv_block_ptr, nullptr) << "a handed-over block is never freed";
    // The test releases the mapping itself, because gv_exit_free leaves a handed-over block in
    // place.
    munmap(block, BLOCK_FILE_SIZE);
}

TEST_F(UtilityBlock, HandedOverBlockInCountedFormIsLeftAlone) {
    std::string arg;
    uint8_t* block = handed_block(&arg);
    uint8_t* r = block + GV_HEADER_SIZE;
    const uint8_t counted[] = {3, 'B', 'O', 'B'};
    std::memcpy(r + GV_OPERATOR, counted, sizeof counted);
    r[GV_PROGRAM] = 200; // a length past the field is held to it
    r[GV_FORM] = 'P';
    r[GV_LEVEL] = 12;    // outside 0..9: none
    // Copied after the fields are set and before the attach, so that a byte changed between
    // GV_RUN_PROGRAM and GV_FORM would show.
    std::vector<uint8_t> before(r, r + GV_RECORD_SIZE);
    run_with({arg.c_str()});
    EXPECT_EQ(ut::gv_text(GV_OPERATOR, GV_OPERATOR_WIDTH).str(), "BOB");
    EXPECT_EQ(r[GV_FORM], 'P');
    // One byte of the field is the length itself, so the 200 is cut down to the width less 1.
    EXPECT_EQ(r[GV_PROGRAM], GV_PROGRAM_WIDTH - 1);
    EXPECT_EQ(r[GV_LEVEL], 0);
    EXPECT_TRUE(std::equal(r + GV_RUN_PROGRAM, r + GV_FORM, before.begin() + GV_RUN_PROGRAM));
    munmap(block, BLOCK_FILE_SIZE);
}

TEST_F(UtilityBlock, ARejectedAddressIsPassedOver) {
    // Neither argument leads to a block, so the outcome is the same as without arguments: a block
    // from the heap.
    run_with({"QKGV99999999", "QKGV12"});
    EXPECT_EQ(ut::gv_allocated, 1);
    EXPECT_EQ(ut::gv_from_menu, 0);
}

TEST_F(UtilityBlock, NoBlockAndNoMemoryEndsWithTheLine) {
    int code = -1;
    const std::string text = child_output(
        [] {
            // 16 bytes in all cannot hold the block's 539.
            dos_memory_set_budget(16);
            const char* argv[] = {"prog"};
            dos_set_arguments(1, argv);
            ut::gv_attach();
            // Reached only if gv_attach returns; 99 then differs from the expected exit code.
            _exit(99);
        },
        &code);
    EXPECT_EQ(code, MEM_EXIT_FATAL) << "a failure, not a normal end";
    EXPECT_EQ(text, "Unable To Locate/Allocate The Requested Global Variable Space\n");
}

} // namespace
