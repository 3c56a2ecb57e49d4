// An add or an edit of the family-member program that meets a write error
// or a full disk part-way: the engine ends the program, and before it does
// the change is undone; where it cannot be undone the fatal report and the
// error log say that the recovery program must run. Never is a live record
// left without its key, or a key without its record, unsaid.
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "engine/fatal_report.h"
#include "platform/dos_fault.h"
#include "platform/dos_path.h"
#include "platform/video.h"
#include "tests/apps/entry/command_fixture.h"

namespace kinrec_test {
namespace {

struct outcome {
    int end = -1;           // exit code of the station
    uint32_t writes = 0;    // writes it made (a change that ran through)
    std::string report;     // the screen when it last waited for a key
    std::string log;        // QKIOERR.OR
};

class FailedChange : public Commands {
protected:
    void SetUp() override {
        Commands::SetUp();
        other.add("ann", "010290");
        other.add("cy", "030303");
        app_close_files();
        other.close();
        for (const char* name : files) saved[name] = read_file(dir_ + "/" + name);
    }
    void TearDown() override {
        other.open(data_path_);
        Commands::TearDown();
    }
    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void restore() {
        for (const auto& [name, content] : saved) {
            std::ofstream(dir_ + "/" + name, std::ios::binary | std::ios::trunc) << content;
        }
        std::remove((dir_ + "/QKIOERR.OR").c_str());
    }
    // The change ('A' add of "bob", 'E' edit of the first record to "bob")
    // in a station of its own, under the plan.
    outcome run(char change, const dos_fault_plan& plan) {
        restore();
        const std::string screen_file = dir_ + "/screen.txt";
        std::remove(screen_file.c_str());
        pid_t pid = fork();
        if (pid == 0) {
            alarm(60);
            std::string dir = data_path_.substr(0, data_path_.size() - 1);
            if (dos_select_drive(2) != 0 || dos_change_dir(dir.c_str()) != 0) _exit(30);
            app_open_files();
            if (!app_all_files_open) _exit(31);
            app_reset_state();
            app_go_first();
            eng_fatal_hook = app_fatal_hook;
            static std::string where;
            where = screen_file;
            // The fatal report stands in the console's own rows.
            on_poll() = [] {
                std::string rows;
                for (int row = 0; row < 4; ++row) {
                    const uint8_t* cells = bios_screen_memory() + size_t(row) * bios_screen_columns() * 2;
                    for (int c = 0; c < bios_screen_columns(); ++c) rows += char(cells[2 * c]);
                    rows += '\n';
                }
                std::ofstream(where, std::ios::trunc) << rows;
            };
            // The change's keys, then one for the fatal report.
            keys(change == 'A' ? "bob<Enter>050505<F10>x" : "bob<F10>x");
            dos_fault_set(&plan);
            if (change == 'A') {
                app_add_record('A');
            } else {
                app_edit_record();
            }
            const uint32_t writes = dos_fault_writes();
            dos_fault_set(nullptr);
            std::ofstream(where, std::ios::trunc) << "writes " << writes << "\n" << seen();
            app_close_files();
            _exit(0);
        }
        outcome out;
        int status = 0;
        waitpid(pid, &status, 0);
        out.end = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        out.report = read_file(screen_file);
        if (out.end == 0) std::sscanf(out.report.c_str(), "writes %u", &out.writes);
        out.log = read_file(dir_ + "/QKIOERR.OR");
        std::remove(screen_file.c_str());
        return out;
    }
    // The live records by first name, each with whether its key leads to it.
    std::map<std::string, bool> live_records() {
        std::map<std::string, bool> out;
        other.open(data_path_);
        const int32_t count = rec_file_length(&other.data);
        for (int32_t n = 1; n < count; ++n) {
            uint8_t record[32];
            rec_get(&other.data, n, record);
            if (record[0] != 0 || record[1] != 0 || record[2] != 0 || record[3] != 0) continue;
            char key[42];
            std::snprintf(key, sizeof key, "%.20s", reinterpret_cast<const char*>(record + 11));
            int32_t found = 0;
            idx_find_key(&other.index, &found, key);
            std::string name(key);
            out[name.substr(0, name.find(' '))] = eng_ok && found == n;
        }
        other.close();
        return out;
    }

    const std::vector<const char*> files{"KINREC1.DAT", "KINREC1.K1", "KINREC1.DAT.JNL", "KINREC1.K1.JNL"};
    std::map<std::string, std::string> saved;
};

// Each write of the change fails in turn (a write fault, the disk full
// from there on).
TEST_F(FailedChange, IsUndoneOrTheReportSaysToRunTheRecovery) {
    for (char change : {'A', 'E'}) {
        const outcome whole = run(change, dos_fault_plan{});
        ASSERT_EQ(whole.end, 0) << whole.report;
        ASSERT_GE(whole.writes, 4u) << whole.report;
        std::map<std::string, bool> done = live_records();
        EXPECT_EQ(done.count("Bob"), 1u) << [&] { std::string s; for (auto& [k, v] : done) s += "[" + k + "]"; return s; }();
        int undone = 0;
        int told = 0;
        for (bool full : {false, true}) {
            for (uint32_t k = 1; k <= whole.writes; ++k) {
                SCOPED_TRACE(std::string(change == 'A' ? "add" : "edit") + (full ? ", disk full from write " : ", write fault at write ") + std::to_string(k));
                dos_fault_plan plan{};
                if (full) {
                    plan.disk_full_at = k;
                } else {
                    plan.write_fail_at = k;
                    plan.write_fail_code = DOS_EWRITE_FAULT;
                }
                const outcome o = run(change, plan);
                if (o.end == 0) continue;  // the write was one the change can do without
                ASSERT_EQ(o.end, ENG_FATAL_EXIT_CODE) << o.report;
                ASSERT_NE(o.report.find("Database I/O Fatal Error"), std::string::npos) << o.report << o.end;
                if (o.report.find(ENG_TEXT_RUN_RECOVERY) != std::string::npos) {
                    // A full disk may take the log too.
                    if (!o.log.empty()) {
                        EXPECT_NE(o.log.find(ENG_TEXT_RUN_RECOVERY), std::string::npos) << o.log;
                    }
                    ++told;
                    continue;
                }
                ++undone;
                // Undone: the records and keys as before the change.
                const std::map<std::string, bool> now = live_records();
                const std::map<std::string, bool> before{{"ann", true}, {"cy", true}};
                EXPECT_EQ(now, before);
                expect_sound();
            }
        }
        EXPECT_GT(undone, 0);
        EXPECT_GT(told, 0);
    }
}

}  // namespace
}  // namespace kinrec_test
