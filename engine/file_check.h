// The checker behind tools/dbcheck: reads a data file and its index files
// as they lie on disk (without the engine's state) and reports what is not
// sound, sorted by what repairs it. The data file's own problems (a free
// chain out of range, in a cycle, of the wrong length, or through a live
// record; a STATUS record count beyond the file, whose records were lost)
// need file recovery; leaked records (deleted but not on the chain)
// only waste space; every index problem is repaired by rebuilding the
// index. Orphan pages, under-full pages and stale items are what a station
// stopped part-way through a key change leaves: the engine works on with
// them, and its next changes there tidy the pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class chk_kind : uint8_t {
    data_damaged,   // the data file's STATUS record or free chain is not sound
    leaked_record,  // a deleted record that is not on the free chain
    index_damaged,  // tree structure, STATUS or free chain of an index not sound
    orphan_page,    // an index page neither in the tree nor on the free chain
    underfull_page, // a page below 18 items, left by a station stopped before it repaired it
    stale_items,    // items beyond a page's separators, left by a split, merge or
                    // borrow cut short; the engine ignores them
    orphan_key,     // a key naming a record that is not live
    missing_key,    // a live record whose key is not in the index
};

struct chk_problem {
    chk_kind kind;
    std::string text;
};

struct chk_index_def {
    std::string name;       // DOS path of the index file
    int key_length = 0;     // K
    bool duplicates = false;
    // Where the record's key text stands (NUL-ended, at most K characters),
    // for the cross-check of records and keys; -1: no cross-check.
    int key_offset = -1;
};

struct chk_index_stats {
    int32_t keys = 0;
    int32_t pages = 0;
    int32_t free_pages = 0;
    int height = 0;
};

struct chk_report {
    std::vector<chk_problem> problems;
    int32_t records = 0;       // STATUS included
    int32_t live = 0;
    int32_t free = 0;
    int32_t memo_blocks = 0;
    std::vector<chk_index_stats> indexes;

    int count(chk_kind kind) const;
    bool sound() const { return problems.empty(); }
};

// Checks the data file (record length given) and its indexes. A file that
// cannot be opened is reported as damaged. An empty data name checks the
// indexes alone (no cross-check with records).
chk_report chk_check_files(const std::string& data_name, int record_length,
                           const std::vector<chk_index_def>& indexes);

// A readable dump: the STATUS record, the free chain, the status word of
// every record, and for each index its STATUS, free chain and pages.
std::string chk_dump_files(const std::string& data_name, int record_length,
                           const std::vector<chk_index_def>& indexes);

const char* chk_kind_name(chk_kind kind);
