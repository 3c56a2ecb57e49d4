#include "engine/journal.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/byte_order.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "platform/clock.h"
#include "platform/dos_file.h"

eng_journal_mode eng_journal = eng_journal_mode::crossing_blocks;

namespace {

constexpr char MAGIC[8] = {'Q', 'K', 'J', 'N', 'L', '1', 0, 0};
constexpr int64_t COUNT_AT = 8;
constexpr int64_t TABLE_AT = 64;
constexpr int ENTRY_BYTES = 32;
constexpr int SLOTS = 64;
constexpr int64_t DATA_AT = 4096;
constexpr int64_t SLOT_DATA_BYTES = 4096;
constexpr int64_t LOCKS_AT = int64_t{1} << 40;
constexpr int STATE_AT = 28;  // within an entry: written last, so a cut entry stays idle
constexpr int64_t BLOCK = 4096;

struct journal {
    int16_t handle = -1;  // the journal's handle; -1: none
    int slot = -1;        // the slot this station holds; -1: none yet
    bool active = false;  // this station's slot holds a copy not yet written whole in place
};

std::array<journal, DOS_MAX_HANDLES + 1> journals;

journal* of(const rec_file_block* block) {
    if (block->handle < 0 || block->handle > DOS_MAX_HANDLES) return nullptr;
    journal* j = &journals[static_cast<size_t>(block->handle)];
    return j->handle >= 0 ? j : nullptr;
}

uint32_t fnv(const uint8_t* data, size_t count, uint32_t hash = 2166136261u) {
    for (size_t i = 0; i < count; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

bool read_at(int16_t handle, int64_t offset, void* buffer, uint32_t count) {
    uint32_t done = 0;
    return dos_seek(handle, offset, DOS_SEEK_SET, nullptr) == 0 &&
           dos_read(handle, buffer, count, &done) == 0 && done == count;
}

bool write_at(int16_t handle, int64_t offset, const void* buffer, uint32_t count) {
    uint32_t done = 0;
    return dos_seek(handle, offset, DOS_SEEK_SET, nullptr) == 0 &&
           dos_write(handle, buffer, count, &done) == 0 && done == count;
}

int64_t entry_at(int slot) { return TABLE_AT + int64_t{ENTRY_BYTES} * slot; }
int64_t data_at(int slot) { return DATA_AT + SLOT_DATA_BYTES * slot; }

struct entry {
    int64_t offset;
    uint32_t length;
    uint32_t data_sum;
    bool active;
};

uint32_t entry_sum(const uint8_t* raw) { return fnv(raw, 16) ^ 0x51A7E5u; }

entry decode(const uint8_t* raw) {
    entry e{};
    e.offset = static_cast<int64_t>(static_cast<uint32_t>(get32(raw))) |
               static_cast<int64_t>(get32(raw + 4)) << 32;
    e.length = static_cast<uint32_t>(get32(raw + 8));
    e.data_sum = static_cast<uint32_t>(get32(raw + 12));
    e.active = get32(raw + STATE_AT) == 1 &&
               static_cast<uint32_t>(get32(raw + 16)) == entry_sum(raw) && e.offset >= 0 &&
               e.length >= 1 && e.length <= SLOT_DATA_BYTES;
    return e;
}

void encode(const entry& e, uint8_t* raw) {
    std::memset(raw, 0, ENTRY_BYTES);
    put32(raw, static_cast<int32_t>(static_cast<uint32_t>(e.offset)));
    put32(raw + 4, static_cast<int32_t>(e.offset >> 32));
    put32(raw + 8, static_cast<int32_t>(e.length));
    put32(raw + 12, static_cast<int32_t>(e.data_sum));
    put32(raw + 16, static_cast<int32_t>(entry_sum(raw)));
    put32(raw + STATE_AT, e.active ? 1 : 0);
}

bool mark_idle(int16_t handle, int slot) {
    const uint8_t zero[4] = {};
    return write_at(handle, entry_at(slot) + STATE_AT, zero, 4);
}

// Writes the copy of one active entry in place through the file's handle;
// true when it is written whole (the slot then idle) or was not sound.
bool replay_entry(int16_t journal_handle, int16_t file_handle, int slot, const entry& e) {
    std::vector<uint8_t> copy(e.length);
    if (!read_at(journal_handle, data_at(slot), copy.data(), e.length)) return false;
    if (fnv(copy.data(), copy.size()) == e.data_sum &&
        !write_at(file_handle, e.offset, copy.data(), e.length)) {
        return false;
    }
    return mark_idle(journal_handle, slot);
}

int replay(journal& j, rec_file_block* block) {
    uint8_t table[ENTRY_BYTES * SLOTS];
    uint32_t done = 0;
    if (dos_seek(j.handle, TABLE_AT, DOS_SEEK_SET, nullptr) != 0 ||
        dos_read(j.handle, table, sizeof table, &done) != 0) {
        return -1;
    }
    if (done < sizeof table) std::memset(table + done, 0, sizeof table - done);
    int replayed = 0;
    for (int slot = 0; slot < SLOTS; ++slot) {
        const entry e = decode(table + ENTRY_BYTES * slot);
        if (!e.active) continue;
        if (slot == j.slot) {
            // This station's own: a write in place of its own was cut short
            // (a write error) and it goes on; put the copy in place now.
            if (j.active && replay_entry(j.handle, block->handle, slot, e)) {
                j.active = false;
                ++replayed;
            }
            continue;
        }
        // A slot whose lock another station holds is that station's write
        // under way.
        if (dos_lock(j.handle, LOCKS_AT + slot, 1, false) != 0) continue;
        if (replay_entry(j.handle, block->handle, slot, e)) ++replayed;
        dos_lock(j.handle, LOCKS_AT + slot, 1, true);
    }
    if (replayed > 0) rec_forget_position(block);
    return replayed;
}

// Takes a free slot for this station (replaying what a dead owner left in
// it) and makes sure its data place exists, so that no later copy needs
// new room on the disk.
bool claim_slot(journal& j, rec_file_block* block) {
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (dos_lock(j.handle, LOCKS_AT + slot, 1, false) != 0) continue;
        uint8_t raw[ENTRY_BYTES];
        entry e{};
        if (read_at(j.handle, entry_at(slot), raw, ENTRY_BYTES)) e = decode(raw);
        bool ready = !e.active || replay_entry(j.handle, block->handle, slot, e);
        if (e.active && ready) rec_forget_position(block);
        if (ready) {
            std::vector<uint8_t> zeros(static_cast<size_t>(SLOT_DATA_BYTES), 0);
            ready = write_at(j.handle, data_at(slot), zeros.data(), static_cast<uint32_t>(zeros.size()));
        }
        if (ready) {
            j.slot = slot;
            return true;
        }
        dos_lock(j.handle, LOCKS_AT + slot, 1, true);
    }
    return false;
}

// The process id, asked of the kernel once per process (a child made by
// fork asks again).
pid_t cached_pid = 0;

pid_t station_number() {
    if (cached_pid == 0) {
        static const bool registered = [] {
            pthread_atfork(nullptr, nullptr, [] { cached_pid = 0; });
            return true;
        }();
        (void)registered;
        cached_pid = getpid();
    }
    return cached_pid;
}

int16_t open_journal(const char* name, bool make) {
    int16_t handle = -1;
    // Another station making the journal holds it alone for a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 1) clock_wait_other_ms(1);
        if (!make && dos_open(name, 0x42, &handle) == 0) return handle;
        if (!make && attempt == 0 && !eng_shared_mode) return -1;  // nothing to replay
        // Made anew (emptied) only when no other station has it open: the
        // create is refused then, and the journal is opened as it is.
        if (dos_create(name, 0, &handle) == 0) {
            uint8_t header[TABLE_AT + ENTRY_BYTES * SLOTS] = {};
            std::memcpy(header, MAGIC, sizeof MAGIC);
            uint32_t done = 0;
            dos_write(handle, header, sizeof header, &done);
            dos_close(handle);
        }
        make = false;
    }
    return -1;
}

}  // namespace

