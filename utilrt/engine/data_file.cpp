#include "utilrt/engine/data_file.h"

namespace ut {

void rec_make_file(rec_file_block* block, const uint8_t* name, int32_t record_length) {
    eng_use_utility_profile();
    ::rec_make_file(block, eng_file_name(name).text, record_length);
}

void rec_open_file(rec_file_block* block, const uint8_t* name, int32_t record_length) {
    eng_use_utility_profile();
    ::rec_open_file(block, eng_file_name(name).text, record_length);
}

void rec_close_file(rec_file_block* block) {
    eng_use_utility_profile();
    ::rec_close_file(block);
}

void rec_flush_file(rec_file_block* block) {
    eng_use_utility_profile();
    ::rec_flush_file(block);
}

void rec_add(rec_file_block* block, int32_t* record, const void* buffer) {
    eng_use_utility_profile();
    ::rec_add(block, record, buffer);
}

void rec_delete(rec_file_block* block, int32_t record) {
    eng_use_utility_profile();
    ::rec_delete(block, record);
}

void rec_get(rec_file_block* block, int32_t record, void* buffer) {
    eng_use_utility_profile();
    ::rec_get(block, record, buffer);
}

void rec_put(rec_file_block* block, int32_t record, const void* buffer) {
    eng_use_utility_profile();
    ::rec_put(block, record, buffer);
}

int32_t rec_file_length(rec_file_block* block) {
    eng_use_utility_profile();
    return ::rec_file_length(block);
}

int32_t rec_used_count(rec_file_block* block) {
    eng_use_utility_profile();
    return ::rec_used_count(block);
}

}  // namespace ut
