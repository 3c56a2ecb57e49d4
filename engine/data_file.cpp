#include "engine/data_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/byte_order.h"
#include "engine/engine_state.h"
#include "engine/journal.h"
#include "engine/locks.h"
#include "platform/dos_file.h"

namespace {

// Handles 0 to 4 are the standard devices: a block that was never opened
// (or was closed) must not read or write them.
constexpr int16_t FIRST_FILE_HANDLE = 5;

bool latched() { return eng_error_latched != 0; }

void fail(rec_file_block* block, int16_t code, int32_t record) {
    eng_error = code;
    eng_check_error(block, record);
}

// Where each handle's file position stands after the engine's last seek or
// transfer on it (-1: not known). In exclusive mode nothing else moves it,
// so a transfer that starts where the last one ended (records appended one
// after another) needs no seek. Shared mode always seeks.
std::array<int64_t, DOS_MAX_HANDLES + 1> handle_position = [] {
    std::array<int64_t, DOS_MAX_HANDLES + 1> positions{};
    positions.fill(-1);
    return positions;
}();

int64_t& position_of(int16_t handle) {
    static int64_t outside;  // a handle outside the table: never known
    if (handle < 0 || handle > DOS_MAX_HANDLES) return outside = -1;
    return handle_position[static_cast<size_t>(handle)];
}

// Shared mode: the whole STATUS record as this station last read it (at the
// refresh that starts every operation) or wrote it since, per handle. A
// header write whose bytes equal these leaves the disk as it is and is not
// made; any other write into record 0 (a journal replay, a make) forgets
// them, and the next refresh takes them anew.
struct status_on_disk {
    bool known = false;
    std::vector<uint8_t> bytes;
};
std::array<status_on_disk, DOS_MAX_HANDLES + 1> status_seen;

status_on_disk* seen_of(int16_t handle) {
    if (handle < 0 || handle > DOS_MAX_HANDLES) return nullptr;
    return &status_seen[static_cast<size_t>(handle)];
}

void forget_status(int16_t handle) {
    if (status_on_disk* seen = seen_of(handle)) seen->known = false;
}

uint64_t read_epoch = 0;

// Seeks to the byte offset, once more when the first seek fails.
bool seek_to(rec_file_block* block, int64_t offset, int32_t record) {
    if (block->handle < FIRST_FILE_HANDLE) {
        fail(block, DOS_EHANDLE, record);
        return false;
    }
    int64_t& known = position_of(block->handle);
    if (!eng_shared_mode && known == offset) return true;
    known = -1;
    int64_t position = 0;
    uint16_t code = dos_seek(block->handle, offset, DOS_SEEK_SET, &position);
    if (code != 0) code = dos_seek(block->handle, offset, DOS_SEEK_SET, &position);
    if (code != 0 && eng_shared_mode && !eng_profile_active->lock_errors_only) code = ENG_E_READ;
    if (code != 0) {
        fail(block, static_cast<int16_t>(code), record);
        return false;
    }
    known = offset;
    return true;
}

// A transfer refused by DOS: in shared mode a read failure, or a write into
// a region another station holds, is a lock conflict (with the profile's
// lock_errors_only, only a transfer that met another station's lock).
int16_t transfer_error(uint16_t code, bool writing) {
    if (eng_shared_mode && eng_profile_active->lock_errors_only) {
        if (code == DOS_ELOCK) return ENG_E_READ;
    } else if (eng_shared_mode && (!writing || code == DOS_EACCESS || code == DOS_ELOCK)) {
        return ENG_E_READ;
    }
    if (writing && code == DOS_EDISK_FULL) return ENG_E_WRITE;
    return static_cast<int16_t>(code);
}

// Reads count bytes at the offset into read_into, or writes them from
// write_from when read_into is null: a refused transfer is a DOS error (a
// lock conflict in shared mode), a short one 100 (read) or 101 (write).
void transfer(rec_file_block* block, int64_t offset, int32_t record, void* read_into,
              const void* write_from, uint32_t count) {
    if (latched() || !seek_to(block, offset, record)) return;
    const bool writing = read_into == nullptr;
    uint32_t done = 0;
    uint16_t code = 0;
    if (writing) {
        if (offset < block->record_length) forget_status(block->handle);
        // Kept atomic with respect to a kill by the journal (shared mode).
        const bool journaled = jnl_before_write(block, offset, write_from, count);
        if (eng_shared_mode && !seek_to(block, offset, record)) return;  // a replay may have moved it
        code = dos_write(block->handle, write_from, count, &done);
        jnl_after_write(block, journaled, code == 0 && done == count);
    } else {
        code = dos_read(block->handle, read_into, count, &done);
    }
    int64_t& known = position_of(block->handle);
    known = code == 0 && done == count ? offset + count : -1;
    if (code != 0) {
        fail(block, transfer_error(code, writing), record);
    } else if (done != count) {
        fail(block, writing ? ENG_E_WRITE : ENG_E_READ, record);
    }
}

void read_at(rec_file_block* block, int64_t offset, int32_t record, void* buffer,
             uint32_t count) {
    transfer(block, offset, record, buffer, nullptr, count);
}

void copy_name(rec_file_block* block, const char* name) {
    std::strncpy(block->file_name, name, ENG_FILE_NAME_BYTES - 1);
    block->file_name[ENG_FILE_NAME_BYTES - 1] = '\0';
}

bool name_fits(const char* name) { return std::strlen(name) < ENG_FILE_NAME_BYTES; }

// Moves a new handle to the next high number, leaving 1 to 19 to the
// run-time library's own streams.
int16_t move_handle(int16_t handle) {
    if (!eng_profile_active->move_handles || handle < 1 || handle > 19) return handle;
    if (eng_next_handle >= DOS_MAX_HANDLES) return handle;
    if (dos_force_dup(handle, eng_next_handle) != 0) return handle;
    dos_close(handle);
    return eng_next_handle++;
}

// A create or open that failed after DOS gave the handle closes it again:
// the retry of a lock conflict opens anew, and must not leave one handle
// behind per try.
void drop_handle(rec_file_block* block) {
    if (block->handle >= FIRST_FILE_HANDLE) {
        jnl_detach(block);
        position_of(block->handle) = -1;
        forget_status(block->handle);
        dos_close(block->handle);
    }
    block->handle = -1;
}

bool in_file(const rec_file_block* block, int32_t record) {
    return record >= 1 && record < block->records_in_file;
}

// Refuses record 0 and numbers outside the file; in shared mode another
// station may have appended, so the count is taken again before refusing.
bool check_record_number(rec_file_block* block, int32_t record) {
    if (record == 0) {
        fail(block, ENG_E_STATUS_RECORD, record);
        return false;
    }
    if (!in_file(block, record) && eng_shared_mode) rec_count_records(block);
    if (!latched() && !in_file(block, record)) fail(block, ENG_E_RECORD_NUMBER, record);
    return !latched();
}

// A chain link is -1 or a record inside the file other than the record
// holding it.
bool valid_link(const rec_file_block* block, int32_t record, int32_t link) {
    return link == ENG_END_OF_CHAIN || (in_file(block, link) && link != record);
}

// STATUS as it would be written now, into the first record length bytes.
void compose_header(rec_file_block* block, uint8_t* out) {
    std::memset(out, 0, static_cast<size_t>(block->record_length));
    block->status.record_count = block->records_in_file;
    block->status.record_length = block->record_length;
    rec_encode_status(block->status, out);
}

// Shared mode: STATUS is written only when it differs from the disk, and
// then under the STATUS lock.
void write_header_if_changed(rec_file_block* block) {
    uint8_t* scratch = eng_scratch();  // holds the STATUS fields from the refresh
    uint8_t wanted[ENG_STATUS_BYTES];
    block->status.record_count = block->records_in_file;
    block->status.record_length = block->record_length;
    rec_encode_status(block->status, wanted);
    if (std::memcmp(wanted, scratch, ENG_STATUS_BYTES) == 0) return;
    int16_t lock = rec_lock_status(block, 0);
    if (latched()) return;
    if (lock == -1) {
        fail(block, ENG_E_READ, 0);  // another station holds it: retried
        return;
    }
    rec_write_header(block);
    if (lock == 0) rec_lock_status(block, 1);  // else this station held it already
}

// A record lock covers only the status word, so the rest of a locked record
// can be read: the caller's copy gets the status word -100.
void read_around(rec_file_block* block, int32_t record, void* buffer) {
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    put32(bytes, ENG_READ_AROUND);
    read_at(block, static_cast<int64_t>(record) * block->record_length + 4, record, bytes + 4,
            static_cast<uint32_t>(block->record_length - 4));
    if (!latched()) eng_read_around_lock = 1;
}

}  // namespace

