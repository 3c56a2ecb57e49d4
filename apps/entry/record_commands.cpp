/*
 * Runs the commands on the records of file 1: moving, paging, searching, editing, adding, copying
 * and deleting, with the list page redrawn afterwards. A move builds a key from app_record, finds
 * that key in index 1 to set the index position, and steps from there, so the buffer, the current
 * record number and the index position have to agree before a step. Changes take their locks
 * first, note locks and added keys in app_journal, and recheck an existing record once it is
 * locked. While an edit or add is being written, a hook in the engine's fatal path can undo the
 * part already made.
 */
#include "apps/entry/record_commands.h"

#include <cstdio>
#include <cstring>

#include "apps/entry/common/index_steps.h"
#include "apps/entry/file_set.h"
#include "base/keyboard.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "engine/fatal_report.h"
#include "engine/journal.h"
#include "engine/locks.h"
#include "forms/attribute_file.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/record_list.h"

int app_current_file = 1;
int app_screen_page = 1;
// Letter of the command under way: 'E', 'D' or the mode given to app_add_record; 0 between
// commands. Once it is set, each early return has to put it back to 0.
char app_mode = 0;
// Called with the record number just before that record's lock is asked for; in app_delete_record
// it also comes before the status lock. Null means no call.
void (*app_before_lock_hook)(int32_t record) = nullptr;

