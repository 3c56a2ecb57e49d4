/*
 * Checks the cursor, sound, critical error and console routines against the state the platform
 * layer keeps: cursor shape and position, speaker, clock, signal handling and screen memory. Most
 * tests make a call through the base layer and read the result back from the platform side. The
 * tests share that state within one process, so several set it up first or put it back at their
 * end. Time is read from a virtual clock, so delays and beeps are measured exactly.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/console.h"
#include "base/critical.h"
#include "base/cursor.h"
#include "base/sound.h"
#include "platform/clock.h"
#include "platform/dos_fault.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "tests/base/terminal_test_env.h"

namespace {

TEST(Cursor, InsertToggleGivesBlockThenNormal) {
    cur_init();
    cur_record r{};
    cur_toggle_insert(&r);
    EXPECT_EQ(cur_insert_mode, 1);
    EXPECT_EQ(r.start_line, 0);
    EXPECT_EQ(r.end_line, cur_shape_start.end_line);
    uint8_t start = 0, end = 0;
    bios_cursor_shape(&start, &end);
    EXPECT_EQ(start, 0);
    cur_toggle_insert(&r);
    EXPECT_EQ(cur_insert_mode, 0);
    EXPECT_EQ(r.start_line, cur_shape_normal.start_line);
    bios_cursor_shape(&start, &end);
    EXPECT_EQ(start, cur_shape_start.start_line);
}

TEST(Cursor, HiddenShapeAndTheExitHandler) {
    cur_init();
    // A copy, so the call gets no pointer to the shared hidden shape.
    cur_record hidden = cur_shape_hidden;
    cur_control(CUR_SET_SHAPE, &hidden);
    uint8_t start = 0, end = 0;
    bios_cursor_shape(&start, &end);
    EXPECT_EQ(start & 0x30, 0x30) << "bit 5 hides the cursor";
    cur_restore_exit();
    bios_cursor_shape(&start, &end);
    EXPECT_EQ(start, cur_shape_start.start_line);
    EXPECT_EQ(end, cur_shape_start.end_line);
}

// The records count from 1 and the BIOS from 0: row 5, column 12 is stored as 4 and 11, and
// reading adds the 1 back.
TEST(Cursor, MoveAndReadCountFromOne) {
    cur_record r{0, 0, 5, 12};
    cur_control(CUR_MOVE, &r);
    uint8_t row = 0, column = 0;
    bios_cursor_position(&row, &column);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(column, 11);
    cur_record back{};
    cur_control(CUR_READ, &back);
    EXPECT_EQ(back.row, 5);
    EXPECT_EQ(back.column, 12);
}

TEST(VideoState, ReadsModeAndColumns) {
    vid_state_record v{};
    vid_bios_state(15, &v);
    EXPECT_EQ(v.mode, 3);
    EXPECT_EQ(v.columns, 80);
    EXPECT_EQ(v.page, 0);
}

// The divisor is the PC timer's 1193180 Hz over the frequency: 19 gives 62798.9, cut to 62798. For
// 18 it would be 66287, more than 16 bits hold, and the result is 0.
TEST(Sound, DivisorsOfTheLowTones) {
    EXPECT_EQ(snd_divisor(0), 0);
    EXPECT_EQ(snd_divisor(18), 0);
    EXPECT_EQ(snd_divisor(19), 62798);
    snd_tone(19);
    EXPECT_TRUE(speaker_sounding());
    EXPECT_EQ(speaker_divisor(), 62798);
    snd_tone_off();
    EXPECT_FALSE(speaker_sounding());
}

TEST(Sound, BeepsAreLoggedWithTheirDurationsOnTheVirtualClock) {
    // The tone log runs on through the whole process, so what earlier tests left in it is cut off
    // before comparing.
    const std::string before = test_env_tones();
    const int64_t start = clock_now_ms();
    snd_beep(0);
    snd_beep(2);
    snd_beep(3);
    snd_beep(4);
    snd_beep(5);
    snd_beep(65535);
    // Six calls leave four tones, 600 ms in all: two of the numbers neither sound nor take time.
    EXPECT_EQ(clock_now_ms() - start, 500 + 50 + 25 + 25);
    EXPECT_EQ(test_env_tones().substr(before.size()), "897 500\n200 50\n3500 25\n30 25\n");
}

TEST(Sound, DelayMovesTheVirtualClock) {
    const int64_t start = clock_now_ms();
    snd_delay(0);
    EXPECT_EQ(clock_now_ms(), start);
    snd_delay(1234);
    EXPECT_EQ(clock_now_ms() - start, 1234);
}

TEST(Critical, ErrorsAreRecordedAndFailed) {
    crit_init();
    crit_clear();
    EXPECT_EQ(crit_last_error(), 0);
    EXPECT_EQ(platform_critical_error(CRIT_NOT_READY, 0x1A00, 0x8000), CRIT_ANSWER_FAIL);
    EXPECT_EQ(crit_last_error(), CRIT_NOT_READY);
    EXPECT_EQ(crit_error_ax, 0x1A00);
    EXPECT_EQ(crit_error_device, 0x8000);
    crit_clear();
    EXPECT_EQ(crit_last_error(), 0);
}

TEST(Critical, AFailingDiskRaisesTheErrorAndTheCallFailsWithItsCode) {
    crit_init();
    // A writable array, because mkdtemp puts the final name into it.
    char dir[] = "/tmp/qk-crit-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dos_path_reset((std::string("C=/;D=") + dir).c_str());
    int16_t handle = -1;
    ASSERT_EQ(dos_create("D:\\DISK.DAT", 0, &handle), 0);
    struct {
        bool write;
        uint16_t code;     // the DOS code the call fails with
        uint8_t critical;  // the critical error recorded, 0xFF: none
    } k_cases[] = {
        {true, DOS_ENOT_READY, CRIT_NOT_READY},       {true, DOS_EWRITE_PROTECT, CRIT_WRITE_PROTECT},
        {true, DOS_EWRITE_FAULT, CRIT_WRITE_FAULT},   {false, DOS_EREAD_FAULT, CRIT_READ_FAULT},
        {false, DOS_EGENERAL, CRIT_GENERAL_FAILURE},  {true, DOS_EACCESS, 0xFF},
    };
    for (const auto& c : k_cases) {
        crit_clear();
        // crit_clear leaves 0 as the code, so 0xFF is put in to mark "nothing recorded". In the
        // DOS_EACCESS case it must still be there: that call fails without raising a critical
        // error.
        crit_error_code = 0xFF;
        dos_fault_plan plan{};
        if (c.write) {
            plan.write_fail_at = 1;
            plan.write_fail_code = c.code;
        } else {
            plan.read_fail_at = 1;
            plan.read_fail_code = c.code;
        }
        dos_fault_set(&plan);
        char byte = 'x';
        uint32_t done = 0;
        const uint16_t rc = c.write ? dos_write(handle, &byte, 1, &done) : dos_read(handle, &byte, 1, &done);
        // The fault is lifted before the checks, so it cannot reach any later file call.
        dos_fault_set(nullptr);
        EXPECT_EQ(rc, c.code);
        EXPECT_EQ(crit_last_error(), c.critical) << c.code;
        if (c.critical != 0xFF) {
            // Drives count from A as 0, so D is 3; a write adds 0x0100. A failed write gives
            // 0x0103, a failed read 0x0003.
            EXPECT_EQ(crit_error_ax, (c.write ? 0x0100 : 0) | 3) << "drive D: and the kind of access";
        }
    }
    crit_clear();
    uint32_t done = 0;
    EXPECT_EQ(dos_write(handle, "ok", 2, &done), 0) << "the program goes on";
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(crit_last_error(), 0);
    dos_close(handle);
    dos_path_reset(nullptr);
    std::filesystem::remove_all(dir);
}

TEST(Critical, CtrlBreakDoesNotEndTheProgram) {
    crit_init();
    for (int sig : {SIGINT, SIGQUIT}) {
        struct sigaction now {};
        ASSERT_EQ(sigaction(sig, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << "signal " << sig << " is ignored";
    }
    // A program that gets Ctrl-Break and Ctrl-\ goes on to its own end.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        raise(SIGINT);
        raise(SIGQUIT);
        _exit(7);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
}

TEST(ConsoleLine, ClearLineUsesTheTextAttribute) {
    uint8_t* screen = bios_screen_memory();
    // Row 3 counted from 1 starts at byte 2 * 80 * 2 = 320. The fill spoils characters and
    // attributes alike, so both must be rewritten to pass.
    std::memset(screen + 80 * 2 * 2, 'x', 80 * 2);
    bios_set_text_attribute(0x1E);
    vid_clear_line(3);
    for (int c = 0; c < 80; ++c) {
        EXPECT_EQ(screen[(2 * 80 + c) * 2], ' ');
        EXPECT_EQ(screen[(2 * 80 + c) * 2 + 1], 0x1E);
    }
    // Starts at 9 so that the 0 expected below must come from the call.
    uint8_t row = 0, column = 9;
    bios_cursor_position(&row, &column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 0);
    bios_set_text_attribute(0x07);
}

TEST(ConsoleWrite, TeletypeScrollsAtTheBottom) {
    const int rows = bios_screen_rows();
    bios_set_cursor_position(static_cast<uint8_t>(rows - 1), 78);
    // After "ab" has moved up two rows, "cd" is written at the left of the bottom row; the
    // backspace steps back onto the d and E replaces it.
    bios_console_write("ab\r\ncd\bE", 8);
    const uint8_t* screen = bios_screen_memory();
    // "b" in the last column wraps and scrolls at once, the line feed again.
    EXPECT_EQ(screen[((rows - 3) * 80 + 78) * 2], 'a');
    EXPECT_EQ(screen[((rows - 3) * 80 + 79) * 2], 'b');
    EXPECT_EQ(screen[((rows - 1) * 80 + 0) * 2], 'c');
    EXPECT_EQ(screen[((rows - 1) * 80 + 1) * 2], 'E');
}

} // namespace
