/*
 * Opens the practice's data files and their indexes for a report run, closes them again, and
 * serves record reads and record-list picks on the open set. rpt_open_files keeps the opened
 * blocks in rpt_files, and the open flags there tell rpt_close_files what to close, so a
 * half-finished open can be undone. rpt_current holds the record number that a lookup or a pick
 * sets just before rpt_read_at_position loads the record. Engine results travel in the shared
 * eng_ok, which has to be tested before the next engine call overwrites it.
 */
#include "apps/reports/common/file_set.h"

#include <cstring>

#include "apps/filesets/set_replacement.h"
#include "apps/reports/common/sort_index.h"
#include "base/strings.h"
#include "engine/engine_state.h"
#include "forms/field_editor.h"
#include "forms/record_list.h"
#include "forms/startup.h"
#include "platform/dos_file.h"

// --- Per-file state ------------------------------------------------------------

namespace {

constexpr int record_length_of[RPT_FILE_COUNT + 1] = {0, RPT_PATIENT_LENGTH, RPT_PAYMENT_LENGTH,
                                                      RPT_FAMILY_LENGTH, RPT_DOCTOR_LENGTH};

// The file's state points at its record buffer; the look-ahead copies are
// cleared to the record's length.
void bind_record(rpt_file_state& state, int file) {
    state.record = rpt_records[file];
    // Both copies must be as long as the record, because the level walk copies their full size to
    // or from the record buffer.
    state.lookahead.assign(static_cast<size_t>(record_length_of[file]), 0);
    state.spare.assign(static_cast<size_t>(record_length_of[file]), 0);
}

rpt_file_state bound_state(int file) {
    rpt_file_state state;
    bind_record(state, file);
    return state;
}

}  // namespace

rpt_file_state rpt_files[RPT_FILE_COUNT + 1] = {{}, bound_state(1), bound_state(2), bound_state(3),
                                                bound_state(4)};
int32_t rpt_current[RPT_FILE_COUNT + 1];
bool rpt_all_open = false;
int16_t rpt_output_handle = 0;

namespace {

// The two extra bytes leave room for the backslash that take_data_path may add and for the NUL.
char data_path[CFG_DATA_PATH_MAX + 2];

void take_data_path() {
    str_remove_blanks(data_path, cfg_data_path);
    size_t n = std::strlen(data_path);
    if (n > 0 && data_path[n - 1] != '\\') {
        data_path[n] = '\\';
        data_path[n + 1] = '\0';
    }
}

// The file's full name; false when it would not fit a control block (a
// name cut short would name another file).
bool path_of(char* out, const char* name) {
    size_t a = std::strlen(data_path), b = std::strlen(name);
    // The 1 counts the NUL, which the second copy brings along in its b + 1 bytes.
    if (a + b + 1 > size_t(ENG_FILE_NAME_BYTES)) return false;
    std::memcpy(out, data_path, a);
    std::memcpy(out + a, name, b + 1);
    return true;
}

// Opens one data file and its defined indexes, stopping at the first failure. Each open flag is
// set only after its open succeeded, so rpt_close_files closes just what was opened.
bool open_file(int file) {
    rpt_file_state& state = rpt_files[file];
    char name[ENG_FILE_NAME_BYTES];
    if (!path_of(name, rpt_file_names[file][0])) return false;
    state.data = std::make_unique<rec_file_block>();
    rec_open_file(state.data.get(), name, rpt_record_lengths[file]);
    if (!eng_ok) return false;
    state.data_open = true;
    for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
        const rpt_index_def& index_def = rpt_indexes[file][i];
        // A key length of 0 marks an index number that this file does not use.
        if (index_def.key_length == 0) continue;
        if (!path_of(name, rpt_file_names[file][i])) return false;
        state.index[i] = std::make_unique<idx_file_block>();
        idx_open(state.index[i].get(), name, index_def.key_length, index_def.duplicates);
        if (!eng_ok) return false;
        state.index_open[i] = true;
    }
    return true;
}

}  // namespace

void rpt_open_files() {
    rpt_field_setup();
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) bind_record(rpt_files[f], f);
    take_data_path();
    // A replacement a recovery program left cut short is finished first,
    // so that no report reads new data beside old indexes.
    rpt_all_open = fs_settle_before_open(data_path) == fs_set_state::ready;
    for (int f = 1; f <= RPT_FILE_COUNT && rpt_all_open; ++f) rpt_all_open = open_file(f);
    if (rpt_all_open) {
        rpt_make_sort_index();
    }
    if (!rpt_all_open) {
        // What failed was an open, not a fault of a file in use: the
        // latch must not stop the closes that follow.
        if (eng_error_latched == 0) eng_clear_error();
        // Files opened before the failure are closed here, so the caller finds the set either
        // fully open or closed.
        rpt_close_files();
        rpt_all_open = false;
    }
}