namespace {

// Files and indexes are numbered from 1, but the index array of a file's state starts at 0, hence
// the index - 1 in the helpers.
constexpr int FILE_1 = 1;

rec_file_block* data() { return app_state[FILE_1].data; }
idx_file_block* index1() { return app_state[FILE_1].index[0]; }
app_file_state& state() { return app_state[FILE_1]; }
// Hands out a reference, so assigning to current() changes app_current itself, the array
// app_reset_state also gives to the record list.
int32_t& current() { return app_current[FILE_1]; }
int rows() { return app_file(FILE_1).rows_per_page; }

// A negative beep_kind shows the message without a sound.
void message(const char* title, const char* text, int beep_kind) {
    if (beep_kind >= 0) snd_beep(uint16_t(beep_kind));
    msg_show(title, text, APP_MESSAGE_SECONDS);
}

// Reads record n into the buffer, each field ended at its width.
void load(int32_t n) {
    rec_get(data(), n, app_record);
    app_end_fields();
}

// A record in the buffer that stands in the file: live, or read around
// another station's lock. A freed record has no key of its own.
bool buffer_is_live() {
    const int32_t status = app_status_word();
    return status == ENG_LIVE || status == ENG_READ_AROUND;
}

// Reads the record the last index step found (the current one); false when
// none could be read: the file holds no records any more, or the entry
// leads to a record that is no longer live (deleted since, or an index that
// does not match its file).
bool read_found_record() {
    // Set first because app_read_current can only turn the flag off. It also reads nothing unless
    // eng_ok still stands from the index step, so no engine call may come between that step and
    // this one.
    state().present = true;
    app_read_current(FILE_1);
    return state().present && buffer_is_live();
}

// The record is locked by this station: it must still be live and its key
// must still lead to it; another station may have deleted it (and perhaps
// reused its number) between the search by key and the lock.
bool still_the_record(int32_t n, const char* key) {
    load(n);
    if (app_status_word() != ENG_LIVE) return false;
    char now[APP_KEY_BUFFER];
    app_build_key(now, FILE_1, 1);
    // The comparison catches a record whose key was changed or whose number was reused; the lookup
    // catches an index entry that is gone. The lookup comes last and leaves the index on the
    // record.
    return std::strcmp(now, key) == 0 && app_find_record(key, n);
}

// Index changes of one key, each under the index's STATUS lock.
bool add_key(int index, char* key, int32_t record) {
    app_lock_index(FILE_1, index, 0);
    idx_add_key(app_state[FILE_1].index[index - 1], record, key);
    // The result is taken from eng_ok at once, before the journal and unlock calls below. False
    // means the key was not added, which the callers treat as a duplicate.
    bool added = eng_ok != 0;
    if (added) app_journal_key_added(index, key, record);
    app_lock_index(FILE_1, index, 1);
    return added;
}

void delete_key(int index, char* key, int32_t record) {
    app_lock_index(FILE_1, index, 0);
    int32_t stored = record;
    idx_delete_key(app_state[FILE_1].index[index - 1], &stored, key);
    app_journal_key_removed(index);
    app_lock_index(FILE_1, index, 1);
}

// Takes back the keys this change has added, newest first. Nothing in the loop lowers added_count
// itself: it ends because delete_key calls app_journal_key_removed. The key is copied out so that
// delete_key does not work on the journal's own slot.
void remove_added_keys() {
    while (app_journal.added_count > 0) {
        int n = app_journal.added_count - 1;
        char key[APP_KEY_BUFFER];
        std::memcpy(key, app_journal.added_key[n], sizeof key);
        delete_key(app_journal.added_index[n], key, app_journal.added_record[n]);
    }
}

// Used while a new record is typed in: its row alone is drawn, as the current one, and the other
// rows are blanked.
void show_row_only(int row) {
    for (int r = 1; r <= rows(); ++r) {
        if (r == row) {
            app_show_row(r, true);
        } else {
            app_blank_row(r);
        }
    }
}

// An add or edit that is part-way on the disk, for the engine's fatal
// path: a write error or a full disk ends the program inside an engine
// call, and what of the change is on the disk is undone first where it can
// be; where it cannot, the fatal report says the recovery program must run.
struct change_in_hand {
    char kind = 0;              // 'A' add or copy, 'E' edit; 0: none
    bool adding_record = false; // inside rec_add: the new record has no number yet
    int32_t record = 0;
    char key[APP_KEY_BUFFER] = {};      // the key the change adds
    char old_key[APP_KEY_BUFFER] = {};  // edit: the key it replaces
    // The hook that stood in eng_fatal_hook before change_begins; it runs after the undo and is
    // put back by change_done.
    void (*program_hook)() = nullptr;
};
// Kept outside the commands because the fatal hook takes no arguments and has to find the change
// here.
change_in_hand in_hand;

// One key change of the undo under the index's STATUS lock, without
// waiting (a lock this station holds already is used as it is); true when
// it was made or was not needed.
bool undo_key(bool add, int32_t record, const char* key) {
    idx_file_block* ix = index1();
    const int16_t lock = rec_lock_status(&ix->file, 0);
    if (lock == -1) return false;
    jnl_replay_hot(&ix->file);  // this station's own page write cut short
    // Cleared so that the tests below see only errors raised by this key's own steps.
    eng_hook_error = 0;
    char k[APP_KEY_BUFFER];
    std::memcpy(k, key, sizeof k);
    int32_t stored = 0;
    idx_find_key(ix, &stored, k);
    // The entry counts only if it leads to this record; the same key held by another record is
    // left alone when removing.
    const bool there = eng_ok != 0 && stored == record;
    // Filled again because idx_find_key was given k as a writable buffer.
    std::memcpy(k, key, sizeof k);
    if (add && !there && eng_hook_error == 0) idx_add_key(ix, record, k);
    if (!add && there && eng_hook_error == 0) idx_delete_key(ix, &stored, k);
    const bool done = eng_hook_error == 0;
    // Only a lock taken here (result 0) is released; one the station already held stays with its
    // holder.
    if (lock == 0) rec_lock_status(&ix->file, 1);
    return done;
}

bool undo_change() {
    if (in_hand.kind == 'E') {
        // The stored record is the old one until its rewrite is done: its
        // old key goes back and the new one comes out.
        const bool same = std::strcmp(in_hand.key, in_hand.old_key) == 0;
        // When the key was not changed, both fields hold the same text, and removing in_hand.key
        // would take out the very key just put back; same prevents that.
        return undo_key(true, in_hand.record, in_hand.old_key) &&
               (same || undo_key(false, in_hand.record, in_hand.key));
    }
    if (in_hand.adding_record) return false;  // the record may be live or leaked: unknown
    // An add is undone in reverse: first the key comes out, then the record is freed under the
    // lock of record 0. If the key cannot be removed the record stays, so no entry is left
    // pointing at a freed record.
    if (!undo_key(false, in_hand.record, in_hand.key)) return false;
    const int16_t lock = eng_shared_mode ? rec_lock_region(data(), 0, 0) : 0;
    if (lock == -1) return false;
    eng_hook_error = 0;
    rec_delete(data(), in_hand.record);
    const bool done = eng_hook_error == 0;
    if (lock == 0 && eng_shared_mode) rec_lock_region(data(), 0, 1);
    return done;
}

// The error that led here is cleared first so that it does not stand in the way of the undo's own
// engine calls. A failed undo is passed on through eng_fatal_recovery_needed. Clearing kind keeps
// a later run of the hook from undoing twice, and the earlier hook has the last word.
void undo_then_program_hook() {
    eng_error = 0;
    eng_error_latched = 0;
    if (in_hand.kind != 0 && !undo_change()) eng_fatal_recovery_needed = true;
    eng_hook_error = 0;
    in_hand.kind = 0;
    if (in_hand.program_hook != nullptr) in_hand.program_hook();
}

// From here until change_done an engine error undoes the change.
void change_begins(char kind, int32_t record) {
    in_hand.kind = kind;
    in_hand.record = record;
    in_hand.adding_record = false;
    // Without this test a second call would store the undo hook as its own program_hook, and the
    // hook would then call itself without end.
    if (eng_fatal_hook != undo_then_program_hook) {
        in_hand.program_hook = eng_fatal_hook;
        eng_fatal_hook = undo_then_program_hook;
    }
}

// Must follow the last disk write of the change, also when the operator has cancelled; otherwise a
// later engine error would undo a finished change.
void change_done() {
    in_hand.kind = 0;
    if (eng_fatal_hook == undo_then_program_hook) eng_fatal_hook = in_hand.program_hook;
}

// A change of the current record needs one: beep when there is none.
bool begin_change(char mode) {
    if (!app_has_records(FILE_1) || current() <= 0) {
        snd_beep(2);
        return false;
    }
    app_mode = mode;
    // Entries left from an earlier command must not be taken for locks or keys of this one.
    app_journal_clear();
    return true;
}

}  // namespace