void rec_encode_status(const rec_status_image& image, uint8_t* out) {
    put32(out, image.first_free);
    put32(out + 4, image.number_free);
    put32(out + 8, image.root_page);
    put32(out + 12, image.record_count);
    put32(out + 16, image.record_length);
}

rec_status_image rec_decode_status(const uint8_t* in) {
    return {get32(in), get32(in + 4), get32(in + 8), get32(in + 12), get32(in + 16)};
}

int32_t rec_clamp_length(int32_t record_length) {
    const eng_profile& p = *eng_profile_active;
    uint32_t length = static_cast<uint32_t>(record_length);
    if (length > static_cast<uint32_t>(p.max_record_length)) return p.max_record_length;
    if (length < static_cast<uint32_t>(p.min_record_length)) return p.min_record_length;
    return record_length;
}

uint64_t rec_read_epoch() { return read_epoch; }

void rec_forget_position(const rec_file_block* block) {
    ++read_epoch;
    if (block->handle < FIRST_FILE_HANDLE) return;
    position_of(block->handle) = -1;
    forget_status(block->handle);
}

void rec_read_raw(rec_file_block* block, int32_t record, void* buffer) {
    read_at(block, static_cast<int64_t>(record) * block->record_length, record, buffer,
            static_cast<uint32_t>(block->record_length));
}

