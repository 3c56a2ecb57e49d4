// The six report programs on sample practices, in one run:
//
//   reports_bench [SERVICES ...]        (default: 10000 100000)
//
// For each size a practice of that many services with two payments each is
// written by the sample tool into a temporary directory. Each report then
// runs whole, as an operator starts it: through the launcher, headless,
// shared mode, the defaults of its options window, printing to LPT1 mapped
// to a file. Every PATIEN1 record is a level-1 record of every report (each
// is read and tested), so the rate is services / seconds of the whole run;
// the peak is the program's largest resident set (measured by a fresh copy
// of this program that starts the launcher: reports_bench --measure).
//
// Beside each report, in the same run, two floors over the same rows:
// reading PATIEN1.DAT and PATIEN2.DAT start to end through the engine in
// shared mode, and (where SQLite's development files were found at build
// time) SQLite doing the report's selection, order and group sums over the
// same rows loaded into a database file, indexed as the data files are.
// Ratios are the report's rate over the floor's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/filesets/practice_set.h"
#include "base/dates.h"
#include "base/numbers.h"
#include "engine/data_file.h"
#include "engine/engine_state.h"
#include "tools/practice_sample/sample_practice.h"

#ifdef QK_BENCH_SQLITE
#include <sqlite3.h>
#endif

extern char** environ;

namespace {

constexpr const char* NOW = "2026-12-31 10:00:00";

struct report {
    const char* name;
    const char* program;
    bool option;  // the options window starts at the report option
};
const report reports[] = {
    {"OVERPAID", OVERPAID_PROGRAM, true}, {"OVERDUE", OVERDUE_PROGRAM, true},
    {"STATMENT", STATMENT_PROGRAM, false}, {"TARNOPEL", TARNOPEL_PROGRAM, true},
    {"DUELIST", DUELIST_PROGRAM, false},  {"DEDUCTS", DEDUCTS_PROGRAM, false},
};

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "reports_bench: %s\n", what.c_str());
    std::exit(1);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string dos_form(const std::string& path) {
    std::string s = "C:" + path;
    for (char& c : s) {
        if (c == '/') c = '\\';
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return s;
}

struct run_result {
    double seconds = 0;
    long peak_kb = 0;
    uintmax_t printed = 0;
};

// One report run whole in its own directory; its time, peak and output.
run_result run_report(const report& r, const std::string& data, const std::string& work) {
    std::filesystem::create_directories(work);
    const std::string keys = std::string(r.option ? "<Enter>" : "") +
                             "LPT1<Enter><F10><Wait 1000><Enter><Wait 1000><Enter>";
    if (FILE* f = std::fopen((work + "/keys").c_str(), "w")) {
        std::fputs(keys.c_str(), f);
        std::fclose(f);
    }
    std::filesystem::remove(work + "/lpt1.out");
    std::vector<std::string> env = {
        "QK_KEYS=" + work + "/keys", "QK_SCREEN=" + work, std::string("QK_NOW=") + NOW,
        "QK_TONES=" + work + "/tones", "QK_LPT1=" + work + "/lpt1.out", "QK_LPT1_STATUS=ready",
        std::string("QK_DRIVES=C=/;K=") + REPORTS_DATA_DIR, "QKPATH=K:\\", "PATH=/usr/bin:/bin"};
    // Through a fresh copy of this program (--measure), so that the peak
    // measured is the report's and not this process's: a child made by
    // posix_spawn counts its parent's resident set until it execs.
    const std::string peak_file = work + "/peak";
    std::vector<std::string> words = {std::filesystem::read_symlink("/proc/self/exe").string(), "--measure", peak_file,
                                      LAUNCH_PROGRAM, "-o", "BENCH", "-l", "5", r.program, dos_form(data)};
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, (work + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (work + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) die("cannot start the launcher");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) die("lost the launcher");
    run_result result;
    result.seconds = seconds_since(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die(std::string(r.name) + " did not end with 0 (see " + work + ")");
    if (FILE* f = std::fopen(peak_file.c_str(), "r")) {
        if (std::fscanf(f, "%ld", &result.peak_kb) != 1) result.peak_kb = 0;
        std::fclose(f);
    }
    std::error_code ec;
    result.printed = std::filesystem::file_size(work + "/lpt1.out", ec);
    return result;
}

// The floor of reading: every record of PATIEN1.DAT and PATIEN2.DAT, in
// shared mode; its time.
double read_floor(const std::string& data) {
    eng_shared_mode = 1;
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> buffer(RPT_MAX_RECORD);
    uint64_t live = 0;
    for (auto [name, length] : {std::pair{"PATIEN1.DAT", RPT_PATIENT_LENGTH}, std::pair{"PATIEN2.DAT", RPT_PAYMENT_LENGTH}}) {
        rec_file_block block{};
        rec_open_file(&block, (dos_form(data) + "\\" + name).c_str(), length);
        if (!eng_ok) die(std::string("cannot open ") + name);
        const int32_t records = rec_file_length(&block);
        for (int32_t n = 1; n < records; ++n) {
            rec_get(&block, n, buffer.data());
            live += buffer[0] == 0;
        }
        rec_close_file(&block);
    }
    const double t = seconds_since(start);
    eng_shared_mode = 0;
    if (live == 0) die("no records read");
    return t;
}

#ifdef QK_BENCH_SQLITE

class database {
  public:
    explicit database(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) die("sqlite open");
    }
    ~database() { sqlite3_close(db_); }
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) die(std::string("sqlite: ") + error);
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) die(std::string("sqlite: ") + sqlite3_errmsg(db_));
        return s;
    }

  private:
    sqlite3* db_ = nullptr;
};

