/*
 * Forwards each record-file operation to the main engine's function of the same name, with the
 * file name turned from counted to NUL-ended. Make and open also enter the block in the open-file
 * list that the halt clean-up walks, and close takes it out.
 */
#include "utilrt/engine/data_file.h"

#include "utilrt/engine/open_files.h"

namespace ut {

void rec_make_file(rec_file_block* block, const uint8_t* name, int32_t record_length) {
    ::rec_make_file(block, eng_file_name(name).text, record_length);
    eng_note_open(block);
}

void rec_open_file(rec_file_block* block, const uint8_t* name, int32_t record_length) {
    ::rec_open_file(block, eng_file_name(name).text, record_length);
    eng_note_open(block);
}

void rec_close_file(rec_file_block* block) {
    ::rec_close_file(block);
    // A negative handle shows that the close went through. While the handle stays open the block
    // stays listed, so a halt can still close it.
    if (block->handle < 0) eng_note_closed(block);
}

void rec_flush_file(rec_file_block* block) {
    ::rec_flush_file(block);
}

void rec_add(rec_file_block* block, int32_t* record, const void* buffer) {
    ::rec_add(block, record, buffer);
}

void rec_delete(rec_file_block* block, int32_t record) {
    ::rec_delete(block, record);
}

void rec_get(rec_file_block* block, int32_t record, void* buffer) {
    ::rec_get(block, record, buffer);
}

void rec_put(rec_file_block* block, int32_t record, const void* buffer) {
    ::rec_put(block, record, buffer);
}

int32_t rec_file_length(rec_file_block* block) {
    return ::rec_file_length(block);
}

int32_t rec_used_count(rec_file_block* block) {
    return ::rec_used_count(block);
}

}  // namespace ut