// The data files must be open by now, since app_has_records asks each one for its record count. A
// top of 0 means no page is laid out yet, and app_show_page then starts its list at the current
// record.
void app_reset_state() {
    app_current_file = 1;
    app_screen_page = 1;
    app_mode = 0;
    for (int f = 1; f <= APP_FILE_COUNT; ++f) {
        app_current[f] = 0;
        app_state[f].top = 0;
        app_state[f].row = 1;
        app_state[f].present = app_has_records(f);
    }
    // The record list works on the same array, which is how app_search hands it a starting record.
    brw_record_numbers = app_current;
}

// More than a question: each call also refreshes the file's present flag, which the display code
// relies on.
bool app_has_records(int file) {
    app_state[file].present = rec_used_count(app_state[file].data) > 0;
    return app_state[file].present;
}

// Depends on eng_ok as the preceding engine call left it: after a failed index step the buffer is
// cleared instead of read. The present flag is only ever lowered here, so a caller wanting it true
// sets it beforehand.
void app_read_current(int16_t file) {
    if (eng_ok && app_current[file] > 0 && rec_used_count(app_state[file].data) > 0) {
        rec_get(app_state[file].data, app_current[file], app_record);
        app_end_fields();
    } else {
        app_clear_record();
        app_state[file].present = false;
    }
}

void app_write_current() {
    if (state().present && current() > 0) rec_put(data(), current(), app_record);
}

// Besides answering, it places the index on the entry found; the stepping code counts on that.
bool app_find_record(const char* key, int32_t record) { return dep_find_record(index1(), key, record); }

// At either end of the index a failed step is followed by one the other way, so the index rests on
// the end record again. With 'N' on the last record, idx_next_key fails and idx_prev_key returns
// to that record.
bool app_step_index(char direction, int32_t* record) {
    char key[APP_KEY_BUFFER] = {};
    if (direction == 'N') {
        idx_next_key(index1(), record, key);
    } else {
        idx_prev_key(index1(), record, key);
    }
    if (eng_ok) return true;
    int32_t back = 0;
    if (direction == 'N') {
        idx_prev_key(index1(), &back, key);
    } else {
        idx_next_key(index1(), &back, key);
    }
    // The step back may have set eng_ok, but the caller has to see that the step asked for failed.
    eng_ok = 0;
    return false;
}