// A field of a record buffer as stored (NUL-ended text).
const char* field(const std::vector<uint8_t>& record, int file, const char* name) {
    return reinterpret_cast<const char*>(record.data()) + rpt_field_offset(file, name);
}
double amount(const std::vector<uint8_t>& record, const char* name) {
    return str_to_real(field(record, RPT_PATIENT, name));
}

// Loads the practice's services and payments; the age is that the reports
// print (counted to today while the provider is owed, else as stored), the
// date also as year, month, day for OVERPAID's order.
void load(database& db, const std::string& data) {
    db.exec("PRAGMA journal_mode = OFF");
    db.exec("PRAGMA synchronous = OFF");
    db.exec("CREATE TABLE patien1 (id INTEGER PRIMARY KEY, patk1 TEXT, doc_name TEXT, first_name TEXT, ymd TEXT,"
            " svc_chg REAL, prov_amt_due REAL, you_amt_due REAL, tot_u_paid REAL, you1 REAL, you2 REAL, you3 REAL,"
            " d1 REAL, d2 REAL, d3 REAL, recd_ins INTEGER, age INTEGER, record BLOB)");
    db.exec("CREATE TABLE patien2 (id INTEGER PRIMARY KEY, patk1 TEXT, payment_date TEXT, record BLOB)");
    db.exec("BEGIN");
    sqlite3_stmt* service = db.prepare("INSERT INTO patien1 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt* payment = db.prepare("INSERT INTO patien2 VALUES (?,?,?,?)");
    char today[16];
    const int32_t day = dt_day_number(dt_today(today));
    for (int file : {RPT_PATIENT, RPT_PAYMENT}) {
        const int length = file == RPT_PATIENT ? RPT_PATIENT_LENGTH : RPT_PAYMENT_LENGTH;
        rec_file_block block{};
        rec_open_file(&block, (dos_form(data) + (file == RPT_PATIENT ? "\\PATIEN1.DAT" : "\\PATIEN2.DAT")).c_str(), length);
        std::vector<uint8_t> r(size_t(length) + 1, 0);
        const int32_t records = rec_file_length(&block);
        for (int32_t n = 1; n < records; ++n) {
            rec_get(&block, n, r.data());
            if (r[0] != 0 || r[1] != 0 || r[2] != 0 || r[3] != 0) continue;
            if (file == RPT_PAYMENT) {
                sqlite3_bind_int(payment, 1, n);
                sqlite3_bind_text(payment, 2, field(r, file, "PATK1"), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(payment, 3, field(r, file, "PAYMENT_DATE"), -1, SQLITE_TRANSIENT);
                sqlite3_bind_blob(payment, 4, r.data(), length, SQLITE_TRANSIENT);
                sqlite3_step(payment);
                sqlite3_reset(payment);
                continue;
            }
            const char* date = field(r, file, "DR_SERVICE_DATE");
            char served[9] = {};
            std::memcpy(served, date, 8);
            const std::string ymd = std::string(served + 4, 4) + std::string(served, 4);
            const double due = amount(r, "PROV_AMT_DUE");
            const int age = due > 0 ? int(day - dt_day_number(served)) : int(amount(r, "SVC_AGE"));
            int k = 1;
            sqlite3_bind_int(service, k++, n);
            for (const char* name : {"PATK1", "DOC_NAME", "FIRST_NAME"})
                sqlite3_bind_text(service, k++, field(r, file, name), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(service, k++, ymd.c_str(), -1, SQLITE_TRANSIENT);
            for (const char* name : {"SVC_CHG", "PROV_AMT_DUE", "YOU_AMT_DUE", "TOT_U_PAID", "PAID_YOU_AMT1",
                                     "PAID_YOU_AMT2", "PAID_YOU_AMT3", "TOWARDS_DEDUCT1", "TOWARDS_DEDUCT2",
                                     "TOWARDS_DEDUCT3"})
                sqlite3_bind_double(service, k++, amount(r, name));
            sqlite3_bind_int(service, k++, int(amount(r, "RECD_INS")));
            sqlite3_bind_int(service, k++, age);
            sqlite3_bind_blob(service, k++, r.data(), length, SQLITE_TRANSIENT);
            sqlite3_step(service);
            sqlite3_reset(service);
        }
        rec_close_file(&block);
    }
    sqlite3_finalize(service);
    sqlite3_finalize(payment);
    db.exec("COMMIT");
    // The data files' indexes.
    db.exec("CREATE UNIQUE INDEX p1k1 ON patien1 (patk1, id)");
    db.exec("CREATE INDEX p1k2 ON patien1 (doc_name)");
    db.exec("CREATE INDEX p1k3 ON patien1 (first_name)");
    db.exec("CREATE INDEX p1k4 ON patien1 (ymd)");
    db.exec("CREATE INDEX p2k1 ON patien2 (patk1, payment_date)");
    db.exec("ANALYZE");
}

// Each report's query: the statements with their payments, the provider
// and member lines with their sums; the rows are stepped and their columns
// read, the closing sums added up as the reports do.
const char* sqlite_query(const char* name) {
    static const struct {
        const char* name;
        const char* sql;
    } queries[] = {
        {"OVERPAID", "SELECT p.record, q.record FROM patien1 p LEFT JOIN patien2 q ON q.patk1 = p.patk1"
                     " WHERE p.you_amt_due > 0 ORDER BY p.ymd, p.id, q.payment_date"},
        {"OVERDUE", "SELECT p.record, p.age, q.record FROM patien1 p LEFT JOIN patien2 q ON q.patk1 = p.patk1"
                    " WHERE p.age >= 0 AND p.prov_amt_due <> 0 ORDER BY p.age DESC, p.id, q.payment_date"},
        {"STATMENT", "SELECT p.record, q.record FROM patien1 p LEFT JOIN patien2 q ON q.patk1 = p.patk1"
                     " ORDER BY p.patk1, q.payment_date"},
        {"TARNOPEL", "SELECT doc_name, SUM(svc_chg), SUM(tot_u_paid), SUM(you1 + you2 + you3), MAX(age),"
                     " SUM(prov_amt_due) FROM patien1 WHERE recd_ins = 2 GROUP BY doc_name ORDER BY doc_name"},
        {"DUELIST", "SELECT doc_name, SUM(svc_chg), SUM(prov_amt_due), SUM(tot_u_paid), SUM(you1 + you2 + you3),"
                    " MAX(age) FROM patien1 GROUP BY doc_name ORDER BY doc_name"},
        {"DEDUCTS", "SELECT first_name, SUM(d1), SUM(d2), SUM(d3) FROM patien1"
                    " WHERE d1 <> 0 OR d2 <> 0 OR d3 <> 0 GROUP BY first_name ORDER BY first_name"},
    };
    for (const auto& q : queries)
        if (std::strcmp(q.name, name) == 0) return q.sql;
    die(std::string("no query for ") + name);
}

double sqlite_floor(database& db, const char* name) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* s = db.prepare(sqlite_query(name));
    double sums = 0;
    size_t bytes = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(s);
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_BLOB) {
                bytes += size_t(sqlite3_column_bytes(s, c));
                (void)sqlite3_column_blob(s, c);
            } else {
                sums += sqlite3_column_double(s, c);
            }
        }
    }
    sqlite3_finalize(s);
    const double t = seconds_since(start);
    if (sums < 0 && bytes == 0) std::printf(" ");  // keeps the reads
    return t;
}

