// The utility programs' database engine: the main engine (engine/) run with
// the utility profile, which gives records of 20 to 4096 bytes, a page
// cache of 32 slots, a 4096-byte scratch buffer, handles left where DOS put
// them, length-prefixed keys in index pages and the utility texts of the
// error table, the error log, the retry question and the fatal report.
//
// Its operations take texts (file names, keys) as length-prefixed strings:
// a length byte, then the characters. The engine state (eng_ok, eng_error,
// eng_error_latched, eng_read_around_lock, eng_fatal_hook) and the settings
// (eng_shared_mode, eng_accept_other_size, ...) are the main engine's, all
// off as the utility programs expect.
#pragma once

#include <cstdint>

#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "engine/limits.h"

namespace ut {

using ::idx_file_block;
using ::rec_file_block;

// The key-form switch: 0 (the default, as in every utility program) stores
// keys in index pages length-prefixed; 1 stores them NUL-ended, as the main
// programs do, so that the main engine's indexes can be read. Taken up by
// the next idx_make or idx_open; an index keeps the form it was made or
// opened with.
extern uint8_t eng_nul_keys;

// The key read of the retry question and the fatal report: the runtime's
// own key read (ut::kbd_read), not the key-read hook a program may have
// replaced.
extern uint8_t (*eng_key_read)();

// Once per process: makes the utility profile the one in force for the
// whole process (eng_use_utility_profile), sets the engine state to its
// start values (found flag 1, no error, no latch, no fatal hook, 1000 index
// retries), and takes the scratch buffer and the 32 page slots. It starts
// no other module: the program's start-up order does that. The settings
// keep their built-in values (all off) or what the program set.
void eng_init();

// Chooses the engine's utility profile for the process (run by eng_init;
// the program's start-up chooses it before any file is opened) and
// installs the halt's clean-up (eng_halt_clean_up) so that no halt of the
// runtime loses data. The operations of this engine choose nothing
// themselves: a test that selects the main profile runs them on it.
void eng_use_utility_profile();

// The halt's clean-up, run once before any halt of the runtime (the
// out-of-memory box, the run-time error stop, the main library's fatal
// box): the program's fatal hook (taken out first, so nothing runs it
// again), then every file this engine opened and nobody closed is closed,
// its cached pages and STATUS record written.
void eng_halt_clean_up();

// The files this engine has open, from a successful make or open to their
// close; a control block must outlive its open file, as for the page
// cache.
int eng_open_file_count();

// The code's text as a length-prefixed string (buffer of 256 bytes).
void eng_error_text(uint8_t* buffer, int code);

using ::eng_clear_error;
using ::eng_empty_hook;

// Once per process: the program's file-handle table holds 255 handles. The
// platform gives every process that many, so there is nothing to install
// and nothing to restore at exit.
void dos_extend_handles();

// The length-prefixed text as the engine takes it: at most `limit`
// characters (and at most ENG_FILE_NAME_BYTES - 1), cut at a 0 byte if it
// holds one.
void eng_counted_to_text(const uint8_t* counted, int limit, char* out);
// The NUL-ended text as a length-prefixed one (at most 255 characters).
void eng_text_to_counted(const char* text, uint8_t* counted);

// A length-prefixed file name as the engine takes it (66 characters at
// most).
struct eng_file_name {
    char text[ENG_FILE_NAME_BYTES];
    explicit eng_file_name(const uint8_t* counted) {
        eng_counted_to_text(counted, ENG_FILE_NAME_BYTES - 1, text);
    }
};

}  // namespace ut