void rec_write_raw(rec_file_block* block, int32_t record, const void* buffer) {
    if (latched()) return;
    int64_t offset = static_cast<int64_t>(record) * block->record_length;
    if (record < 0 || offset + block->record_length > ENG_MAX_FILE_BYTES) {
        fail(block, ENG_E_FILE_TOO_BIG, record);
        return;
    }
    transfer(block, offset, record, nullptr, buffer, static_cast<uint32_t>(block->record_length));
}

// The file's length in bytes; -1 when it cannot be taken (error set).
int64_t file_bytes(rec_file_block* block) {
    if (latched()) return -1;
    if (block->handle < FIRST_FILE_HANDLE) {
        fail(block, DOS_EHANDLE, 0);
        return -1;
    }
    int64_t length = 0;
    position_of(block->handle) = -1;
    uint16_t code = dos_seek(block->handle, 0, DOS_SEEK_END, &length);
    if (code == 0) position_of(block->handle) = length;
    if (code != 0) {
        const bool lock = eng_shared_mode && !eng_profile_active->lock_errors_only;
        fail(block, static_cast<int16_t>(lock ? int{ENG_E_READ} : int{code}), 0);
        return -1;
    }
    return length;
}

void rec_count_records(rec_file_block* block) {
    int64_t length = file_bytes(block);
    if (length < 0) return;
    int64_t records = length / block->record_length;
    block->records_in_file = records > INT32_MAX ? INT32_MAX : static_cast<int32_t>(records);
}

// Takes the five STATUS fields from the disk, so that a file made with
// another record length still shows its own (shared mode reads the whole
// record with them, for rec_write_header).
void rec_reload_header(rec_file_block* block) {
    ++read_epoch;
    int64_t length = file_bytes(block);
    if (length < 0) return;
    if (length < ENG_STATUS_BYTES) {
        fail(block, ENG_E_FILE_DAMAGED, 0);  // not even the STATUS fields
        return;
    }
    int64_t records = length / block->record_length;
    block->records_in_file = records > INT32_MAX ? INT32_MAX : static_cast<int32_t>(records);
    uint8_t* scratch = eng_scratch();
    status_on_disk* seen = eng_shared_mode ? seen_of(block->handle) : nullptr;
    if (seen == nullptr) {
        read_at(block, 0, 0, scratch, ENG_STATUS_BYTES);
    } else {
        // The whole record in the same read, for the header writes of the
        // operation to compare with.
        seen->known = false;
        const int64_t whole = std::min<int64_t>(length, block->record_length);
        seen->bytes.resize(static_cast<size_t>(whole));
        read_at(block, 0, 0, seen->bytes.data(), static_cast<uint32_t>(whole));
        if (latched()) return;
        std::memcpy(scratch, seen->bytes.data(), ENG_STATUS_BYTES);
        seen->known = whole == block->record_length;
    }
    if (latched()) return;
    block->status = rec_decode_status(scratch);
}

void rec_refresh(rec_file_block* block) {
    if (eng_shared_mode) rec_reload_header(block);
}

