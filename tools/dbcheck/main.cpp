// dbcheck: checks (or dumps) a data file and its index files.
//
//   dbcheck [--dump] [--utility] DATA RECLEN [INDEX:K[:D][:OFFSET] ...]
//
// DATA and INDEX are DOS paths (through the drive map, QK_DRIVES); RECLEN
// is the data file's record length; K the index's key length, D marks an
// index that keeps duplicates, OFFSET the byte where each record's key
// text stands (then every live record must have its key, and every key
// must name a live record). --utility reads indexes with length-prefixed
// keys. Exit status: 0 sound, 1 only leaked records or index problems
// (repaired by rebuilding the indexes), 2 the data file is damaged,
// 3 wrong arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file_check.h"
#include "engine/limits.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: dbcheck [--dump] [--utility] DATA RECLEN [INDEX:K[:D][:OFFSET] ...]\n");
    return 3;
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
    bool dump = false;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; ++arg) {
        if (std::strcmp(argv[arg], "--dump") == 0) {
            dump = true;
        } else if (std::strcmp(argv[arg], "--utility") == 0) {
            eng_profile_active = &eng_utility_profile;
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
    if (dump) {
        std::fputs(chk_dump_files(data, record_length, indexes).c_str(), stdout);
        return 0;
    }
    chk_report report = chk_check_files(data, record_length, indexes);
    std::printf("%s: %d records, %d live, %d free, %d memo blocks\n", data.c_str(), report.records,
                report.live, report.free, report.memo_blocks);
    for (size_t i = 0; i < indexes.size() && i < report.indexes.size(); ++i) {
        const chk_index_stats& s = report.indexes[i];
        std::printf("%s: %d keys, %d pages, %d free pages, height %d\n", indexes[i].name.c_str(),
                    s.keys, s.pages, s.free_pages, s.height);
    }
    for (const chk_problem& p : report.problems) {
        std::printf("%s: %s\n", chk_kind_name(p.kind), p.text.c_str());
    }
    if (report.count(chk_kind::data_damaged) > 0) return 2;
    return report.sound() ? 0 : 1;
}
