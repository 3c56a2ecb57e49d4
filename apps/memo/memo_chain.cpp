// Memo block chains in the owning data file: reading, storing, the STATUS
// lock around additions and deletions, and the memo picture.
#include "apps/memo/memo_chain.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/locks.h"
#include "forms/message_boxes.h"
#include "forms/pictures.h"
#include "platform/clock.h"
#include "platform/dos_error.h"

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The bytes
// are widened to unsigned first, because shifting a high byte of 0x80 or more by 24 would overflow
// a signed int. FE FF FF FF reads as -2.
int32_t get32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

void put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

bool engine_failed() { return eng_error_latched != 0; }

// Adds one block under the STATUS lock; 0 when it could not be added.
int32_t add_block(rec_file_block* block, const uint8_t* buffer) {
    int32_t number = 0;
    if (!memo_lock_wait(block, 0)) return 0;
    rec_add(block, &number, buffer);
    // The lock is given back before the error test, so that a failed addition does not leave the
    // STATUS record locked for other stations.
    memo_lock_wait(block, 1);
    return engine_failed() ? 0 : number;
}

void delete_block(rec_file_block* block, int32_t number) {
    if (!memo_lock_wait(block, 0)) return;
    rec_delete(block, number);
    memo_lock_wait(block, 1);
}

}  // namespace

int32_t memo_field_value(const char* field) {
    return get32(reinterpret_cast<const uint8_t*>(field));
}

void memo_set_field_value(char* field, int32_t first_block) {
    put32(reinterpret_cast<uint8_t*>(field), static_cast<uint32_t>(first_block));
}

// With a record length of 128 the status takes bytes 0 to 3, the text 4 to 123 and the next number
// 124 to 127. A longer slice is cut to the room there is. The record length must not be below
// MEMO_BLOCK_OVERHEAD: room is unsigned and would wrap to a huge count; memo_write_chain checks
// this before it calls.
void memo_encode_block(const char* slice, size_t slice_length, int32_t next, int record_length,
                       uint8_t* out) {
    const size_t length = static_cast<size_t>(record_length);
    std::memset(out, ' ', length);
    put32(out, MEMO_BLOCK_MARKER);
    const size_t room = length - MEMO_BLOCK_OVERHEAD;
    std::memcpy(out + 4, slice, slice_length < room ? slice_length : room);
    put32(out + length - 4, static_cast<uint32_t>(next));
}

int32_t memo_block_status(const uint8_t* block) { return get32(block); }

int32_t memo_block_next(const uint8_t* block, int record_length) {
    return get32(block + record_length - 4);
}

bool memo_is_blank(int length, const char* text) {
    for (int i = 0; i < length; ++i) {
        if (text[i] != ' ') return false;
    }
    return true;
}

bool memo_parse_picture(const char* picture, int* width, int* lines) {
    const char* star = std::strchr(picture, MEMO_PICTURE_SEPARATOR);
    if (star == nullptr) return false;
    std::string width_picture(picture, static_cast<size_t>(star - picture));
    // The width part is a bare repeat count, so an X is added to give it a character to repeat:
    // "60*10" becomes "60X", and the length of its expansion, 60, is the width.
    width_picture += 'X';
    char expanded[PIC_BUFFER];
    pic_expand(expanded, width_picture.c_str());
    if (std::strcmp(expanded, pic_bad_picture) == 0) return false;
    const size_t w = std::strlen(expanded);
    char* end = nullptr;
    const long n = std::strtol(star + 1, &end, 10);
    // end still at star + 1 means that strtol found no number. Text after the number is ignored.
    // The results are written only past this test, so a refused picture leaves the caller's width
    // and lines untouched.
    if (w < 1 || w > PIC_MAX || end == star + 1 || n < 1 || n > 255) return false;
    *width = static_cast<int>(w);
    *lines = static_cast<int>(n);
    return true;
}

// The width must not be 0; memo_parse_picture lets through 1 at the least. Dropping the remainder
// makes length / width a whole count of lines, which the drawing code relies on.
int memo_text_length(int width) { return MEMO_BUFFER_BYTES - MEMO_BUFFER_BYTES % width; }

std::vector<int32_t> memo_chain_blocks(rec_file_block* block, int32_t first, size_t max_blocks) {
    std::vector<int32_t> chain;
    if (first == 0 || engine_failed()) return chain;
    const int32_t records = rec_file_length(block);
    const int length = block->record_length;
    if (length <= MEMO_BLOCK_OVERHEAD) return chain;
    std::vector<uint8_t> buffer(static_cast<size_t>(length));
    std::set<int32_t> seen;
    for (int32_t number = first; number != 0 && chain.size() < max_blocks;) {
        // Record 0 is the STATUS record, so block numbers run from 1 to records - 1. insert
        // reports false in second for a number met before: a chain 5, 9, 5 ends here and returns 5
        // and 9.
        if (number < 1 || number >= records || !seen.insert(number).second) break;
        rec_get(block, number, buffer.data());
        // Tested before the buffer is looked at, so a read that went wrong adds no number; the
        // blocks confirmed so far are still returned.
        if (engine_failed() || eng_read_around_lock) break;
        if (static_cast<uint32_t>(memo_block_status(buffer.data())) != MEMO_BLOCK_MARKER) break;
        chain.push_back(number);
        number = memo_block_next(buffer.data(), length);
    }
    return chain;
}

