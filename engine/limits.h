// The engine's limits, texts and encodings, in one place.
//
// Everything that the utility programs' engine does differently (record
// size up to 4096, 32 cache slots, length-prefixed keys in index pages,
// handles left where DOS put them, its own error texts, question and log
// layout) is a field of eng_profile. The main programs run with
// eng_main_profile; a program may switch the active profile once, before
// eng_init.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Fixed by the index file format, the same in every profile.
constexpr int ENG_ORDER = 18;                   // a page but the root holds 18..36 items
constexpr int ENG_PAGE_ITEMS = 2 * ENG_ORDER;   // 36
constexpr int ENG_MAX_KEY_LENGTH = 41;          // K; a key is stored in K + 1 bytes
constexpr int ENG_SLOT_KEY_BYTES = 42;          // keys in memory, whatever K is
constexpr int ENG_PATH_DEPTH = 16;              // levels of the search path
constexpr int ENG_STATUS_BYTES = 20;            // the five STATUS fields
constexpr int ENG_FILE_NAME_BYTES = 67;         // file name in a control block, NUL included
constexpr int64_t ENG_MAX_FILE_BYTES = 0x7FFFFFFF;  // DOS offsets are signed 32-bit

// Page record size for key length K: count byte, leftmost child and 36
// items of record (4), child (4) and key (K + 1).
constexpr int eng_page_record_size(int key_length) {
    return 36 * key_length + 329;
}
constexpr int eng_item_bytes(int key_length) { return key_length + 9; }

// Engine error codes (DOS codes 1..17 come straight from DOS).
enum : int16_t {
    ENG_E_READ = 100,               // short read; in shared mode a lock conflict
    ENG_E_WRITE = 101,              // short write
    ENG_E_RECORD_TOO_BIG = 1000,
    ENG_E_RECORD_TOO_SMALL = 1001,
    ENG_E_KEY_TOO_LONG = 1002,
    ENG_E_DATA_SIZE = 1003,
    ENG_E_INDEX_SIZE = 1004,
    ENG_E_PAGE_STACK = 1005,
    ENG_E_FILE_DAMAGED = 1006,      // free chain or STATUS record not sound
    ENG_E_INDEX_DAMAGED = 1007,     // an index page not sound
    ENG_E_FILE_TOO_BIG = 1008,      // the file would pass 2^31 - 1 bytes
    ENG_E_STATUS_RECORD = 2000,
    ENG_E_RECORD_NUMBER = 2001,     // record number outside the file
    ENG_E_ALREADY_FREE = 2002,      // delete of a record already on the free chain
};

// Record status words.
constexpr int32_t ENG_LIVE = 0;
constexpr int32_t ENG_END_OF_CHAIN = -1;
constexpr int32_t ENG_MEMO_BLOCK = -2;
constexpr int32_t ENG_READ_AROUND = -100;

struct eng_text_entry {
    int16_t code;
    const char* text;
};

enum class eng_key_form : uint8_t {
    nul_ended,        // the characters, then a NUL
    length_prefixed,  // a length byte, then the characters
};

struct eng_profile {
    const char* name;
    int32_t min_record_length;
    int32_t max_record_length;
    int32_t cache_slots;
    int32_t scratch_bytes;
    eng_key_form key_form;
    bool move_handles;           // move new handles to 21 and up
    int16_t first_moved_handle;
    const eng_text_entry* texts;
    size_t text_count;
    const eng_text_entry* common_texts;  // looked up when texts has no entry
    size_t common_text_count;
    const char* unknown_text;
    const char* retry_question;  // row 1 after 1000 refused tries
    const char* fatal_title;     // row 1 of the fatal report, before the code
    const char* fatal_separator; // between the title and the code
    const char* press_any_key;   // row 3 of the fatal report
    const char* log_file_name;
    // Composes the whole error log: time of day, code, text, file and
    // record (file empty: no file lines).
    std::string (*format_log)(const char* code_text, int code, const char* file, int32_t record);
    bool starts_keyboard;        // eng_init starts the key module first
    // Shared mode: only a transfer refused by another station's lock is a
    // lock conflict (100); other failures, and failed seeks, keep their DOS
    // codes. Off: every seek or read failure in shared mode counts as one.
    bool lock_errors_only;
    // idx_make refused by DOS: a fatal error, or (off) only the found flag
    // cleared, as rec_make_file does.
    bool index_create_is_error;
    // Reads the answer to the retry question and the key after the fatal
    // report; null: the key-read hook.
    uint8_t (*read_key)();
};

extern const eng_profile eng_main_profile;
extern const eng_profile eng_utility_profile;

// The profile in force; eng_main_profile unless a program chose another
// (eng_select_profile, engine/engine_state.h).
extern const eng_profile* eng_profile_active;

// The text of an error code in the active profile ("UnRecognized" and the
// like for a code without one).
const char* eng_error_message(int code);
