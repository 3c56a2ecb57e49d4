// Crash safety in shared mode: a station is killed (as a power cut) right
// after one of its writes, at points sampled over a run of adds, edits and
// deletes that splits and merges index pages. Afterwards the files may hold
// leaked records, orphan keys, orphan pages and missing keys, all of which
// rebuilding the indexes repairs; never a live record on the free chain, a
// damaged free chain, or a lost record that the station had finished.
#include <unistd.h>

#include <map>
#include <random>

#include "engine_fixture.h"
#include "station.h"

namespace {

// What the station reports: the start of each operation (with the writes
// made so far) and its end (the record as it left it, or deleted).
struct station_message {
    char what;        // 'B' an operation begins, 'D' it is done
    char kind;        // 'A' add, 'E' edit, 'R' remove
    char group;
    int32_t record;   // 0 at the start of an add
    int32_t counter;  // done: -1 when deleted
    uint32_t writes;  // begin: writes before the operation
    char key[24];
};

void send(int fd, const station_message& m) {
    if (write(fd, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(11);
}

// The same run every time: adds first so that the unique index splits, then
// a mix that deletes down far enough to merge pages and reuses records.
void run_station(int report_fd) {
    station st;
    if (!st.open()) _exit(10);
    std::mt19937 rng(12345);
    std::map<int32_t, station_record> mine;
    auto begin = [&](char kind, int32_t n) {
        send(report_fd, {'B', kind, 0, n, 0, dos_fault_writes(), {}});
    };
    auto done = [&](char kind, int32_t n, const station_record* r) {
        station_message m{'D', kind, 0, n, -1, 0, {}};
        if (r != nullptr) {
            m.counter = r->counter;
            m.group = r->group;
            std::snprintf(m.key, sizeof m.key, "%s", r->key.c_str());
        }
        send(report_fd, m);
    };
    int seq = 0;
    for (int op = 0; op < 260; ++op) {
        const int roll = static_cast<int>(rng() % 100);
        const bool adding = op < 90 || (op < 170 ? roll < 30 : roll < 40) || mine.empty();
        if (adding) {
            station_record r{"K" + std::to_string(rng() % 100000) + "-" + std::to_string(seq++),
                             static_cast<char>('A' + rng() % 3), op};
            begin('A', 0);
            int32_t n = st.add(r);
            mine[n] = r;
            done('A', n, &r);
        } else {
            auto it = std::next(mine.begin(), static_cast<long>(rng() % mine.size()));
            if (roll < 45) {
                station_record after{"E" + std::to_string(rng() % 100000) + "-" + std::to_string(seq++),
                                     static_cast<char>('A' + rng() % 3), op};
                begin('E', it->first);
                st.edit(it->first, it->second, after);
                it->second = after;
                done('E', it->first, &after);
            } else {
                int32_t n = it->first;
                begin('R', n);
                st.remove(n, it->second);
                mine.erase(it);
                done('R', n, nullptr);
            }
        }
        if (eng_error_latched != 0) _exit(12);
    }
    st.close();
}

struct operation_span {
    char kind;
    uint32_t first_write;  // writes before it
};

class Crash : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        saved_ = bytes_of_set();
    }
    std::vector<std::vector<uint8_t>> bytes_of_set() const {
        return {bytes("STN.DAT"), bytes("STN.K1"), bytes("STN.K2")};
    }
    void restore_set() const {
        const char* names[] = {"STN.DAT", "STN.K1", "STN.K2"};
        for (int i = 0; i < 3; ++i) write_bytes(names[i], saved_[static_cast<size_t>(i)]);
    }
    // Runs the station with the plan; returns its end (exit code, or 128 +
    // signal) and fills the records it reported finished.
    // Runs the station with the plan; returns its end (exit code, or 128 +
    // signal), fills the records it had finished (the record whose change
    // was under way at the end is left out: it may hold its old or its new
    // content) and the operations it began.
    int run(const dos_fault_plan& plan, std::map<int32_t, station_message>* finished,
            std::vector<operation_span>* spans) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        pid_t pid = fork_station([&] {
            close(fds[0]);
            dos_fault_set(&plan);
            run_station(fds[1]);
            return 0;
        });
        close(fds[1]);
        station_message m{};
        int32_t under_way = 0;
        while (read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) {
            if (m.what == 'B') {
                under_way = m.record;
                if (spans != nullptr) spans->push_back({m.kind, m.writes});
            } else {
                under_way = 0;
                if (m.counter < 0) finished->erase(m.record);
                if (m.counter >= 0) (*finished)[m.record] = m;
            }
        }
        if (under_way != 0) finished->erase(under_way);
        close(fds[0]);
        return wait_station(pid);
    }
    std::vector<std::vector<uint8_t>> saved_;
};

}  // namespace

TEST_F(Crash, KilledAfterAnyWriteLosesNoFinishedRecordAndNeverHandsOneOutTwice) {
    std::map<int32_t, station_message> finished;
    std::vector<operation_span> spans;
    ASSERT_EQ(run(dos_fault_plan{}, &finished, &spans), 0);
    ASSERT_EQ(spans.size(), 260u);
    EXPECT_EQ(check_problems("D:\\STN.DAT", STATION_RECORD, station_indexes()), "");

    // Kill after every write of some operations: the add that splits the
    // unique index's first page, and from the later mix (pages merging,
    // records reused from the free chain) the first adds, edits and removes.
    std::vector<size_t> chosen{36};
    std::map<char, int> taken;
    for (size_t i = 120; i + 1 < spans.size(); ++i) {
        if (taken[spans[i].kind]++ < (spans[i].kind == 'E' ? 1 : 3)) chosen.push_back(i);
    }
    for (size_t op : chosen) {
        for (uint32_t k = spans[op].first_write + 1; k <= spans[op + 1].first_write; ++k) {
            SCOPED_TRACE(std::string("operation ") + std::to_string(op) + " (" + spans[op].kind +
                         "), killed after write " + std::to_string(k));
            restore_set();
            finished.clear();
            dos_fault_plan plan{};
            plan.kill_after_write = k;
            ASSERT_EQ(run(plan, &finished, nullptr), 128 + SIGKILL);

            chk_report report = chk_check_files("D:\\STN.DAT", STATION_RECORD, station_indexes());
            for (const chk_problem& p : report.problems) {
                EXPECT_NE(p.kind, chk_kind::data_damaged) << p.text;
            }
            // Every record the station had finished is there as it left it.
            rec_file_block f{};
            rec_open_file(&f, "D:\\STN.DAT", STATION_RECORD);
            ASSERT_TRUE(eng_ok);
            for (const auto& [n, m] : finished) {
                std::vector<uint8_t> got(STATION_RECORD);
                rec_get(&f, n, got.data());
                EXPECT_TRUE(got == station::encode({m.key, m.group, m.counter})) << "record " << n;
            }
            // The file set goes on being used: new records come from a sound
            // free chain and never overwrite a finished one.
            for (int i = 0; i < 3 && eng_error_latched == 0; ++i) {
                int32_t n = 0;
                rec_add(&f, &n, station::encode({"AFTER", 'A', i}).data());
                EXPECT_EQ(finished.count(n), 0u) << "record " << n << " handed out again";
            }
            EXPECT_EQ(eng_error_latched, 0);
            rec_close_file(&f);
            ASSERT_FALSE(HasFailure());
        }
    }
}