void jnl_name(const char* file_name, char* out, int out_size) {
    std::snprintf(out, static_cast<size_t>(out_size), "%s.JNL", file_name);
}

int jnl_attach(rec_file_block* block, bool made) {
    if (block->handle < 0 || block->handle > DOS_MAX_HANDLES) return 0;
    if (eng_journal == eng_journal_mode::off) return 0;
    journal& j = journals[static_cast<size_t>(block->handle)];
    if (j.handle >= 0) dos_close(j.handle);
    j = journal{};
    char name[ENG_FILE_NAME_BYTES + 8];
    jnl_name(block->file_name, name, sizeof name);
    if (made && !eng_shared_mode) {  // a journal of an earlier file of the name
        dos_delete(name);
        return 0;
    }
    const int16_t handle = open_journal(name, made);
    if (handle < 0) return 0;
    // Stations lock only the slots' lock bytes: reading and writing the
    // header, the table and the copies can meet no lock.
    dos_unlocked_range(handle, 0, LOCKS_AT);
    j.handle = handle;
    const int replayed = replay(j, block);
    if (!eng_shared_mode) {  // replayed; the file is this station's alone
        dos_close(handle);
        j = journal{};
    }
    return replayed;
}

void jnl_detach(rec_file_block* block) {
    journal* j = of(block);
    if (j == nullptr) return;
    if (j->slot >= 0) dos_lock(j->handle, LOCKS_AT + j->slot, 1, true);
    dos_close(j->handle);
    *j = journal{};
}

void jnl_erase(const char* file_name) {
    char name[ENG_FILE_NAME_BYTES + 8];
    jnl_name(file_name, name, sizeof name);
    dos_delete(name);
}