// The key is built from app_record, so the current record must already be loaded. If its entry
// cannot be found, the first record becomes the current one.
void app_refind_current() {
    char key[APP_KEY_BUFFER];
    app_build_key(key, FILE_1, 1);
    if (current() <= 0 || !app_find_record(key, current())) app_go_first();
}

// Makes a record current only if it is live and its own key leads back to it; otherwise the
// operator is told and the list goes to the first record.
void app_check_position(int32_t record) {
    current() = record;
    load(record);
    char key[APP_KEY_BUFFER];
    app_build_key(key, FILE_1, 1);
    if (!buffer_is_live() || !app_find_record(key, record)) {
        message(APP_TEXT_ERROR, APP_TEXT_MISMATCH, 1);
        app_go_first();
        return;
    }
    state().present = true;
    app_position_page();
    app_show_page();
}

void app_show_page() {
    // Drawing loads each row's record into app_record, so the caller's contents, perhaps a
    // half-typed entry, are set aside and put back at the end.
    uint8_t saved[APP_RECORD_LENGTH];
    std::memcpy(saved, app_record, sizeof saved);
    const int32_t shown = current();
    int row = 1;
    if (shown > 0 && state().present) {
        int32_t number = state().top > 0 ? state().top : shown;
        load(number);
        char key[APP_KEY_BUFFER];
        app_build_key(key, FILE_1, 1);
        if (number != shown && !app_find_record(key, number)) {
            // The top record went away: the list starts at the current one.
            number = shown;
            state().top = shown;
            state().row = 1;
            load(number);
            app_build_key(key, FILE_1, 1);
            app_find_record(key, number);
        } else if (number == shown) {
            // Needed only to place the index for the steps below; the row is drawn whatever the
            // answer.
            app_find_record(key, number);
        }
        for (; row <= rows(); ++row) {
            app_show_row(row, number == shown);
            if (row == rows()) {
                // A break skips the loop's own ++row, so it is done by hand to make row the first
                // one to blank. With 10 rows and 4 records it leaves at 5 and rows 5 to 10 are
                // blanked; a full page leaves at 11 and none are.
                ++row;
                break;
            }
            idx_next_key(index1(), &number, key);
            if (!eng_ok) {
                ++row;
                break;
            }
            load(number);
        }
    } else {
        app_show_row(1, true);
        row = 2;
    }
    for (; row <= rows(); ++row) app_blank_row(row);
    std::memcpy(app_record, saved, sizeof saved);
    // The walk left the index on the last row drawn. It goes back to the current record so that a
    // command can step from there right after a redraw, as app_delete_record does.
    if (shown > 0 && state().present) {
        char key[APP_KEY_BUFFER];
        app_build_key(key, FILE_1, 1);
        app_find_record(key, shown);
    }
}

// Finds the top record by walking back at most rows() - 1 entries. With 10 rows, the 4th record
// takes 3 steps and stands on row 4; the 25th takes 9, giving the 16th as top and row 10.
// app_record must hold the current record, and the index is left near the top until app_show_page
// restores it.
void app_position_page() {
    char key[APP_KEY_BUFFER];
    app_build_key(key, FILE_1, 1);
    int steps = 0;
    int32_t top = current();
    if (app_find_record(key, current())) {
        for (; steps < rows() - 1; ++steps) {
            int32_t number = 0;
            char found[APP_KEY_BUFFER] = {};
            idx_prev_key(index1(), &number, found);
            if (!eng_ok) break;
            top = number;
        }
    }
    state().top = top;
    state().row = 1 + steps;
}

void app_go_first() {
    // After a reset, the next key is the first of the index and, in app_go_last, the previous key
    // is the last.
    idx_reset_position(index1());
    int32_t number = 0;
    char key[APP_KEY_BUFFER] = {};
    idx_next_key(index1(), &number, key);
    if (eng_ok) {
        current() = number;
        load(number);
        state().present = true;
        state().top = number;
    } else {
        // An empty index ends here: no current record, a cleared buffer, and a page with one empty
        // row.
        current() = 0;
        app_clear_record();
        state().present = false;
        state().top = 0;
    }
    state().row = 1;
    app_show_page();
}

