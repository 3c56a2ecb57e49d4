/*
 * Keeps the fixed sort settings of the report programs and copies a chosen entry into the state
 * that level 1 reads by.
 */
#include "apps/reports/common/program_files.h"

#include <cstring>

#include "apps/reports/common/level_walk.h"

const rpt_program_files rpt_programs[RPT_PROGRAM_COUNT] = {
    {"OVERPAID", RPT_SORT_INDEX, RPT_ASCENDING, 10, "DR_SERVICE_DATE"},
    {"OVERDUE", RPT_SORT_INDEX, RPT_DESCENDING, 6, "SVC_AGE"},
    {"STATMENT", 1, RPT_ASCENDING, 0, nullptr},
    {"TARNOPEL", 2, RPT_ASCENDING, 0, nullptr},
    {"DUELIST", 2, RPT_ASCENDING, 0, nullptr},
    {"DEDUCTS", 3, RPT_ASCENDING, 0, nullptr},
};

// Entry 2 is STATMENT, so reordering the table changes this default. Only rpt_program is set here;
// the link table and direction wait for rpt_use_program.
rpt_program_files rpt_program = rpt_programs[2];

const rpt_program_files* rpt_find_program(const char* name) {
    for (const rpt_program_files& program : rpt_programs) {
        if (std::strcmp(program.name, name) == 0) return &program;
    }
    return nullptr;
}

void rpt_use_program(const rpt_program_files& program) {
    rpt_program = program;
    rpt_link_table[1].index = program.level_one_index;
    rpt_level_direction[1] = program.level_one_direction;
}
