/*
 * Checks the utility runtime's heap failure path, keyboard hooks, printer characters and cursor
 * shapes. Cases that end the program run in a child process, whose exit code and last screen rows
 * are then examined. The keyboard tests go through the main library's kbd_poll_hook and
 * kbd_read_hook after ut::kbd_init has run, with a counting routine in place of the idle
 * interrupt. Hooks, vector and switches are global, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/cursor.h"
#include "base/keyboard.h"
#include "base/memory.h"
#include "platform/bios_keyboard.h"
#include "platform/dos_memory.h"
#include "platform/video.h"
#include "tests/base/terminal_test_env.h"
#include "utilrt/base/heap.h"
#include "utilrt/base/keyboard.h"

namespace {

int in_child(const std::function<void()>& body, std::vector<std::string>* final_rows) {
    return test_env_in_child(body, final_rows);
}

// Exit code 77 tells a read through the hook apart from the expected MEM_EXIT_FATAL.
uint8_t hook_must_not_read() { _exit(77); }

TEST(UtilityHeap, FailedAllocationEndsWithTheBox) {
    std::vector<std::string> rows;
    const int code = in_child(
        [] {
            ut::mem_heap_handler_init();
            // Leaves 64 bytes above what is already in use, so the request for 1000 has to fail.
            dos_memory_set_budget(dos_memory_in_use() + 64);
            ut::heap_alloc(1000);
        },
        &rows);
    EXPECT_EQ(code, 3) << "the box waits for a key; the empty script has none";
    ASSERT_GE(rows.size(), 12u);
    // 37 div 2 is 18, and find counts from 0, which makes it 17.
    EXPECT_EQ(rows[9].find("┌"), 17u) << "column (80 - 43) div 2, from 1";
    EXPECT_NE(rows[10].find("│ NOT ENOUGH MEMORY Press Any Key to Continue │"), std::string::npos) << rows[10];

    // The key is read with the runtime's own read, not through the hook.
    rows.clear();
    const int answered = in_child(
        [] {
            ut::mem_heap_handler_init();
            kbd_read_hook = hook_must_not_read;
            // With a key waiting, the box is answered and the child ends with the handler's own
            // code instead of the 3 of an empty key script.
            bios_type_key(bios_key{'x', 0, 0});
            dos_memory_set_budget(dos_memory_in_use() + 64);
            ut::heap_alloc(1000);
        },
        &rows);
    EXPECT_EQ(answered, MEM_EXIT_FATAL);
}

TEST(UtilityHeap, WithoutTheHandlerOrForNothingTheCallerGetsNull) {
    // For size 0 the handler returns a value instead of ending the program; otherwise the test
    // process itself would stop here.
    EXPECT_EQ(ut::mem_heap_error(0), ut::UT_HEAP_FAIL);
    int (*saved)(uint32_t) = ut::heap_error_hook;
    // Without a handler a failed request comes back to the caller as null. Hook and budget are
    // global and are both put back further down.
    ut::heap_error_hook = nullptr;
    const uint32_t budget = dos_memory_budget();
    dos_memory_set_budget(dos_memory_in_use() + 64);
    EXPECT_EQ(ut::heap_alloc(1000), nullptr);
    dos_memory_set_budget(budget);
    void* p = ut::heap_alloc(100);
    EXPECT_NE(p, nullptr);
    ut::heap_free(p);
    ut::heap_error_hook = saved;
}

int g_idle_calls = 0;
void counting_idle() { ++g_idle_calls; }

class UtilityKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        saved_vector = ut::dos_idle_vector;
        bios_keyboard_clear();
        g_idle_calls = 0;
    }
    void TearDown() override {
        ut::dos_idle_vector = saved_vector;
        // The utility runtime's start-up runs before the main library's, so that the main
        // library's hooks are the ones left in place for later tests.
        ut::kbd_init();
        ut::kbd_parse_switch_list({"prog"});
        ut::kbd_dos_idle = 0;
        kbd_init();
        kbd_poll_hook = kbd_poll;
        kbd_read_hook = kbd_read;
    }
    void (*saved_vector)() = nullptr;
};

TEST_F(UtilityKeyboard, WaitingCallsTheIdleInterruptUnlessNoIdle) {
    struct row {
        const char* what;
        bool handler;
        std::vector<std::string> args;
        bool calls;
    };
    const std::vector<row> rows = {
        {"handler, no switch", true, {"prog"}, true},
        {"/noidle in lower case", true, {"prog", "/noidle"}, false},
        {"-NOIDLE", true, {"prog", "C:\\DATA", "-NOIDLE"}, false},
        {"no handler", false, {"prog"}, false},
        {"no handler with the switch", false, {"prog", "/NOIDLE"}, false},
        {"NOIDLE without a switch character", true, {"prog", "NOIDLE"}, true},
    };
    for (const row& r : rows) {
        ut::dos_idle_vector = r.handler ? counting_idle : nullptr;
        // Start-up and switch reading are repeated for each row, so that a switch does not carry
        // over: the last row follows one with /NOIDLE and still expects idle calls.
        ut::kbd_init();
        ut::kbd_parse_switch_list(r.args);
        g_idle_calls = 0;
        EXPECT_EQ(kbd_poll_hook(), 0) << r.what;
        EXPECT_EQ(g_idle_calls > 0, r.calls) << r.what;
        // A key that waits is answered without an idle call.
        bios_type_key(bios_key{'a', 0, 0});
        g_idle_calls = 0;
        EXPECT_EQ(kbd_poll_hook(), 1) << r.what;
        EXPECT_EQ(g_idle_calls, 0) << r.what;
        EXPECT_EQ(kbd_read_hook(), 'a') << r.what;
    }
}

TEST_F(UtilityKeyboard, ReadingWaitsThroughThePollAndKeepsTheKeyCodes) {
    ut::dos_idle_vector = counting_idle;
    ut::kbd_init();
    EXPECT_EQ(kbd_idle_hook, nullptr) << "the idle hook starts as none";
    bios_key f1;
    ASSERT_TRUE(key_by_name("F1", &f1));
    bios_type_key(f1);
    EXPECT_EQ(kbd_read_hook(), KEY_F1);
    EXPECT_EQ(kbd_last_extended, 1);
}

TEST_F(UtilityKeyboard, SwitchKUpperCased) {
    ut::kbd_init();
    ASSERT_EQ(kbd_enhanced, 1);
    ut::kbd_parse_switch_list({"prog", "/k"});
    EXPECT_EQ(kbd_enhanced, 0);
    ut::kbd_init();
    // A switch has to match as a whole: -KX is not -K, so kbd_enhanced is back at 1 after the new
    // start-up.
    ut::kbd_parse_switch_list({"prog", "-KX"});
    EXPECT_EQ(kbd_enhanced, 1);
}

TEST_F(UtilityKeyboard, CtrlBreakCheckingIsOffWhileRunningAndBackAfter) {
    ut::kbd_restore_break(); // what the fixture's start-ups switched off
    for (uint8_t at_start : {1, 0}) {
        ut::dos_break_check = at_start;
        ut::kbd_init();
        EXPECT_EQ(ut::dos_break_check, 0) << "off while the program runs";
        // A second start-up must not save the 0 that the first one stored. If it did, the exit
        // routine would put back 0 in the round that began with 1.
        ut::kbd_init();
        ut::kbd_restore_break();
        EXPECT_EQ(ut::dos_break_check, at_start) << "the exit routine puts back what it found";
    }
    ut::dos_break_check = 1;
}

TEST(UtilityPrint, CharacterByMode) {
    struct row {
        uint8_t c;
        int mode;
        uint8_t want;
    };
    // Mode 0 turns box characters into + and - and the accented letter into a blank. Mode 1 lets
    // these through but still makes a tab a blank, and mode 2 passes the tab as well.
    const row rows[] = {
        {9, 0, ' '},   {9, 1, ' '},   {9, 2, 9},        // tabs
        {218, 0, '+'}, {196, 0, '-'}, {218, 1, 218},    // box characters
        {130, 0, ' '}, {130, 1, 130}, {130, 2, 130},    // an accented letter
        {'A', 0, 'A'}, {218, 2, 218},
    };
    for (const row& r : rows) EXPECT_EQ(ut::prn_char(r.c, r.mode), r.want) << int(r.c) << " mode " << r.mode;
}

TEST(UtilityCursor, ShapesFromStartUpAndRestoredAtExit) {
    bios_set_cursor_shape(6, 7);
    ut::cur_init();
    EXPECT_EQ(cur_shape_block.start_line, 0);
    // The hidden shape keeps the start line and sets two more bits: 6 | 0x30 is 0x36.
    EXPECT_EQ(cur_shape_hidden.start_line, 6 | 0x30);
    // A different shape is set so that the exit routine has something to undo; it must bring back
    // the 6 and 7 that cur_init found.
    bios_set_cursor_shape(0x26, 7);
    ut::cur_restore_exit();
    uint8_t s = 0, e = 0;
    bios_cursor_shape(&s, &e);
    EXPECT_EQ(s, 6);
    EXPECT_EQ(e, 7);
    cur_record r{};
    cur_insert_mode = 0;
    cur_toggle_insert(&r);
    EXPECT_EQ(r.start_line, 0);
    cur_toggle_insert(&r);
    EXPECT_EQ(r.start_line, 6);
}

} // namespace