void app_go_last() {
    idx_reset_position(index1());
    int32_t number = 0;
    char key[APP_KEY_BUFFER] = {};
    idx_prev_key(index1(), &number, key);
    if (!eng_ok) {
        app_go_first();
        return;
    }
    current() = number;
    if (!read_found_record()) {
        app_check_position(number);
        return;
    }
    app_position_page();
    app_show_page();
}

void app_step_record(char direction) {
    if (!app_has_records(FILE_1)) {
        snd_beep(2);
        return;
    }
    char key[APP_KEY_BUFFER];
    app_build_key(key, FILE_1, 1);
    // The position is looked up anew before each step, because other index calls may have moved
    // it. A current record whose entry has gone sends the list to the first record.
    if (current() <= 0 || !app_find_record(key, current())) {
        app_go_first();
        return;
    }
    int32_t number = 0;
    if (!app_step_index(direction, &number)) {
        snd_beep(2);
        return;
    }
    current() = number;
    if (!read_found_record()) {
        app_check_position(number);
        return;
    }
    if (direction == 'N') {
        // Stepping below the last row lays the page out again with the new record on the bottom
        // row. Stepping above row 1 makes the new record the top instead, so the list scrolls by
        // one either way.
        if (++state().row > rows()) app_position_page();
    } else if (--state().row < 1) {
        state().row = 1;
        state().top = number;
    }
    app_show_page();
}

void app_page_step(char direction) {
    if (rows() <= 1 || !app_has_records(FILE_1)) return;
    char key[APP_KEY_BUFFER];
    app_build_key(key, FILE_1, 1);
    if (current() <= 0 || !app_find_record(key, current())) {
        app_go_first();
        return;
    }
    // Moves one record less than a page, 9 with 10 rows, and stops early at the end of the index.
    // Only index entries are read on the way, so the record is loaded once afterwards, before
    // app_position_page builds its key.
    for (int i = 0; i < rows() - 1; ++i) {
        int32_t number = 0;
        if (!app_step_index(direction, &number)) break;
        current() = number;
    }
    load(current());
    app_position_page();
    app_show_page();
}

void app_list_heading(char* text, char kind, int16_t file, int16_t index) {
    if (kind == BRW_HEADING) {
        std::snprintf(text, BRW_TEXT_SIZE, "%s %s", APP_TEXT_LIST_HEADING,
                      app_file(file).indexes[index - 1].display_name);
    } else {
        brw_format_line(text, &app_field_table);
    }
}

void app_search() {
    if (!app_has_records(FILE_1)) {
        snd_beep(2);
        return;
    }
    const app_index_constants& constants = app_file(FILE_1).indexes[0];
    char title[WIN_TITLE_MAX + 1];
    std::snprintf(title, sizeof title, "|%s : %s|", APP_TEXT_ENTER_KEY, constants.display_name);
    const uint8_t single[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};
    if (!win_open(0, 2, int16_t(vid_rows - 2), 78, 1, cfg_attributes.inactive, cfg_attributes.active,
                  0, single, 1, title)) {
        return;
    }
    win_record* window = win_top;
    win_set_visible(1, window);
    const int prompt_length = int(std::strlen(APP_TEXT_SEARCH_PROMPT));
    // Centres the prompt in 35 columns: a prompt of 15 characters starts at column 10 and the
    // entry field at 25.
    const int column = (35 - prompt_length) / 2;
    win_write(APP_TEXT_SEARCH_PROMPT, cfg_attributes.inactive, column, 1, window);
    const fld_descriptor& field = app_fields[app_screen_field[constants.key_field - 1]];
    char value[APP_KEY_BUFFER];
    str_fill(value, uint16_t(std::strlen(field.value)), ' ');
    fld_edit(column + prompt_length, 1, value, field.type, field.picture, 0, 0, window);
    // Copied before the window closes, as fld_exit_key is shared by all field editing.
    uint8_t exit_key = fld_exit_key;
    win_close(&window);
    if (exit_key == KEY_ESC) return;

    // Zero-filled, so the copied characters stay terminated as long as search_length is below
    // APP_KEY_BUFFER.
    char typed[APP_KEY_BUFFER] = {};
    std::memcpy(typed, value, size_t(constants.search_length));
    // A blank entry becomes the empty prefix and does not go through app_key_post.
    if (!str_is_blank(typed)) {
        str_trim_right(typed, typed);
        app_key_post(typed, FILE_1, 1, typed);
    } else {
        typed[0] = '\0';
    }
    int32_t number = 0;
    const dep_prefix_match match = dep_search_prefix(index1(), typed, &number);
    // No match does not end the search: after the message the list still opens, at the number the
    // prefix search left.
    if (match == dep_prefix_match::none) {
        char text[120];
        std::snprintf(text, sizeof text, "%s%s", APP_TEXT_NOT_FOUND, typed);
        message("", text, 2);
    }
    if (match == dep_prefix_match::one) {
        app_check_position(number);
        return;
    }
    const int32_t before = current();
    // Lends the list its starting record through the shared array; if nothing is chosen, the
    // number from before is put back and its record reloaded, as app_refind_current needs it in
    // the buffer.
    current() = number;
    int32_t chosen = brw_list_records(FILE_1, 1, typed, index1(), constants.list_window);
    if (chosen > 0) {
        app_check_position(chosen);
        return;
    }
    current() = before;
    if (before > 0) {
        load(before);
        app_refind_current();
    } else {
        app_go_first();
    }
    app_show_page();
}

