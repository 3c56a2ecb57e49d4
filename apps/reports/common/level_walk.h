// The report levels and their walk. The link table arranges the files of
// the set in levels 1 to 4: each level reads one file by one index, under
// the level of its parent file (a child level reads only the keys that
// begin with its link prefix, taken from the parent's current record).
// A level keeps one record of look-ahead: the record that the bands print
// is current, the next one is already read, so that a change of group can
// be seen before the group footer is printed.
//
// Levels 2 to 4 are the same in every report: 2 PATIEN2 under PATIEN1 by
// its index 1, 3 KINREC1 and 4 DR1 as top levels, ascending. Level 1 reads
// PATIEN1 in the program's own order (program_files.h).
#pragma once

#include <cstdint>

struct idx_file_block;

constexpr int RPT_LEVEL_COUNT = 4;

struct rpt_link {
    int16_t file;    // the file read at this level
    int16_t parent;  // the file of the parent level, 0 for a top level
    int16_t index;   // 1 to 4, or RPT_SORT_INDEX
};
// Entry [L] for level L (entry 0 unused).
extern rpt_link rpt_link_table[RPT_LEVEL_COUNT + 1];
// Per level: RPT_ASCENDING or RPT_DESCENDING.
extern uint8_t rpt_level_direction[RPT_LEVEL_COUNT + 1];

struct rpt_level_state {
    bool present = false;         // the look-ahead holds a record: the level has a next record
    bool had = false;             // the current buffer holds a record
    bool footer_pending = false;  // a detail was printed since the footer was last printed
    int32_t selected = 0;         // records that passed the selection test
    int32_t tested = 0;           // records tested
};
extern rpt_level_state rpt_levels[RPT_LEVEL_COUNT + 1];
// The same two counters over all levels.
extern int32_t rpt_selected_total;
extern int32_t rpt_tested_total;

// The report's selection test of the level's current record (null: every
// record is selected). rpt_select counts what it is asked and what passes.
extern bool (*rpt_select_hook)(int level);
bool rpt_select(int level);

// Run before every record step; the run control ends the program there
// when output was aborted. Null: nothing to check.
extern void (*rpt_abort_hook)();
void rpt_abort_check();

// The index block a level reads, null when it is not open.
idx_file_block* rpt_level_index(int level);

// Positions the level on its first matching, selected record (cleared
// when there is none) and starts its child levels.
void rpt_level_first(int level);
// Advances the level by one record: the look-ahead record becomes current,
// the next one is read ahead; the child levels restart under the record
// now current. A level without a look-ahead record has nothing to step
// to: it stays without one.
void rpt_level_next(int level);

// Index steps in the level's direction. key: prefix in, key found out
// (RPT_KEY_BUFFER bytes); the record number lands in *record.
void rpt_first_key(idx_file_block* index, int32_t* record, char* key, int level);
void rpt_step_key(idx_file_block* index, int32_t* record, char* key, int level);
// The last key that begins with the prefix in key; eng_ok as found.
void rpt_last_key_with_prefix(idx_file_block* index, int32_t* record, char* key);

// The level's link prefix (RPT_KEY_BUFFER bytes): the first 32 characters
// of the parent's index-1 key for a level with a parent, else empty.
char* rpt_link_prefix(char* key, int level);
// True when the level has no parent file, else when key begins with prefix.
bool rpt_key_matches(int level, const char* prefix, const char* key);
