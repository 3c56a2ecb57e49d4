// Resolution of a duplicate key met while a purging run copies records:
// the record that already holds the key (the existing record) and the
// record just copied (the new record) are shown to the operator, who keeps
// either, neither or both. A removed record leaves the temporary data file
// with its memo chains and every key it holds in the temporary indexes.
#pragma once

#include <cstdint>

#include "apps/recovery/common/recovery_run.h"

enum : int {
    FIX_CHOICE_NEITHER = 0,
    FIX_CHOICE_NEW = 1,
    FIX_CHOICE_EXISTING = 2,
    FIX_CHOICE_BOTH = 3,
};

// The dialog and its consequences for the run's new record (run.temp_record)
// refused by `index` with `key`. Nothing happens when the key is not found
// in the temporary index.
void fix_resolve_duplicate(fix_file_run& run, int index, const char* key);

// Reads the record from the temporary data file into the record buffer and
// deletes every block of each of its memo chains, counting each off the
// copied memo blocks; the record stays in the buffer.
void fix_delete_record_memos(fix_file_run& run, int32_t record);

// Removes a record from the temporary files: its memo chains, the record,
// and its keys from indexes 1 to last_index. Counts one copied less and one
// deleted more.
void fix_remove_record(fix_file_run& run, int32_t record, int last_index);