void app_edit_record() {
    if (!begin_change('E')) return;
    const int32_t number = current();
    char old_key[APP_INDEX_COUNT][APP_KEY_BUFFER];
    app_build_key(old_key[0], FILE_1, 1);
    bool found = app_find_record(old_key[0], number);
    app_show_page();
    if (!found) {
        message(APP_TEXT_WARNING, APP_TEXT_SOMEONE_ELSE, -1);
        app_mode = 0;
        return;
    }
    if (app_before_lock_hook != nullptr) app_before_lock_hook(number);
    if (eng_shared_mode && rec_lock_region(data(), number, 0) != 0) {
        message(APP_TEXT_WARNING, APP_TEXT_EDIT_IN_USE, 1);
        app_mode = 0;
        return;
    }
    app_journal.record_locked = number;
    // This also reloads the buffer, so editing starts from what the file holds now and not from an
    // earlier read.
    if (!still_the_record(number, old_key[0])) {
        app_unlock_record(FILE_1, number);
        app_journal_clear();
        message(APP_TEXT_WARNING, APP_TEXT_SOMEONE_ELSE, -1);
        app_mode = 0;
        app_go_first();
        return;
    }
    app_show_page();
    const int row = state().row;
    uint8_t last = app_edit_fields(1, row);
    bool changed = false;
    change_begins('E', number);
    std::memcpy(in_hand.old_key, old_key[0], APP_KEY_BUFFER);
    // Ends either with Esc, when no key of this edit is left in the index, or with the key
    // unchanged or the new key added. A refused key brings the operator back to the key field
    // alone.
    while (last != KEY_ESC) {
        char new_key[APP_KEY_BUFFER];
        app_build_key(new_key, FILE_1, 1);
        changed = std::strcmp(new_key, old_key[0]) != 0;
        // Set before add_key touches the index, so that the fatal hook knows which key to take
        // out.
        std::memcpy(in_hand.key, changed ? new_key : old_key[0], APP_KEY_BUFFER);
        if (!changed || add_key(1, new_key, number)) break;
        remove_added_keys();
        message(APP_TEXT_ERROR, APP_TEXT_KEY_EXISTS, 1);
        last = app_edit_fields(app_file(FILE_1).indexes[0].key_field, row);
    }
    if (last != KEY_ESC) {
        // The old key comes out only after the new one is in, so a refused key costs nothing. The
        // record is rewritten last.
        if (changed) delete_key(1, old_key[0], number);
        app_journal.added_count = 0;
        rec_put(data(), number, app_record);
    }
    change_done();
    // After Esc this brings back the stored fields in place of the typed ones.
    load(number);
    // A changed key moves the record within the index, so the page is laid out anew around it.
    if (changed && rows() > 1) {
        app_refind_current();
        app_position_page();
    }
    app_show_page();
    app_unlock_record(FILE_1, number);
    app_journal_clear();
    app_mode = 0;
}

