// dbcheck: checks (or dumps) a data file and its index files.
//
//   dbcheck [--replay] [--dump] [--utility] DATA RECLEN [INDEX:K[:D][:OFFSET] ...]
//   dbcheck [--replay] --set NAME|ALL DIRECTORY
//   dbcheck [--replay] --operators PROGRAM DIRECTORY
//
// DATA and INDEX are DOS paths (through the drive map, QK_DRIVES); RECLEN
// is the data file's record length; K the index's key length, D marks an
// index that keeps duplicates, OFFSET the byte where each record's key
// text stands (then every live record must have its key, and every key
// must name a live record). --utility reads indexes with length-prefixed
// keys. --set checks a file of the practice's set (PATIEN1, PATIEN2,
// KINREC1, DR1, or ALL of them) in DIRECTORY with its key texts;
// --operators the operator file PROGRAM.PWD with PROGRAM.PK1. A file whose
// engine journal holds a write a station left unfinished is named as
// such: it is checked as it lies, before the next station's open puts the
// journal's copy in place; --replay puts it in place first. Exit status:
// 0 sound, 1 only leaked records or index problems (repaired by
// rebuilding the indexes), 2 the data file is damaged, 3 wrong arguments,
// 4 a journal is pending (what was found may be the unfinished write).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/file_check.h"
#include "engine/limits.h"
#include "tools/dbcheck/set_check.h"

namespace {

constexpr int PENDING_STATUS = 4;

int usage() {
    std::fprintf(stderr,
                 "usage: dbcheck [--replay] [--dump] [--utility] DATA RECLEN [INDEX:K[:D][:OFFSET] ...]\n"
                 "       dbcheck [--replay] --set NAME|ALL DIRECTORY\n"
                 "       dbcheck [--replay] --operators PROGRAM DIRECTORY\n");
    return 3;
}

bool replay_first = false;

// The file's journals before the check: replayed with --replay, else
// named; PENDING_STATUS when one still holds unfinished writes.
int journals(const dbc_file& file) {
    int status = 0;
    if (replay_first) {
        for (const dbc_journal& j : dbc_replay_journals(file)) {
            if (j.writes >= 0) {
                std::printf("%s.JNL: %d unfinished writes put in place\n", j.name.c_str(), j.writes);
            } else {
                std::printf("journal pending: %s.JNL cannot be replayed\n", j.name.c_str());
                status = PENDING_STATUS;
            }
        }
    }
    for (const dbc_journal& j : dbc_pending_journals(file)) {
        if (j.writes < 0) {
            std::printf("journal pending: %s.JNL cannot be read\n", j.name.c_str());
        } else {
            std::printf("journal pending: %s.JNL holds %d unfinished writes; the file is checked as it lies, "
                        "before the next station that opens it (or dbcheck --replay) puts them in place\n",
                        j.name.c_str(), j.writes);
        }
        status = PENDING_STATUS;
    }
    return status;
}

// Prints the report; the file's exit status.
int print(const dbc_file& file, const chk_report& report) {
    std::printf("%s: %d records, %d live, %d free, %d memo blocks\n", file.data_name.c_str(), report.records,
                report.live, report.free, report.memo_blocks);
    for (size_t i = 0; i < file.indexes.size() && i < report.indexes.size(); ++i) {
        const chk_index_stats& s = report.indexes[i];
        std::printf("%s: %d keys, %d pages, %d free pages, height %d\n", file.indexes[i].name.c_str(), s.keys,
                    s.pages, s.free_pages, s.height);
    }
    for (const chk_problem& p : report.problems) {
        std::printf("%s: %s\n", chk_kind_name(p.kind), p.text.c_str());
    }
    if (report.count(chk_kind::data_damaged) > 0) return 2;
    return report.sound() ? 0 : 1;
}

// Looks at the journals, checks the file and prints the report; the
// file's exit status.
int check(const dbc_file& file) {
    const int pending = journals(file);
    return std::max(pending, print(file, dbc_check_file(file)));
}

// The engine walks the indexes for the cross-check: it must never wait
// for keys from a terminal.
void start_engine() {
    setenv("QK_KEYS", "/dev/null", 0);
    eng_init();
}

int check_sets(const std::string& which, const std::string& directory) {
    std::vector<std::string> names = dbc_practice_names();
    if (which != "ALL") names = {which};
    int status = 0;
    for (const std::string& name : names) {
        dbc_file file;
        if (!dbc_practice_file(directory, name, &file)) return usage();
        status = std::max(status, check(file));
    }
    return status;
}

bool parse_index(const std::string& arg, chk_index_def* index_def) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The name may hold a drive colon ("C:\X.K1"): split from the right.
    size_t drive = arg.size() > 1 && arg[1] == ':' ? 2 : 0;
    size_t at = arg.find(':', drive);
    if (at == std::string::npos) return false;
    index_def->name = arg.substr(0, at);
    start = at + 1;
    while (start <= arg.size()) {
        size_t end = arg.find(':', start);
        if (end == std::string::npos) end = arg.size();
        parts.push_back(arg.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty()) return false;
    index_def->key_length = std::atoi(parts[0].c_str());
    if (index_def->key_length < 1 || index_def->key_length > ENG_MAX_KEY_LENGTH) return false;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "D") {
            index_def->duplicates = true;
        } else if (!parts[i].empty()) {
            index_def->key_offset = std::atoi(parts[i].c_str());
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--replay") == 0) {
        replay_first = true;
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    if (argc == 4 && std::strcmp(argv[1], "--set") == 0) {
        start_engine();
        return check_sets(argv[2], argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--operators") == 0) {
        start_engine();
        return check(dbc_operator_file(argv[3], argv[2]));
    }
    bool dump = false;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; ++arg) {
        if (std::strcmp(argv[arg], "--dump") == 0) {
            dump = true;
        } else if (std::strcmp(argv[arg], "--utility") == 0) {
            eng_profile_active = &eng_utility_profile;
        } else if (std::strcmp(argv[arg], "--replay") == 0) {
            replay_first = true;
        } else {
            return usage();
        }
    }
    if (argc - arg < 2) return usage();
    const std::string data = argv[arg];
    const int record_length = std::atoi(argv[arg + 1]);
    if (record_length < 20 || record_length > eng_profile_active->max_record_length) return usage();
    std::vector<chk_index_def> indexes;
    for (int i = arg + 2; i < argc; ++i) {
        chk_index_def index_def;
        if (!parse_index(argv[i], &index_def)) return usage();
        indexes.push_back(index_def);
    }
    dbc_file file;
    file.data_name = data;
    file.record_length = record_length;
    file.utility = eng_profile_active == &eng_utility_profile;
    std::vector<int> offsets;
    for (const chk_index_def& index_def : indexes) {
        file.indexes.push_back({index_def.name, index_def.key_length, index_def.duplicates});
        offsets.push_back(index_def.key_offset);
    }
    // A key given by its offset: the NUL-ended text there, at most K characters.
    file.key_of = [offsets, record_length, &file](const uint8_t* record, size_t n) {
        std::string key;
        for (int i = offsets[n]; i >= 0 && i < record_length && record[i] != 0 &&
                                 key.size() < size_t(file.indexes[n].key_length);
             ++i) {
            key += static_cast<char>(record[i]);
        }
        return key;
    };
    for (int offset : offsets) file.key_known.push_back(offset >= 0);
    start_engine();
    if (dump) {
        journals(file);
        std::fputs(chk_dump_files(data, record_length, indexes).c_str(), stdout);
        return 0;
    }
    return check(file);
}