void rec_write_header(rec_file_block* block) {
    if (latched()) return;
    uint8_t* scratch = eng_scratch();
    compose_header(block, scratch);
    const size_t length = static_cast<size_t>(block->record_length);
    status_on_disk* seen = eng_shared_mode ? seen_of(block->handle) : nullptr;
    if (seen != nullptr && seen->known && seen->bytes.size() == length &&
        std::memcmp(seen->bytes.data(), scratch, length) == 0) {
        return;  // the disk holds these bytes already
    }
    rec_write_raw(block, 0, scratch);
    if (seen == nullptr || latched()) return;
    seen->bytes.assign(scratch, scratch + length);
    seen->known = true;
}

int32_t rec_take_free_record(rec_file_block* block) {
    if (latched()) return 0;
    if (block->records_in_file < 1) {
        fail(block, ENG_E_FILE_DAMAGED, 0);
        return 0;
    }
    if (block->status.first_free == ENG_END_OF_CHAIN) {
        int32_t record = block->records_in_file;
        if (static_cast<int64_t>(record) * block->record_length + block->record_length >
            ENG_MAX_FILE_BYTES) {
            fail(block, ENG_E_FILE_TOO_BIG, record);
            return 0;
        }
        ++block->records_in_file;
        return record;
    }
    int32_t record = block->status.first_free;
    if (!in_file(block, record) || block->status.number_free < 1) {
        fail(block, ENG_E_FILE_DAMAGED, record);
        return 0;
    }
    uint8_t* scratch = eng_scratch();
    rec_read_raw(block, record, scratch);
    if (latched()) return 0;
    int32_t next = get32(scratch);
    if (!valid_link(block, record, next)) {
        fail(block, ENG_E_FILE_DAMAGED, record);  // live, a memo block, or a wild link
        return 0;
    }
    block->status.first_free = next;
    --block->status.number_free;
    if (eng_shared_mode) rec_write_header(block);
    return latched() ? 0 : record;
}

void rec_free_record(rec_file_block* block, int32_t record) {
    if (latched()) return;
    uint8_t* scratch = eng_scratch();
    std::memset(scratch, 0, static_cast<size_t>(block->record_length));
    put32(scratch, block->status.first_free);
    rec_write_raw(block, record, scratch);
    if (latched()) return;
    block->status.first_free = record;
    ++block->status.number_free;
    if (eng_shared_mode) rec_write_header(block);
}

void rec_make_step(rec_file_block* block, const char* name, int32_t record_length,
                   bool create_is_error) {
    eng_error = 0;
    std::memset(block, 0, sizeof *block);
    block->handle = -1;
    int16_t handle = -1;
    uint16_t code = name_fits(name) ? dos_create(name, eng_create_attribute, &handle)
                                    : static_cast<uint16_t>(DOS_ENOPATH);
    block->record_length = static_cast<int16_t>(record_length);
    copy_name(block, name);
    if (code != 0) {
        if (create_is_error) {
            fail(block, static_cast<int16_t>(code), 0);
        } else {
            eng_ok = 0;
        }
        return;
    }
    block->handle = move_handle(handle);
    position_of(block->handle) = -1;
    jnl_attach(block, true);
    block->status = {ENG_END_OF_CHAIN, 0, 0, 0, record_length};
    uint8_t* scratch = eng_scratch();
    std::memset(scratch, 0, static_cast<size_t>(record_length));
    rec_encode_status(block->status, scratch);
    rec_write_raw(block, 0, scratch);
    if (latched()) {
        drop_handle(block);
        return;
    }
    block->records_in_file = 1;
    eng_ok = 1;
}

void rec_open_step(rec_file_block* block, const char* name, int32_t record_length,
                   int16_t size_error) {
    std::memset(block, 0, sizeof *block);
    block->handle = -1;
    int16_t handle = -1;
    uint8_t mode = eng_shared_mode ? eng_shared_open_mode : eng_exclusive_open_mode;
    uint16_t code = name_fits(name) ? dos_open(name, mode, &handle)
                                    : static_cast<uint16_t>(DOS_ENOPATH);
    block->record_length = static_cast<int16_t>(record_length);
    copy_name(block, name);
    if (code != 0) {
        eng_error = static_cast<int16_t>(code);
        eng_ok = 0;
        return;
    }
    block->handle = move_handle(handle);
    position_of(block->handle) = -1;
    eng_ok = 1;
    rec_reload_header(block);
    if (latched()) {
        drop_handle(block);
        return;
    }
    // What a station killed in the middle of a write left goes in place
    // before anything else is read.
    if (jnl_attach(block, false) > 0) rec_reload_header(block);
    if (block->status.record_length != record_length) {
        if (!eng_accept_other_size) {
            fail(block, size_error, 0);
            return;
        }
        block->status.record_length = record_length;
        if (block->records_in_file < 1) block->records_in_file = 1;  // STATUS is rewritten
    }
    if (block->records_in_file < 1) fail(block, ENG_E_FILE_DAMAGED, 0);
}