void app_delete_record() {
    if (!begin_change('D')) return;
    const int32_t number = current();
    char key[APP_KEY_BUFFER];
    app_build_key(key, FILE_1, 1);
    bool found = app_find_record(key, number);
    app_show_page();
    if (!found) {
        message(APP_TEXT_WARNING, APP_TEXT_SOMEONE_ELSE, -1);
        app_mode = 0;
        app_go_first();
        return;
    }
    if (app_before_lock_hook != nullptr) app_before_lock_hook(number);
    // Record number 0 stands for the file's status record, which deleting and adding records both
    // lock.
    if (eng_shared_mode && rec_lock_region(data(), 0, 0) != 0) {
        message(APP_TEXT_WARNING, APP_TEXT_STATUS_IN_USE, 1);
        app_mode = 0;
        return;
    }
    app_journal.status_locked = eng_shared_mode != 0;
    if (eng_shared_mode && rec_lock_region(data(), number, 0) != 0) {
        app_unlock_record(FILE_1, 0);
        app_journal_clear();
        message(APP_TEXT_WARNING, APP_TEXT_DELETE_IN_USE, 1);
        app_mode = 0;
        return;
    }
    app_journal.record_locked = eng_shared_mode ? number : 0;
    auto release = [&] {
        app_unlock_record(FILE_1, number);
        app_unlock_record(FILE_1, 0);
        app_journal_clear();
        app_mode = 0;
    };
    if (!still_the_record(number, key)) {
        release();
        message(APP_TEXT_WARNING, APP_TEXT_SOMEONE_ELSE, -1);
        app_go_first();
        return;
    }
    app_show_page();
    uint8_t answer = 0;
    // The question is put again until Y or Esc is pressed; N is no answer here.
    while (answer != 'Y' && answer != KEY_ESC) {
        msg_show(APP_TEXT_WARNING, APP_TEXT_CONFIRM_DELETE, 0);
        answer = kbd_upcase(kbd_read_hook());
    }
    if (answer != 'Y') {
        release();
        return;
    }
    int32_t previous = 0;
    char previous_key[APP_KEY_BUFFER] = {};
    // One step back and one forward tests the index around the record and finds where to land
    // later. With A, B, C and B to go, the step back gives A and the step forward must give B
    // again; the first record has no neighbour before it and is looked up by key instead.
    idx_prev_key(index1(), &previous, previous_key);
    bool has_previous = eng_ok != 0;
    bool back_on_record;
    if (has_previous) {
        int32_t again = 0;
        char again_key[APP_KEY_BUFFER] = {};
        idx_next_key(index1(), &again, again_key);
        back_on_record = eng_ok && again == number;
    } else {
        back_on_record = app_find_record(key, number);
    }
    if (!back_on_record) {
        message(APP_TEXT_ERROR, APP_TEXT_BAD_INDEX, 1);
        load(number);
        app_show_page();
        release();
        return;
    }
    win_message_line(app_file_window(FILE_1), APP_TEXT_DELETING);
    rec_delete(data(), number);
    char stored_key[APP_KEY_BUFFER];
    // app_record still holds the deleted record, as rec_delete is given only its number, so the
    // key can still be built from it.
    app_build_key(stored_key, FILE_1, 1);
    delete_key(1, stored_key, number);
    win_message_line(nullptr, "");
    release();
    // The record before the deleted one becomes current if it is still in the index; otherwise the
    // list goes to the first.
    if (has_previous && app_has_records(FILE_1) && app_find_record(previous_key, previous)) {
        current() = previous;
        load(previous);
        app_position_page();
        app_show_page();
    } else {
        app_go_first();
    }
}

