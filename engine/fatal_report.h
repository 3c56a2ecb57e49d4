// What the engine shows and writes when something goes wrong: the error
// log QKIOERR.OR, the retry-or-abort question after refused tries, and the
// fatal report that ends the program.
#pragma once

#include <cstdint>

struct rec_file_block;

// Exit code of a program ended by the fatal report: failure must never look
// like success.
constexpr int ENG_FATAL_EXIT_CODE = 1;

// Set by the program's fatal hook when it could not undo a change that was
// half-way on the disk: the fatal report and the log then say that the
// files need the recovery program.
extern bool eng_fatal_recovery_needed;
constexpr const char* ENG_TEXT_RUN_RECOVERY = "Change Not Undone - Run File Recovery";

// Writes the report of the code for the block (may be null) and record as
// QKIOERR.OR in the current directory: written whole beside it first and
// then put in its place, so that a full disk never loses the last report;
// nothing when it cannot be written.
void eng_write_error_log(int code, const rec_file_block* block, int32_t record);

// Row 1: the retry-or-abort question; true for R, false for A.
bool eng_ask_retry_or_abort();

// Rows 1 to 3: the fatal report of the code; waits for a key and ends the
// program with ENG_FATAL_EXIT_CODE. Never returns.
[[noreturn]] void eng_show_fatal_report(int code);