void rpt_close_files() {
    if (rpt_output_handle > 0) {
        dos_close(rpt_output_handle);
        // Zeroed so that a second call cannot close a handle number that DOS has since given out
        // again.
        rpt_output_handle = 0;
    }
    for (int f = 1; f <= RPT_FILE_COUNT; ++f) {
        rpt_file_state& state = rpt_files[f];
        // The close needs the block, so the block is freed only afterwards. A block whose open
        // failed is freed without a close.
        if (state.data_open) rec_close_file(state.data.get());
        state.data_open = false;
        state.data.reset();
        for (int i = 1; i <= RPT_INDEX_COUNT; ++i) {
            if (state.index_open[i]) idx_close(state.index[i].get());
            state.index_open[i] = false;
            state.index[i].reset();
        }
    }
    rpt_drop_sort_index();
    rpt_all_open = false;
}

idx_file_block* rpt_index_block(int file, int index) {
    // Numbers out of range give null, the sort index's number among them; rpt_level_index looks
    // that one up itself.
    if (file < 1 || file > RPT_FILE_COUNT || index < 1 || index > RPT_INDEX_COUNT) return nullptr;
    return rpt_files[file].index_open[index] ? rpt_files[file].index[index].get() : nullptr;
}

// --- Reading and the record list -----------------------------------------------

void rpt_read_at_position(int16_t file) {
    // Without an open data file nothing is read, and eng_ok stays as it was.
    if (file < 1 || file > RPT_FILE_COUNT || !rpt_files[file].data_open) return;
    rpt_files[file].read = true;
    rec_get(rpt_files[file].data.get(), rpt_current[file], rpt_files[file].record);
}

void rpt_list_line(char* line, char kind, int16_t file, int16_t index) {
    line[0] = '\0';
    if (file >= 1 && file <= RPT_FILE_COUNT) {
        if (kind == BRW_HEADING) {
            if (index >= 1 && index <= RPT_INDEX_COUNT) {
                std::strcpy(line, RPT_TEXT_SEQUENCE);
                std::strcat(line, rpt_indexes[file][index].key_name);
            }
        } else {
            brw_format_line(line, &rpt_field_tables[file]);
        }
    }
    // The text must not exceed 255 characters, as the padding length is found by subtraction. The
    // heading's 23 characters with a key name of 10 give n = 33, so 222 blanks follow and the NUL
    // lands at 255.
    size_t n = std::strlen(line);
    std::memset(line + n, ' ', RPT_LINE_BUFFER - 1 - n);
    line[RPT_LINE_BUFFER - 1] = '\0';
}

void rpt_install_list_hooks() {
    brw_key_hook = rpt_key_post;
    brw_read_hook = rpt_read_at_position;
    brw_line_hook = rpt_list_line;
    brw_record_numbers = rpt_current;
}

void rpt_find_linked(int file, int index, const char* key) {
    idx_file_block* block = rpt_index_block(file, index);
    // Without an open index the lookup counts as not found, but the record is left alone, unlike
    // after a failed search.
    if (block == nullptr) {
        eng_ok = 0;
        return;
    }
    char text[RPT_KEY_BUFFER];
    std::strncpy(text, key, sizeof text - 1);
    text[sizeof text - 1] = '\0';
    int32_t record = 0;
    idx_find_key(block, &record, text);
    if (eng_ok) {
        rpt_current[file] = record;
        rpt_read_at_position(static_cast<int16_t>(file));
        // Set again after the read, so that eng_ok tells the caller the key was found, whatever
        // the read left there.
        eng_ok = 1;
    } else {
        rpt_clear_record(file);
    }
}

void rpt_pick_linked(char* result, int file, int index, char* text) {
    idx_file_block* block = rpt_index_block(file, index);
    if (block != nullptr) {
        // The engine calls below change eng_ok, so the caller's value is kept here and put back at
        // the end.
        const uint8_t found = eng_ok;
        char key[RPT_KEY_BUFFER] = {};
        int32_t record = 0;
        // After a reset the next key is the first of the index. If there is none, the list is
        // skipped and text and record stay unchanged.
        idx_reset_position(block);
        idx_next_key(block, &record, key);
        if (eng_ok) {
            rpt_current[file] = record;
            static const uint8_t placement[4] = {1, 1, 80, 21};
            int32_t chosen = brw_list_records(static_cast<int16_t>(file), static_cast<int16_t>(index),
                                              text, block, placement);
            if (chosen > 0) {
                // The list steps rpt_current while it runs, so the chosen number is stored before
                // the read uses it.
                rpt_current[file] = chosen;
                rpt_read_at_position(static_cast<int16_t>(file));
                rpt_index_key_text(text, file, index);
            } else {
                rpt_clear_record(file);
            }
        }
        eng_ok = found;
    }
    // The field counter goes back by one but not below 1. This and the ERROR result apply even
    // when a record was chosen or no index is open.
    if (fld_counter > 1) --fld_counter;
    fld_exit_key = 0;
    std::strcpy(result, RPT_TEXT_ERROR);
}
