// A station of the multi-process tests: a forked process that opens the
// file set in shared mode and changes it as the data-entry program does,
// under the same locks in the same order (data STATUS lock for add and
// delete, then the record lock, then each index's STATUS lock around its
// key change).
//
// The file set: STN.DAT of 40-byte records (status word, a 20-character
// unique key at byte 4, a one-letter group at byte 25, a counter at byte
// 28), STN.K1 (unique key, K = 20) and STN.K2 (group, K = 1, duplicates).
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "engine/locks.h"
#include "engine/page_cache.h"
#include "engine/file_check.h"
#include "engine_fixture.h"

constexpr int STATION_RECORD = 40;
constexpr int STATION_KEY_AT = 4;
constexpr int STATION_GROUP_AT = 25;
constexpr int STATION_COUNTER_AT = 28;

inline std::vector<chk_index_def> station_indexes() {
    return {{"D:\\STN.K1", 20, false, STATION_KEY_AT}, {"D:\\STN.K2", 1, true, STATION_GROUP_AT}};
}

struct station_record {
    std::string key;
    char group;
    int32_t counter;
};

struct station {
    rec_file_block data{};
    idx_file_block k1{};
    idx_file_block k2{};

    static void make_files() {
        station s;
        rec_make_file(&s.data, "D:\\STN.DAT", STATION_RECORD);
        idx_make(&s.k1, "D:\\STN.K1", 20, 0);
        idx_make(&s.k2, "D:\\STN.K2", 1, 1);
        s.close();
    }
    bool open() {
        rec_open_file(&data, "D:\\STN.DAT", STATION_RECORD);
        if (!eng_ok) return false;
        idx_open(&k1, "D:\\STN.K1", 20, 0);
        if (!eng_ok) return false;
        idx_open(&k2, "D:\\STN.K2", 1, 1);
        return eng_ok != 0;
    }
    void close() {
        rec_close_file(&data);
        idx_close(&k1);
        idx_close(&k2);
    }

    static std::vector<uint8_t> encode(const station_record& r) {
        std::vector<uint8_t> b(STATION_RECORD, 0);
        std::memcpy(&b[STATION_KEY_AT], r.key.c_str(), r.key.size());
        b[STATION_GROUP_AT] = static_cast<uint8_t>(r.group);
        std::memcpy(&b[STATION_COUNTER_AT], &r.counter, 4);
        return b;
    }

    // Waits for a lock as the programs do: again until it is granted. A
    // refusal with a DOS code (the other station let go between the lock
    // call and its confirm read) is tried again like -1.
    static void wait_lock(const std::function<int16_t()>& lock) {
        while (lock() != 0) usleep(50);
    }

    void index_change(idx_file_block* ix, bool add, int32_t record, const std::string& key) {
        wait_lock([&] { return rec_lock_status(&ix->file, 0); });
        char k[ENG_SLOT_KEY_BYTES];
        std::strcpy(k, key.c_str());
        if (add) {
            idx_add_key(ix, record, k);
        } else {
            int32_t n = record;
            idx_delete_key(ix, &n, k);
        }
        rec_lock_status(&ix->file, 1);
    }

    int32_t add(const station_record& r) {
        wait_lock([&] { return rec_lock_status(&data, 0); });
        int32_t n = 0;
        rec_add(&data, &n, encode(r).data());
        wait_lock([&] { return rec_lock_region(&data, n, 0); });
        rec_lock_status(&data, 1);
        index_change(&k1, true, n, r.key);
        index_change(&k2, true, n, std::string(1, r.group));
        rec_lock_region(&data, n, 1);
        return n;
    }

    void edit(int32_t n, const station_record& before, const station_record& after) {
        wait_lock([&] { return rec_lock_region(&data, n, 0); });
        index_change(&k1, true, n, after.key);
        index_change(&k1, false, n, before.key);
        if (after.group != before.group) {
            index_change(&k2, true, n, std::string(1, after.group));
            index_change(&k2, false, n, std::string(1, before.group));
        }
        rec_put(&data, n, encode(after).data());
        rec_lock_region(&data, n, 1);
    }