#endif

// --measure FILE PROGRAM ARGS...: runs the program, writes the largest
// resident set (KB) of it and what it waited for into FILE, and ends with
// its exit code.
int measure(int argc, char** argv) {
    if (argc < 4) die("--measure FILE PROGRAM [ARGS...]");
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[3], nullptr, nullptr, argv + 3, environ) != 0) die("cannot start the launcher");
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) die("lost the launcher");
    // wait4 counts the launcher's waited-for children: the report program.
    if (FILE* f = std::fopen(argv[2], "w")) {
        std::fprintf(f, "%ld\n", usage.ru_maxrss);
        std::fclose(f);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--measure") == 0) return measure(argc, argv);
    std::vector<int32_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(int32_t(std::atol(argv[i])));
    if (sizes.empty()) sizes = {10000, 100000};
    char tmpl[] = "/tmp/qk-reports-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) die("no temporary directory");
    const std::string root = tmpl;
    // This process runs headless too (no key is ever read), on the clock
    // the reports run on.
    const std::string no_keys = root + "/no-keys";
    std::fclose(std::fopen(no_keys.c_str(), "w"));
    setenv("QK_KEYS", no_keys.c_str(), 1);
    setenv("QK_SCREEN", root.c_str(), 1);
    setenv("QK_NOW", NOW, 1);
    eng_init();
    rpt_field_setup();

    std::printf("%-9s %-9s %8s %12s %8s %10s | %12s %7s", "services", "report", "seconds", "level-1/s",
                "peak MB", "printed MB", "read floor/s", "ratio");
#ifdef QK_BENCH_SQLITE
    std::printf(" | %12s %7s", "SQLite/s", "ratio");
#endif
    std::printf("\n");
    for (int32_t services : sizes) {
        const std::string data = root + "/practice-" + std::to_string(services);
        std::filesystem::create_directories(data);
        sample_practice_options options;
        options.services = services;
        options.payments_per_service = 2;
        sample_practice_result made;
        std::string error;
        const auto made_at = std::chrono::steady_clock::now();
        if (!sample_make_practice(data, options, &made, &error)) die(error);
        std::fprintf(stderr, "%d services, %d payments written in %.1f s\n", made.services, made.payments,
                     seconds_since(made_at));
        const double read_rate = services / read_floor(data);
#ifdef QK_BENCH_SQLITE
        database db(root + "/practice-" + std::to_string(services) + ".sqlite");
        load(db, data);
#endif
        for (const report& r : reports) {
            const run_result run = run_report(r, data, root + "/run-" + std::to_string(services) + "-" + r.name);
            const double rate = services / run.seconds;
            std::printf("%-9d %-9s %8.2f %12.0f %8.1f %10.1f | %12.0f %7.2f", services, r.name, run.seconds, rate,
                        run.peak_kb / 1024.0, double(run.printed) / 1e6, read_rate, rate / read_rate);
#ifdef QK_BENCH_SQLITE
            const double sqlite_rate = services / sqlite_floor(db, r.name);
            std::printf(" | %12.0f %7.2f", sqlite_rate, rate / sqlite_rate);
#endif
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(root);
    return 0;
}
