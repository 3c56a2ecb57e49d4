#include "engine/locks.h"

#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/journal.h"
#include "platform/dos_file.h"

int16_t rec_lock_region(rec_file_block* block, int32_t record, uint8_t unlock) {
    if (!eng_shared_mode) return 0;
    int64_t offset = 0;
    int64_t length = block->record_length;
    if (record >= 0) {
        offset = static_cast<int64_t>(record) * block->record_length;
        length = 4;
    } else {
        record = 0;
    }
    uint16_t code = dos_lock(block->handle, offset, length, unlock != 0);
    if (code == DOS_EINVAL_FUNCTION) return 0;  // file sharing not loaded
    if (unlock) return static_cast<int16_t>(code);
    if (code == 0) {
        // Granted: no other station holds any of the region, so the confirm
        // read could only succeed. A region a dead station left torn is put
        // right before this station reads it under the lock or writes it.
        jnl_replay_hot(block);
        return 0;
    }
    // Refused: the confirm read fails only when another station holds the
    // region (else this station holds it already).
    rec_read_raw(block, record, eng_scratch());
    if (eng_error_latched == ENG_E_READ) {
        eng_clear_error();
        return -1;
    }
    return static_cast<int16_t>(code);
}

int16_t rec_lock_status(rec_file_block* block, uint8_t unlock) {
    if (!eng_shared_mode) return 0;
    return rec_lock_region(block, -1, unlock);
}