    void remove(int32_t n, const station_record& r) {
        wait_lock([&] { return rec_lock_status(&data, 0); });
        wait_lock([&] { return rec_lock_region(&data, n, 0); });
        index_change(&k1, false, n, r.key);
        index_change(&k2, false, n, std::string(1, r.group));
        rec_delete(&data, n);
        rec_lock_region(&data, n, 1);
        rec_lock_status(&data, 1);
    }
};

// Runs body in a forked process; its result is the exit code. A station
// that has not ended after a minute is stopped, so that no test can leave
// one behind.
inline pid_t fork_station(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        idx_cache_init(eng_profile_active->cache_slots);
        _exit(body());
    }
    return pid;
}

inline int wait_station(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// A station that stops in its fatal hook, still holding what it holds
// (its locks, its journal slot), until the test lets it go on: body runs
// in a forked station whose fatal hook tells this process it is there.
class station_in_fatal_hook {
public:
    explicit station_in_fatal_hook(const std::function<int()>& body) {
        if (pipe(to_) != 0 || pipe(from_) != 0) return;
        hook_in() = to_[0];
        hook_out() = from_[1];
        pid_ = fork_station([&body] {
            eng_fatal_hook = [] {
                char c = 'S';
                if (write(hook_out(), &c, 1) != 1 || read(hook_in(), &c, 1) != 1) _exit(20);
            };
            return body();
        });
        close(to_[0]);
        close(from_[1]);
    }
    ~station_in_fatal_hook() {
        close(to_[1]);
        close(from_[0]);
        if (pid_ > 0 && !ended_) wait_station(pid_);
    }
    station_in_fatal_hook(const station_in_fatal_hook&) = delete;
    station_in_fatal_hook& operator=(const station_in_fatal_hook&) = delete;

    // Whether the station came to its fatal hook (false: it ended first).
    bool reached() {
        char c = 0;
        return read(from_[0], &c, 1) == 1;
    }
    // Lets it go on from the hook; its end.
    int go_on() {
        char c = 'G';
        if (write(to_[1], &c, 1) != 1) return -1;
        ended_ = true;
        return wait_station(pid_);
    }
    // Its end, when it did not reach the hook.
    int end() {
        ended_ = true;
        return wait_station(pid_);
    }

private:
    static int& hook_in() {
        static int fd = -1;
        return fd;
    }
    static int& hook_out() {
        static int fd = -1;
        return fd;
    }
    int to_[2] = {-1, -1};
    int from_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool ended_ = false;
};

// A fresh file set in shared mode, in the test's own drive D:.
class StationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reset_engine(true);
        station::make_files();
        ASSERT_EQ(eng_error_latched, 0);
    }
};

// An index whose pages one station tears for the next: K = 41 gives pages
// of 1805 bytes, and 37 keys PREFIX0000.. make leaves 1 and 2 under root 3;
// page 2 crosses a 4 KiB block, so that its writes go through the journal,
// and a key above all the others goes into it.
constexpr int TORN_K = 41;
constexpr int TORN_KEYS = 37;

inline void make_two_leaf_index(const char* name, const char* prefix) {
    idx_file_block ix{};
    idx_make(&ix, name, TORN_K, 0);
    for (int i = 0; i < TORN_KEYS; ++i) {
        char k[ENG_SLOT_KEY_BYTES];
        std::snprintf(k, sizeof k, "%s%04d", prefix, i);
        idx_add_key(&ix, i + 1, k);
    }
    idx_close(&ix);
}

// A station's work: adds the key (above all others, record TORN_KEYS + 1)
// to page 2 of the index, its write of the page in place (write 4: after
// the slot made ready, the copy and its entry) stopped after the bytes;
// killed there, or else living on (ending with 21 once the add returns).
inline std::function<int()> station_tearing_page_two(const char* index, const char* key, uint32_t bytes,
                                                     bool killed) {
    const std::string name = index, text = key;
    return [name, text, bytes, killed] {
        idx_file_block ix{};
        idx_open(&ix, name.c_str(), TORN_K, 0);
        if (!eng_ok) return 10;
        dos_fault_plan plan{};
        plan.short_write_at = 4;
        plan.short_write_bytes = bytes;
        plan.kill_after_write = killed ? 4 : 0;
        dos_fault_set(&plan);
        char k[ENG_SLOT_KEY_BYTES] = {};
        std::strncpy(k, text.c_str(), sizeof k - 1);
        idx_add_key(&ix, TORN_KEYS + 1, k);
        return 21;
    };
}
