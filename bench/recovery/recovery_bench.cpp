// Recovery speed: a practice of N services (default 1,000,000) written by
// the sample-practice library, then PATIEN1 and PATIEN2 purged and every
// index rebuilt as PATFIX does it; printed beside the time `sort` takes on
// the same keys (every key of the eight indexes, one file per index), the
// target being within 5x of it. Then the checker's peak memory on the set
// beside the files' size.
//
//   qk_recovery_bench [SERVICES [SEED]]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/filesets/practice_set.h"
#include "apps/recovery/common/recovery_run.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "engine/index_file.h"
#include "platform/dos_path.h"
#include "tools/sample_practice/practice_writer.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every key of the file's indexes, one text file per index, as recovery
// makes them from the live records.
void write_keys(const std::string& dir, int file) {
    rec_file_block block{};
    const std::string name = std::string("D:\\DATA\\") + rpt_file_names[file][0];
    rec_open_file(&block, name.c_str(), rpt_record_lengths[file]);
    // Indexes are numbered from 1, so slot 0 stays closed. A slot whose index has no key length
    // stays closed too, and the loop below skips it.
    std::ofstream out[RPT_INDEX_COUNT + 1];
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        if (rpt_indexes[file][i].key_length > 0) out[i].open(dir + "/keys" + std::to_string(file) + std::to_string(i));
    }
    const int32_t records = rec_file_length(&block);
    // Record 0 is passed over; data records run from 1 to records - 1.
    for (int32_t r = 1; r < records; ++r) {
        rec_get(&block, r, rpt_records[file]);
        // A record counts as live only when its first four bytes are all zero; one nonzero byte
        // among them is enough to leave its keys out.
        if (rpt_records[file][0] != 0 || rpt_records[file][1] != 0 || rpt_records[file][2] != 0 ||
            rpt_records[file][3] != 0) {
            continue;
        }
        for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
            if (!out[i].is_open()) continue;
            char key[RPT_KEY_BUFFER];
            // fix_key_text is given no record, only the file and index numbers, so rec_get must
            // have filled rpt_records[file] first.
            out[i] << fix_key_text(key, file, i) << '\n';
        }
    }
    rec_close_file(&block);
}

long peak_kib_of(const std::string& command) {
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without flushing the stdio buffers copied from
        // the parent, which would otherwise print pending output twice.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 reports the usage of the shell and of the children it waited for, so the peak covers
    // the command itself. Linux gives ru_maxrss in KiB.
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    sp_options options;
    options.services = argc > 1 ? std::atoi(argv[1]) : 1000000;
    options.seed = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 1;
    char tmpl[] = "/tmp/qk-recovery-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    const std::string root = tmpl;
    std::filesystem::create_directory(root + "/DATA");
    // D: stands for the temporary directory and C: for the host's root, so D:\DATA and the C: path
    // given to dbcheck below lead to the same files. The mapping has to be in place before the
    // practice is written.
    dos_path_reset(("C=/;D=" + root).c_str());
    setenv("QK_KEYS", "/dev/null", 1);
    eng_init();

    auto start = std::chrono::steady_clock::now();
    sp_counts counts;
    std::string error;
    if (!sp_write_practice("D:\\DATA", options, &counts, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const double write_s = seconds_since(start);
    // Summed before the repair, so both printed sizes are those of the set as first written.
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/DATA")) bytes += entry.file_size();
    std::printf("practice: %d services (%d memo blocks), %d payments, %d members, %d doctors; %.1f MB; written in %.1f s\n",
                counts.services, counts.memo_blocks, counts.payments, counts.members, counts.doctors,
                static_cast<double>(bytes) / 1e6, write_s);

    // The keys are taken before the repair changes the files, and before the clock restarts, so
    // writing them counts towards neither time.
    write_keys(root, RPT_PATIENT);
    write_keys(root, RPT_PAYMENT);
    start = std::chrono::steady_clock::now();
    // LC_ALL=C makes sort compare plain bytes instead of using locale rules. The shell expands
    // keys* once, before the loop starts, so the .sorted outputs are not sorted again.
    const std::string sorts = "cd '" + root + "' && for f in keys*; do LC_ALL=C sort \"$f\" > \"$f.sorted\"; done";
    if (std::system(sorts.c_str()) != 0) return 1;
    const double sort_s = seconds_since(start);

    eng_shared_mode = 0;
    start = std::chrono::steady_clock::now();
    const fix_outcome patients = fix_repair_file(fix_patient_set, 1, "D:\\DATA", true);
    const double patients_s = seconds_since(start);
    const auto middle = std::chrono::steady_clock::now();
    const fix_outcome payments = fix_repair_file(fix_patient_set, 2, "D:\\DATA", true);
    const double payments_s = seconds_since(middle);
    // Both repairs must report repaired before any figure is printed, since a run cut short would
    // make the ratio meaningless.
    if (patients != fix_outcome::repaired || payments != fix_outcome::repaired) {
        std::fprintf(stderr, "the run did not finish\n");
        return 1;
    }
    const double rebuild_s = patients_s + payments_s;
    std::printf("rebuild (purge, 4 + 4 indexes): PATIEN1 %.1f s, PATIEN2 %.1f s, together %.1f s\n", patients_s,
                payments_s, rebuild_s);
    std::printf("sort of the same keys (8 files, LC_ALL=C sort): %.1f s\n", sort_s);
    // A rebuild of 12 s beside a sort of 4 s prints 3.00x.
    std::printf("rebuild / sort: %.2fx (target: within 5x)\n", rebuild_s / sort_s);

    const std::string dos_dir = "C:" + root + "/DATA";
    std::string dbcheck = std::string("'") + DBCHECK_PROGRAM + "' --set ALL '";
    // The single quotes around the directory keep the shell from treating these backslashes as
    // escapes.
    for (char c : dos_dir) dbcheck += c == '/' ? '\\' : c;
    dbcheck += "' > /dev/null";
    const long peak = peak_kib_of(dbcheck);
    std::printf("dbcheck --set ALL: peak %.1f MB on %.1f MB of files\n", static_cast<double>(peak) / 1024.0,
                static_cast<double>(bytes) / 1e6);
    std::filesystem::remove_all(root);
    return 0;
}
