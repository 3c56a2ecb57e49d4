/*
 * Keeps the engine's error state, settings and scratch buffer, and decides what becomes of a
 * failed operation. A step reports its code through eng_check_error, which latches the first one.
 * eng_check_retry then consumes the latch: a lock conflict leads to a pause and another try, any
 * other code to the fatal hook and the report that ends the program. eng_init must run before the
 * cache is used, though eng_scratch calls it on demand.
 */
#include "engine/engine_state.h"

#include <cstdlib>
#include <vector>

#include "base/keyboard.h"
#include "engine/data_file.h"
#include "engine/fatal_report.h"
#include "engine/limits.h"
#include "engine/page_cache.h"
#include "platform/clock.h"

uint8_t eng_ok = 1;
int16_t eng_error = 0;
int16_t eng_error_latched = 0;
uint8_t eng_read_around_lock = 0;
void (*eng_fatal_hook)() = nullptr;
int16_t eng_index_retries = 1000;
int16_t eng_data_retries = 1000;
int32_t eng_retry_pause_ms = 5;
int16_t eng_hook_error = 0;

uint8_t eng_shared_mode = 0;
uint8_t eng_accept_other_size = 0;
uint16_t eng_create_attribute = 0;
uint8_t eng_exclusive_open_mode = 2;
uint8_t eng_shared_open_mode = 0x42;
int16_t eng_next_handle = 21;

namespace {

bool initialised = false;
bool fatal_hook_called = false;
// Set from the first fatal error on: errors raised while the fatal hook
// closes the files are neither logged (the first report stays in
// QKIOERR.OR) nor reported again.
bool fatal_in_progress = false;
std::vector<uint8_t> scratch;

// The same code outside shared mode counts as an ordinary error: it is logged and ends the
// program.
bool lock_conflict(int code) { return code == ENG_E_READ && eng_shared_mode != 0; }

}  // namespace

void eng_init() {
    if (initialised) return;
    initialised = true;
    if (eng_profile_active->starts_keyboard) kbd_init();
    eng_ok = 1;
    eng_error = 0;
    eng_error_latched = 0;
    eng_read_around_lock = 0;
    eng_fatal_hook = nullptr;
    fatal_hook_called = false;
    eng_index_retries = 1000;
    eng_data_retries = 1000;
    eng_next_handle = eng_profile_active->first_moved_handle;
    if (const char* pause = std::getenv("QK_ENG_RETRY_MS")) {
        // A negative value becomes 0, and so does text that is not a number; 0 turns the pause
        // off.
        eng_retry_pause_ms = std::atoi(pause) < 0 ? 0 : std::atoi(pause);
    }
    scratch.assign(static_cast<size_t>(eng_profile_active->scratch_bytes), 0);
    idx_cache_init(eng_profile_active->cache_slots);
}

bool eng_select_profile(const eng_profile* profile) {
    // The cache is made anew at the profile's size: pages an index holds
    // there (perhaps not yet written) must not be lost.
    if (initialised && idx_cache_holds_pages()) return false;
    eng_profile_active = profile;
    if (!initialised) return true;
    eng_next_handle = profile->first_moved_handle;
    scratch.assign(static_cast<size_t>(profile->scratch_bytes), 0);
    idx_cache_init(profile->cache_slots);
    return true;
}

uint8_t* eng_scratch() {
    if (!initialised) eng_init();
    return scratch.data();
}

void eng_clear_error() {
    eng_error = 0;
    eng_error_latched = 0;
}

void eng_error_text(char* buffer, int code) {
    const char* text = eng_error_message(code);
    size_t i = 0;
    for (; text[i] != '\0' && i < 79; ++i) buffer[i] = text[i];
    buffer[i] = '\0';
}

void eng_empty_hook() {}

void eng_check_error(const rec_file_block* block, int32_t record) {
    if (eng_error_latched != 0 || eng_error == 0) return;
    if (!lock_conflict(eng_error) && !fatal_in_progress) {
        eng_write_error_log(eng_error, block, record);
    }
    eng_error_latched = eng_error;
}

bool eng_check_retry(int16_t* counter) {
    if (eng_error_latched == 0) return false;
    int16_t code = eng_error_latched;
    bool fatal = true;
    // With a counter of 3, the first two lock conflicts each pause and try again; the third brings
    // it to 0 and asks the user.
    --*counter;
    if (lock_conflict(code)) {
        fatal = false;
        if (*counter == 0) {
            if (eng_ask_retry_or_abort()) {
                *counter = eng_index_retries;
            } else {
                fatal = true;
            }
        }
    }
    // The latch must be clear before the hook runs, because eng_run does nothing while it is set
    // and the hook could then close no file. A retried step needs it clear for the same reason.
    if (*counter >= 0 || fatal) eng_clear_error();
    if (fatal) {
        // Returning false ends only the hook's own operation; the hook carries on, and the outer
        // call still reports the first code.
        if (fatal_in_progress) {  // an error while the hook closes files
            eng_hook_error = code;
            return false;
        }
        fatal_in_progress = true;
        if (eng_fatal_hook != nullptr && !fatal_hook_called) {
            fatal_hook_called = true;
            eng_fatal_hook();
        }
        eng_show_fatal_report(code);
    }
    if (eng_retry_pause_ms > 0) clock_wait_other_ms(eng_retry_pause_ms);
    return true;
}
