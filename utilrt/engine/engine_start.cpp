/*
 * Sets up the engine for the utility programs and converts between counted and NUL-ended texts.
 * eng_init runs once, puts the utility profile in force, starts the main engine and resets its
 * state.
 */
#include "utilrt/engine/engine_start.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "utilrt/base/keyboard.h"
#include "utilrt/engine/open_files.h"

namespace ut {

uint8_t eng_nul_keys = 0;
uint8_t (*eng_key_read)() = kbd_read;

namespace {

bool started = false;

// Looks up eng_key_read at each call, so changing that pointer later needs no change to the
// profile.
uint8_t read_own_key() { return eng_key_read(); }

}  // namespace

eng_profile eng_utility_in_force = [] {
    eng_profile p = eng_utility_profile;
    p.read_key = read_own_key;
    return p;
}();

void eng_use_utility_profile() {
    eng_take_key_form();
    // Only the selection is skipped when this profile is already active; the key form and the halt
    // hook are set again on every call.
    if (eng_profile_active != &eng_utility_in_force) eng_select_profile(&eng_utility_in_force);
    mem_halt_hook = eng_halt_clean_up;
}

void eng_take_key_form() {
    eng_utility_in_force.key_form = eng_nul_keys ? eng_key_form::nul_ended : eng_key_form::length_prefixed;
}

void eng_init() {
    if (started) return;
    started = true;
    eng_use_utility_profile();
    ::eng_init();
    eng_ok = 1;
    eng_error = 0;
    eng_error_latched = 0;
    eng_read_around_lock = 0;
    // A program must install its fatal hook after the first eng_init, which clears it here.
    eng_fatal_hook = nullptr;
    eng_index_retries = 1000;
}

void eng_halt_clean_up() {
    if (void (*hook)() = eng_fatal_hook) {
        eng_fatal_hook = nullptr;
        hook();
    }
    eng_close_open_files();
}

int eng_open_file_count() { return eng_open_files(); }

void eng_error_text(uint8_t* buffer, int code) {
    eng_text_to_counted(eng_error_message(code), buffer);
}

void dos_extend_handles() {}

void eng_counted_to_text(const uint8_t* counted, int limit, char* out) {
    // out needs room for the clamped limit plus the NUL. With length byte 10, limit 8 and a 0 as
    // fourth character, length goes from 10 to 8 to 3.
    size_t length = counted[0];
    if (limit > ENG_FILE_NAME_BYTES - 1) limit = ENG_FILE_NAME_BYTES - 1;
    if (length > static_cast<size_t>(limit)) length = static_cast<size_t>(limit);
    const void* zero = std::memchr(counted + 1, 0, length);
    if (zero != nullptr) length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - (counted + 1));
    std::memcpy(out, counted + 1, length);
    out[length] = '\0';
}

void eng_text_to_counted(const char* text, uint8_t* counted) {
    size_t length = std::strlen(text);
    if (length > 255) length = 255;
    counted[0] = static_cast<uint8_t>(length);
    std::memcpy(counted + 1, text, length);
}

}  // namespace ut