void rec_close_step(rec_file_block* block, bool commit_only) {
    rec_refresh(block);
    if (latched()) return;
    if (eng_shared_mode) {
        write_header_if_changed(block);
    } else {
        rec_write_header(block);
    }
    if (latched()) return;
    if (!commit_only) {
        position_of(block->handle) = -1;
        forget_status(block->handle);
        jnl_detach(block);
    }
    uint16_t code = commit_only ? dos_commit(block->handle) : dos_close(block->handle);
    if (code != 0) {
        fail(block, static_cast<int16_t>(code), 0);
        return;
    }
    if (!commit_only) block->handle = -1;
}

void rec_make_file(rec_file_block* block, const char* name, int32_t record_length) {
    eng_run(eng_data_retries,
            [&] { rec_make_step(block, name, rec_clamp_length(record_length), false); });
}

void rec_open_file(rec_file_block* block, const char* name, int32_t record_length) {
    eng_run(eng_data_retries, [&] {
        rec_open_step(block, name, rec_clamp_length(record_length), ENG_E_DATA_SIZE);
    });
}

void rec_close_file(rec_file_block* block) {
    eng_run(eng_data_retries, [&] { rec_close_step(block, false); });
}

void rec_flush_file(rec_file_block* block) {
    eng_run(eng_data_retries, [&] { rec_close_step(block, true); });
}

void rec_erase_file(rec_file_block* block) {
    rec_close_file(block);
    if (eng_error_latched == 0) {
        dos_delete(block->file_name);
        jnl_erase(block->file_name);
    }
}

void rec_add(rec_file_block* block, int32_t* record, const void* buffer) {
    eng_run(eng_data_retries, [&] {
        rec_refresh(block);
        int32_t reused_chain = block->status.first_free;
        int32_t number = rec_take_free_record(block);
        if (latched()) return;
        rec_write_raw(block, number, buffer);
        if (eng_shared_mode && reused_chain == ENG_END_OF_CHAIN) rec_write_header(block);
        if (!latched()) *record = number;
    });
}

void rec_delete(rec_file_block* block, int32_t record) {
    eng_run(eng_data_retries, [&] {
        if (record == 0) {
            fail(block, ENG_E_STATUS_RECORD, record);
            return;
        }
        rec_refresh(block);
        if (!check_record_number(block, record)) return;
        uint8_t word[4];
        read_at(block, static_cast<int64_t>(record) * block->record_length, record, word, 4);
        if (latched()) return;
        int32_t status = get32(word);
        if (status == ENG_END_OF_CHAIN || status >= 1) {
            fail(block, ENG_E_ALREADY_FREE, record);
            return;
        }
        rec_free_record(block, record);
    });
}

void rec_get_around_lock(rec_file_block* block, int32_t record, void* buffer) {
    eng_run(eng_data_retries, [&] {
        read_around(block, record, buffer);
    });
}

void rec_get(rec_file_block* block, int32_t record, void* buffer) {
    eng_run(eng_data_retries, [&] {
        if (record < 0) {
            fail(block, ENG_E_RECORD_NUMBER, record);
            return;
        }
        eng_read_around_lock = 0;
        rec_read_raw(block, record, buffer);
        if (eng_shared_mode && eng_error_latched == ENG_E_READ) {
            eng_clear_error();
            read_around(block, record, buffer);
        }
    });
}

void rec_put(rec_file_block* block, int32_t record, const void* buffer) {
    eng_run(eng_data_retries, [&] {
        if (!check_record_number(block, record)) return;
        rec_write_raw(block, record, buffer);
    });
}

int32_t rec_file_length(rec_file_block* block) {
    int32_t result = 0;
    eng_run(eng_data_retries, [&] {
        rec_refresh(block);
        result = block->records_in_file;
    });
    return result;
}

int32_t rec_used_count(rec_file_block* block) {
    int32_t result = 0;
    eng_run(eng_data_retries, [&] {
        rec_refresh(block);
        result = block->records_in_file - block->status.number_free - 1;
    });
    return result;
}