int memo_read_chain(rec_file_block* block, int32_t first, char* text, int capacity, int limit) {
    std::memset(text, ' ', static_cast<size_t>(capacity));
    if (limit > capacity) limit = capacity;
    const int length = block->record_length;
    const int slice = length - MEMO_BLOCK_OVERHEAD;
    if (first == 0 || slice <= 0 || limit <= 0) return 0;
    // Rounded up, so that a last part-filled slice counts as a block. For a limit of 250 and
    // slices of 120 this is 3 blocks, and the loop below takes 120, 120 and 10 characters. The
    // blocks are read twice: once by memo_chain_blocks to check the links, then here for the text.
    const size_t wanted = static_cast<size_t>((limit + slice - 1) / slice);
    std::vector<uint8_t> buffer(static_cast<size_t>(length));
    int read = 0;
    for (int32_t number : memo_chain_blocks(block, first, wanted)) {
        rec_get(block, number, buffer.data());
        if (engine_failed()) break;
        const int take = limit - read < slice ? limit - read : slice;
        std::memcpy(text + read, buffer.data() + 4, static_cast<size_t>(take));
        read += take;
    }
    return read;
}

std::vector<int32_t> memo_write_chain(rec_file_block* block, char* field, const char* text, int length,
                                      bool* stored) {
    *stored = false;
    const int record_length = block->record_length;
    const int slice = record_length - MEMO_BLOCK_OVERHEAD;
    if (slice <= 0 || length < 0) return {};
    const int32_t records = rec_file_length(block);
    // A chain cannot hold more blocks than the file has records, so this bound does not cut a
    // sound one short. The list is taken before anything is added, and an engine error here stops
    // the store with nothing changed.
    std::vector<int32_t> old =
        memo_chain_blocks(block, memo_field_value(field), static_cast<size_t>(records));
    if (engine_failed()) return {};

    const int slices = (length + slice - 1) / slice;
    std::vector<uint8_t> buffer(static_cast<size_t>(record_length));
    std::vector<int32_t> fresh;
    int32_t written = 0;  // the block written last, the next of the one after
    bool met_text = false;
    // A block carries the number of the one after it, which is known only once that one has been
    // added; hence last to first.
    for (int i = slices - 1; i >= 0; --i) {
        const int start = i * slice;
        const int count = length - start < slice ? length - start : slice;
        // Only blank slices after the last text are dropped. One between texts is kept, or the
        // text behind it would move up. For slices text, blank, text, blank, three blocks are
        // added, in the order 2, 1, 0.
        if (!met_text && memo_is_blank(count, text + start)) continue;
        met_text = true;
        memo_encode_block(text + start, static_cast<size_t>(count), written, record_length,
                          buffer.data());
        const int32_t number = add_block(block, buffer.data());
        if (number == 0) {
            // The old chain is still the field's: give back what was added.
            if (!engine_failed()) memo_release_chain(block, fresh);
            return {};
        }
        fresh.push_back(number);
        written = number;
    }
    // Changes the field in memory only. The owning record must be written before the returned
    // blocks go to memo_release_chain, or the record on disk would point at deleted blocks.
    memo_set_field_value(field, written);
    *stored = true;
    return old;
}

void memo_release_chain(rec_file_block* block, const std::vector<int32_t>& old) {
    for (int32_t number : old) {
        delete_block(block, number);
        if (engine_failed()) return;
    }
}

void memo_store_chain(rec_file_block* block, char* field, const char* text, int length,
                      int32_t owner, const void* owner_record) {
    bool stored = false;
    const std::vector<int32_t> old = memo_write_chain(block, field, text, length, &stored);
    if (!stored) return;
    if (owner > 0 && owner_record != nullptr) {
        rec_put(block, owner, owner_record);
        // The record on disk may still name the old chain after a failed write, so its blocks are
        // kept.
        if (engine_failed()) return;
    }
    memo_release_chain(block, old);
}

// There is no limit on the rounds: while another station holds the lock, the call does not return.
bool memo_lock_wait(rec_file_block* block, int mode) {
    if (!eng_shared_mode) return true;
    int tries = 0;
    for (;;) {
        const int16_t result = rec_lock_region(block, 0, static_cast<uint8_t>(mode));
        if (result == 0) return true;
        // An unlock that fails had nothing to give back: asking again
        // cannot change that.
        if (mode != 0) return false;
        // Anything but another station's lock: no wait can change it.
        if (result != -1 && result != DOS_ELOCK) return false;
        // Another station holds it: short pauses first, as for the
        // engine's own locks, then the warning (4 seconds or a key)
        // between rounds of them.
        if (++tries < eng_data_retries) {
            if (eng_retry_pause_ms > 0) clock_wait_other_ms(eng_retry_pause_ms);
            continue;
        }
        tries = 0;
        msg_show(MEMO_LOCK_TITLE, MEMO_LOCK_TEXT, MEMO_LOCK_WAIT_SECONDS);
    }
}