// Mode 'A' starts from a cleared buffer; 'C' keeps the current record's fields as the starting
// text and so needs a current record.
void app_add_record(char mode) {
    if (mode == 'C' && (!app_has_records(FILE_1) || current() <= 0)) {
        snd_beep(2);
        return;
    }
    app_mode = mode;
    app_journal_clear();
    if (rec_used_count(data()) >= app_file(FILE_1).max_records) {
        message("", APP_TEXT_MAXIMUM, -1);
        app_mode = 0;
        return;
    }
    const int32_t remembered = current();
    if (mode == 'A') app_clear_record();
    // The entry row is the one below the current record: from row 4 it is row 5, and from the
    // bottom row it wraps to row 1.
    int row = state().present ? state().row + 1 : 1;
    if (row > rows()) row = 1;
    show_row_only(row);
    uint8_t last = app_edit_fields(1, row);
    if (last != KEY_ESC) {
        // Waits for the lock, where edit and delete give up at once, because the operator has
        // already typed the record in.
        app_wait_for_lock(FILE_1, 0, APP_LOCK_STATUS_RECORD);
        app_journal.status_locked = eng_shared_mode != 0;
        app_set_status_word(ENG_LIVE);
        int32_t number = 0;
        change_begins(mode, 0);
        // Has to come after change_begins, which clears it.
        in_hand.adding_record = true;
        rec_add(data(), &number, app_record);
        in_hand.adding_record = false;
        in_hand.record = number;
        app_journal.new_record = number;
        // The new record is locked before the status lock goes, waiting as
        // for any other lock, so that no station can change it before its
        // keys are in.
        if (app_before_lock_hook != nullptr) app_before_lock_hook(number);
        app_wait_for_lock(FILE_1, number, APP_LOCK_LINKED_RECORD);
        app_journal.record_locked = eng_shared_mode ? number : 0;
        app_unlock_record(FILE_1, 0);
        app_journal.status_locked = false;
        current() = number;
        // The record is already in the file here and only its key is missing. Each refused key
        // sends the operator back to the key field, until a key is accepted or Esc takes the
        // record out again.
        for (;;) {
            char key[APP_KEY_BUFFER];
            app_build_key(key, FILE_1, 1);
            std::memcpy(in_hand.key, key, APP_KEY_BUFFER);
            if (add_key(1, key, number)) break;
            remove_added_keys();
            message(APP_TEXT_ERROR, APP_TEXT_KEY_EXISTS, 1);
            last = app_edit_fields(app_file(FILE_1).indexes[0].key_field, row);
            if (last == KEY_ESC) {
                // The status lock was given up after the add, so it is taken again for the delete;
                // the record's own lock goes only once the record is freed.
                app_wait_for_lock(FILE_1, 0, APP_LOCK_STATUS_RECORD);
                app_journal.status_locked = eng_shared_mode != 0;
                rec_delete(data(), number);
                app_journal.new_record = 0;
                app_unlock_record(FILE_1, 0);
                app_journal.status_locked = false;
                app_unlock_record(FILE_1, number);
                app_journal.record_locked = 0;
                current() = remembered;
                break;
            }
            // The corrected record is stored before its new key is tried, so the index does not
            // get ahead of the file.
            rec_put(data(), number, app_record);
        }
        change_done();
        if (last != KEY_ESC) {
            // The add is complete, so the journal must no longer list the record and its key as
            // unfinished.
            app_journal.new_record = 0;
            app_journal.added_count = 0;
            app_unlock_record(FILE_1, number);
        }
    }
    app_journal_clear();
    if (last == KEY_ESC) current() = remembered;
    state().present = app_has_records(FILE_1);
    if (current() > 0 && state().present) {
        // Reloads the record that is now current: the new one, or after Esc the remembered one,
        // whose fields the entry had overwritten.
        load(current());
        if (last != KEY_ESC) {
            app_refind_current();
            app_position_page();
        }
    } else {
        app_clear_record();
    }
    app_show_page();
    app_mode = 0;
}

void app_switch_file(char direction, int number) {
    // One file in the set: a step beyond it beeps and stays on file 1.
    if (direction != 0 || number != FILE_1) {
        // Only a step beeps; asking for another file by number quietly shows file 1.
        if (direction != 0) snd_beep(2);
    }
    app_current_file = FILE_1;
    app_screen_page = app_file(FILE_1).screen_page;
    win_record* window = app_file_window(FILE_1);
    if (window != nullptr) win_set_visible(1, window);
    app_show_page();
}
