#include "utilrt/engine/index_file.h"

#include <cstring>

#include "utilrt/engine/open_files.h"

namespace ut {

namespace {

// A key on its way through the main engine: NUL-ended, at most 41
// characters.
struct engine_key {
    char text[ENG_SLOT_KEY_BYTES] = {};
    engine_key() = default;
    explicit engine_key(const uint8_t* counted) {
        eng_counted_to_text(counted, ENG_MAX_KEY_LENGTH, text);
    }
    // Back into the caller's buffer, as the engine left it (cut, or the key
    // found).
    void give(uint8_t* counted) const { eng_text_to_counted(text, counted); }
};

// Runs an operation that takes a key and hands it back.
template <class Operation>
void with_key(uint8_t* key, Operation&& operation) {
    engine_key k(key);
    operation(k.text);
    k.give(key);
}

// Runs an operation that only hands a key out: the caller's buffer changes
// only when there is one.
template <class Operation>
void key_out(uint8_t* key, Operation&& operation) {
    engine_key k;
    operation(k.text);
    if (eng_ok && eng_error_latched == 0) k.give(key);
}

}  // namespace

void idx_make(idx_file_block* index, const uint8_t* name, int key_length, uint8_t duplicates) {
    eng_take_key_form();
    ::idx_make(index, eng_file_name(name).text, key_length, duplicates);
    eng_note_open(index);
}

void idx_open(idx_file_block* index, const uint8_t* name, int key_length, uint8_t duplicates) {
    eng_take_key_form();
    ::idx_open(index, eng_file_name(name).text, key_length, duplicates);
    eng_note_open(index);
}

void idx_close(idx_file_block* index) {
    ::idx_close(index);
    if (index->file.handle < 0) eng_note_closed(index);
}

void idx_flush(idx_file_block* index) {
    ::idx_flush(index);
}

void idx_add_key(idx_file_block* index, int32_t record, uint8_t* key) {
    with_key(key, [&](char* k) { ::idx_add_key(index, record, k); });
}

void idx_delete_key(idx_file_block* index, int32_t* record, uint8_t* key) {
    with_key(key, [&](char* k) { ::idx_delete_key(index, record, k); });
}

void idx_find_key(idx_file_block* index, int32_t* record, uint8_t* key) {
    with_key(key, [&](char* k) { ::idx_find_key(index, record, k); });
}

void idx_search_key(idx_file_block* index, int32_t* record, uint8_t* key) {
    with_key(key, [&](char* k) { ::idx_search_key(index, record, k); });
}

void idx_next_key(idx_file_block* index, int32_t* record, uint8_t* key) {
    key_out(key, [&](char* k) { ::idx_next_key(index, record, k); });
}

void idx_prev_key(idx_file_block* index, int32_t* record, uint8_t* key) {
    key_out(key, [&](char* k) { ::idx_prev_key(index, record, k); });
}

void idx_reset_position(idx_file_block* index) { ::idx_reset_position(index); }

}  // namespace ut
