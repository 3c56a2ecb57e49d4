// Engine state that every caller tests after an engine call, the engine's
// settings, the error check and the retry check that wrap every public
// operation.
#pragma once

#include <cstdint>

struct rec_file_block;

// Found flag: file created or opened, key found, added or deleted, next or
// previous key present.
extern uint8_t eng_ok;
// Error code of the last step.
extern int16_t eng_error;
// 0, or the error the error check latched; while set, every step returns at
// once doing nothing.
extern int16_t eng_error_latched;
// 1 when the last rec_get read its record around another station's lock.
extern uint8_t eng_read_around_lock;
// The program's clean-up before the fatal report (it closes its files).
extern void (*eng_fatal_hook)();
// The last error that ended an operation while the fatal hook ran (0:
// none); the hook clears it to learn whether its own steps succeeded.
extern int16_t eng_hook_error;
// Tries of an operation that meets another station's lock before the
// retry-or-abort question; data operations in shared mode are retried the
// same way (a lock conflict never stays latched behind the caller's back).
extern int16_t eng_index_retries;
extern int16_t eng_data_retries;
// Pause between two tries of an operation refused by a lock, so that 1000
// tries span seconds as on a network (QK_ENG_RETRY_MS; 0 in tests).
extern int32_t eng_retry_pause_ms;

// Settings, set by the program before it opens files.
extern uint8_t eng_shared_mode;         // deny-none opens, STATUS re-read, locks, write-through
extern uint8_t eng_accept_other_size;   // open files made with another record size
extern uint16_t eng_create_attribute;   // DOS attribute of new files
extern uint8_t eng_exclusive_open_mode; // 2: read/write, compatibility
extern uint8_t eng_shared_open_mode;    // 42h: read/write, deny none
extern int16_t eng_next_handle;         // next number a new handle moves to

// Once per process: sets the state to its start values and takes the
// scratch buffer and the page cache of the active profile.
void eng_init();
// Makes the profile the one in force. After eng_init it takes the scratch
// buffer and the page cache again at the profile's sizes and starts the
// handle numbers anew; refused (false, nothing changed) while the cache
// holds a page of an open index. Each index keeps the key form of the
// profile it was made or opened under.
struct eng_profile;
bool eng_select_profile(const eng_profile* profile);
// Clears the error code and the latch.
void eng_clear_error();
// Copies the code's message into buffer (at least 80 bytes).
void eng_error_text(char* buffer, int code);
// The fatal hook for programs that have nothing to close.
void eng_empty_hook();

// Error check, run by the steps after each DOS call: when the latch is
// clear and the error code is set, logs it (unless it is a lock conflict in
// shared mode) and latches it.
void eng_check_error(const rec_file_block* block, int32_t record);
// Retry check with the operation's counter: true when the operation met a
// lock conflict and is to be tried again; ends the program with the fatal
// report on any other error.
bool eng_check_retry(int16_t* counter);

// The engine's scratch record buffer (STATUS records, confirm reads,
// free-chain reads).
uint8_t* eng_scratch();

// Runs a step as a public operation: at once nothing when an error is
// latched, else the step and the retry check until it no longer asks for a
// retry.
template <class Step>
void eng_run(int16_t retries, Step&& step) {
    if (eng_error_latched != 0) return;
    int16_t counter = retries;
    do {
        step();
    } while (eng_check_retry(&counter));
}