bool jnl_before_write(rec_file_block* block, int64_t offset, const void* data, uint32_t count) {
    if (!eng_shared_mode || count == 0 || count > SLOT_DATA_BYTES) return false;
    journal* j = of(block);
    if (j == nullptr) return false;
    if (eng_journal != eng_journal_mode::every_write && offset / BLOCK == (offset + count - 1) / BLOCK) {
        return false;
    }
    if (j->slot < 0 && !claim_slot(*j, block)) return false;
    if (j->active) {
        // The last write in place was cut short and this station lives on:
        // its copy goes in place before the slot takes another.
        uint8_t raw[ENTRY_BYTES];
        if (!read_at(j->handle, entry_at(j->slot), raw, ENTRY_BYTES)) return false;
        const entry e = decode(raw);
        if (e.active && !replay_entry(j->handle, block->handle, j->slot, e)) return false;
        j->active = false;
        rec_forget_position(block);
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!write_at(j->handle, data_at(j->slot), bytes, count)) return false;
    uint8_t raw[ENTRY_BYTES];
    encode({offset, count, fnv(bytes, count), true}, raw);
    if (!write_at(j->handle, entry_at(j->slot), raw, ENTRY_BYTES)) {
        j->active = true;  // perhaps written in part: checked before the next copy
        return false;
    }
    j->active = true;
    return true;
}

void jnl_after_write(rec_file_block* block, bool journaled, bool whole) {
    if (!journaled || !whole) return;
    journal* j = of(block);
    if (j == nullptr || j->slot < 0) return;
    if (mark_idle(j->handle, j->slot)) j->active = false;
}

int jnl_replay_hot(rec_file_block* block) {
    journal* j = of(block);
    if (j == nullptr) return 0;
    // Records that fit the 4 KiB blocks evenly never cross one, so no
    // station copies them and nothing can be hot (what a station left when
    // the file was opened was replayed then).
    if (eng_journal == eng_journal_mode::crossing_blocks && block->record_length > 0 &&
        BLOCK % block->record_length == 0 && !j->active) {
        return 0;
    }
    return replay(*j, block);
}

uint64_t jnl_change_count(rec_file_block* block) {
    journal* j = of(block);
    uint8_t raw[8] = {};
    if (j == nullptr || !read_at(j->handle, COUNT_AT, raw, 8)) return 0;
    return static_cast<uint64_t>(static_cast<uint32_t>(get32(raw))) |
           static_cast<uint64_t>(static_cast<uint32_t>(get32(raw + 4))) << 32;
}

void jnl_count_change(rec_file_block* block) {
    journal* j = of(block);
    if (j == nullptr) return;
    // Readers only look for a change of the value: a value no station wrote
    // before (this station's number and its own count) needs no read first.
    static uint64_t own = 0;
    const uint64_t next = static_cast<uint64_t>(station_number()) << 40 ^ ++own ^
                          static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) << 20;
    uint8_t raw[8];
    put32(raw, static_cast<int32_t>(static_cast<uint32_t>(next)));
    put32(raw + 4, static_cast<int32_t>(static_cast<uint32_t>(next >> 32)));
    write_at(j->handle, COUNT_AT, raw, 8);
}

int eng_replay_journal(const char* file_name) {
    char name[ENG_FILE_NAME_BYTES + 8];
    jnl_name(file_name, name, sizeof name);
    int16_t journal_handle = -1;
    if (dos_open(name, 0x42, &journal_handle) != 0) return 0;
    int16_t file_handle = -1;
    if (dos_open(file_name, 0x42, &file_handle) != 0) {
        dos_close(journal_handle);
        return -1;
    }
    rec_file_block block{};
    block.handle = file_handle;
    journal j{journal_handle, -1, false};
    int replayed = replay(j, &block);
    dos_close(file_handle);
    dos_close(journal_handle);
    return replayed;
}

int eng_pending_journal(const char* file_name) {
    char name[ENG_FILE_NAME_BYTES + 8];
    jnl_name(file_name, name, sizeof name);
    int16_t handle = -1;
    // Opened for reading and writing where it may be, so that each slot's
    // lock can be tried (trying one changes no byte).
    const bool can_lock = dos_open(name, 0x42, &handle) == 0;
    if (!can_lock) {
        const uint16_t rc = dos_open(name, 0x40, &handle);
        if (rc != 0) return rc == DOS_ENOFILE || rc == DOS_ENOPATH ? 0 : -1;
    }
    uint8_t table[ENTRY_BYTES * SLOTS] = {};
    uint32_t done = 0;
    if (dos_seek(handle, TABLE_AT, DOS_SEEK_SET, nullptr) != 0 || dos_read(handle, table, sizeof table, &done) != 0) {
        dos_close(handle);
        return -1;
    }
    int pending = 0;
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (!decode(table + ENTRY_BYTES * slot).active) continue;
        if (can_lock) {
            // A slot whose lock another station holds is its write under way.
            if (dos_lock(handle, LOCKS_AT + slot, 1, false) != 0) continue;
            dos_lock(handle, LOCKS_AT + slot, 1, true);
        }
        ++pending;
    }
    dos_close(handle);
    return pending;
}
