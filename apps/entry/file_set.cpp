/*
 * Keeps the one record in hand in a flat byte buffer and moves it between the data file, its index
 * and the screen. The field table points straight into that buffer, so the editor, the display,
 * the key builder and the status-word functions share the same bytes, and app_field_setup must run
 * before a field is used. app_open_files does this first, then opens all files or none. In shared
 * mode a change takes its region locks here and notes them, with the keys it adds, in app_journal.
 * If the operator gives up at the index question, app_abandon_change works back through that
 * journal and ends the program.
 */
#include "apps/entry/file_set.h"

#include <cstdlib>
#include <cstring>

#include "apps/entry/common/field_loop.h"
#include "apps/filesets/set_replacement.h"
#include "base/dates.h"
#include "base/keyboard.h"
#include "base/paths.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "engine/locks.h"
#include "forms/attribute_file.h"
#include "forms/context_help.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/pictures.h"
#include "platform/clock.h"
#include "platform/dos_file.h"

// The key length 20 must stay equal to the input places of the FIRST_NAME picture "20S", because
// app_build_key copies that many bytes from the buffer. A data file is opened with the record
// length given here, so changing it shuts out files already made.
const app_file_constants app_files[APP_FILE_COUNT] = {
    {"KINREC1.DAT", APP_RECORD_LENGTH, 0x7FFFFFFE, true, 1, APP_ROWS_PER_PAGE,
     {{"KINREC1.K1", 20, 0, 20, 1, {20, 10, 40, 11}, "FIRST_NAME"}}},
};

// Files are numbered from 1 and the table from 0. The number is not checked, so callers pass 1 to
// APP_FILE_COUNT.
const app_file_constants& app_file(int file) { return app_files[file - 1]; }

uint8_t app_record[APP_RECORD_LENGTH];
fld_descriptor app_fields[APP_FIELD_COUNT];
fld_table app_field_table;
// The screen shows the first name before the birth date while the record holds them the other way
// round: screen field 1 is app_fields[1] and screen field 2 is app_fields[0].
const int app_screen_field[APP_FIELD_COUNT] = {1, 0};
const app_field_place app_field_places[APP_FIELD_COUNT] = {{1, APP_FIRST_LIST_ROW}, {23, APP_FIRST_LIST_ROW}};

app_file_state app_state[APP_FILE_COUNT + 1];
int32_t app_current[APP_FILE_COUNT + 1];
bool app_all_files_open = false;
char app_data_path[81];

app_change_journal app_journal;
void (*app_abandon_exit_hook)() = nullptr;
win_record* (*app_file_window_hook)(int file) = nullptr;
win_record* (*app_help_window_hook)(int screen_field) = nullptr;

char* app_first_name() { return reinterpret_cast<char*>(app_record + APP_FIRST_NAME_OFFSET); }
char* app_birth_date() { return reinterpret_cast<char*>(app_record + APP_BIRTH_DATE_OFFSET); }

// Puts the word together byte by byte, lowest first, so the result depends neither on the
// machine's byte order nor on the buffer's alignment. Bytes 04 03 02 01 give 0x01020304.
int32_t app_status_word() {
    const uint8_t* p = app_record + APP_STATUS_OFFSET;
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

// The counterpart of app_status_word. The shift works on an unsigned copy, so a negative value
// keeps its bit pattern.
void app_set_status_word(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) app_record[APP_STATUS_OFFSET + i] = uint8_t(v >> (8 * i));
}

// The descriptors hold pointers into app_record, not copies: what is typed into a field is in the
// record at once. The order here is the one app_screen_field refers to.
void app_field_setup() {
    app_fields[0] = {FLD_TYPE_CHARACTERS, 0, "##/##/##", app_birth_date(), "BIRTH_DATE"};
    app_fields[1] = {FLD_TYPE_CHARACTERS, 0, "20S", app_first_name(), "FIRST_NAME"};
    app_field_table = {APP_RECORD_LENGTH, APP_FIELD_COUNT, app_fields};
}

namespace {

// Counts the characters a field stores, leaving out those that belong to the picture. "##/##/##"
// has eight screen positions but six places, since the slashes are not kept in the record.
size_t input_places(const fld_descriptor& field) {
    char expanded[PIC_BUFFER];
    pic_expand(expanded, field.picture);
    return pic_input_positions(expanded, field.type);
}

}  // namespace

// Each field's blanks stop where its NUL goes. For the birth date, six blanks fill bytes 4 to 9
// and the NUL is byte 10; for the first name, twenty blanks fill bytes 11 to 30 and the NUL is
// byte 31, the last of the record.
void app_clear_record() {
    std::memset(app_record, 0, sizeof app_record);
    for (fld_descriptor& field : app_fields) {
        size_t places = input_places(field);
        if (field.type == FLD_TYPE_NUMBER) {
            std::memset(field.value, ' ', places);
            // A number field shows its zero in the last place, right-aligned; the test keeps a
            // picture without input places from writing before the field.
            if (places > 0) field.value[places - 1] = '0';
        } else {
            std::memset(field.value, ' ', places);
        }
        field.value[places] = '\0';
    }
}

void app_end_fields() {
    for (fld_descriptor& field : app_fields) field.value[input_places(field)] = '\0';
}

// --- Open and close -------------------------------------------------------------

namespace {

// The file's full name; false when it would not fit the control block (a
// name cut short would name another file).
bool path_of(char* out, const char* name) {
    // The 1 is for the closing NUL, which the second copy brings along with the name. The caller's
    // buffer must hold ENG_FILE_NAME_BYTES.
    size_t a = std::strlen(app_data_path), b = std::strlen(name);
    if (a + b + 1 > size_t(ENG_FILE_NAME_BYTES)) return false;
    std::memcpy(out, app_data_path, a);
    std::memcpy(out + a, name, b + 1);
    return true;
}

// Copes with a file opened only in part: the open flags decide whether the engine's close is
// called, the pointers whether there is a block to delete. Both are reset, so a second call does
// nothing.
void free_file(app_file_state& state) {
    if (state.data != nullptr) {
        if (state.data_open) rec_close_file(state.data);
        delete state.data;
        state.data = nullptr;
        state.data_open = false;
    }
    for (int i = 0; i < APP_INDEX_COUNT; ++i) {
        if (state.index[i] == nullptr) continue;
        if (state.index_open[i]) idx_close(state.index[i]);
        delete state.index[i];
        state.index[i] = nullptr;
        state.index_open[i] = false;
    }
}

// Opens (or, with make, creates) the file's indexes; false at the first failure.
bool open_indexes(app_file_state& state, const app_file_constants& constants, bool make) {
    for (int i = 0; i < APP_INDEX_COUNT; ++i) {
        const app_index_constants& index = constants.indexes[i];
        // A key length of 0 marks an index that does not exist. Its pointer stays null, which
        // free_file skips.
        if (index.key_length == 0) continue;
        char name[ENG_FILE_NAME_BYTES];
        if (!path_of(name, index.file_name)) return false;
        state.index[i] = new idx_file_block{};
        // A new index is made, closed and then opened by the same call that opens an existing one.
        // After a failure the block stays in state.index with its open flag false, and free_file
        // deletes it later.
        if (make) {
            idx_make(state.index[i], name, index.key_length, index.duplicates);
            if (!eng_ok) return false;
            idx_close(state.index[i]);
        }
        idx_open(state.index[i], name, index.key_length, index.duplicates);
        if (!eng_ok) return false;
        state.index_open[i] = true;
    }
    return true;
}

// Returns false with whatever was allocated still in the state; app_open_files then frees it. An
// existing data file is opened with its indexes as they are, so a missing index makes the open
// fail and no empty one is put beside live records.
bool open_file(int file) {
    const app_file_constants& constants = app_file(file);
    app_file_state& state = app_state[file];
    char name[ENG_FILE_NAME_BYTES];
    if (!path_of(name, constants.file_name)) return false;
    state.data = new rec_file_block{};
    rec_open_file(state.data, name, constants.record_length);
    if (eng_ok) {
        state.data_open = true;
        return open_indexes(state, constants, false);
    }
    // Only a missing data file is made anew: one that exists but could not
    // be opened (another record size, no access) is never emptied.
    char found[PATH_MAX_TEXT + 1];
    // path_full_name giving an empty text is taken as the sign that no such file exists.
    if (!constants.create_if_missing || path_full_name(found, name)[0] != '\0') return false;
    // The failed open left its error behind; it is cleared before the make, whose own outcome is
    // read from eng_ok.
    eng_clear_error();
    rec_make_file(state.data, name, constants.record_length);
    if (!eng_ok) return false;
    rec_close_file(state.data);
    rec_open_file(state.data, name, constants.record_length);
    if (!eng_ok) return false;
    state.data_open = true;
    return open_indexes(state, constants, true);
}

}  // namespace

void app_open_files() {
    app_field_setup();
    size_t n = std::strlen(app_data_path);
    // Names are appended directly to the path, so it has to end in a backslash. One is added only
    // where it and the NUL fit in the 81 bytes. An empty path stays empty and leaves the bare file
    // names.
    if (n > 0 && app_data_path[n - 1] != '\\' && n + 1 < sizeof app_data_path) {
        app_data_path[n] = '\\';
        app_data_path[n + 1] = '\0';
    }
    // A replacement a recovery program left cut short is finished first:
    // the set might otherwise be new data beside old indexes, or a data
    // file under its second name only, which would be made anew, empty.
    bool ok = fs_settle_before_open(app_data_path) == fs_set_state::ready;
    for (int f = 1; f <= APP_FILE_COUNT && ok; ++f) ok = open_file(f);
    if (!ok) {
        // One failure undoes the whole set, so app_all_files_open means that each file and index
        // is usable.
        for (int f = 1; f <= APP_FILE_COUNT; ++f) free_file(app_state[f]);
        eng_clear_error();
    }
    app_all_files_open = ok;
}

// Lets go of every file of the set without the engine's close, which
// re-reads the STATUS records and would wait on the very lock that made the
// operator give up. In shared mode every change is on disk already; closing
// the handles ends this station's locks.
void app_drop_files() {
    for (int f = 1; f <= APP_FILE_COUNT; ++f) {
        app_file_state& state = app_state[f];
        if (state.data != nullptr && state.data_open) dos_close(state.data->handle);
        // With the flag already false, free_file below only deletes the blocks and does not call
        // the engine's close on a handle that is gone.
        state.data_open = false;
        for (int i = 0; i < APP_INDEX_COUNT; ++i) {
            if (state.index[i] != nullptr && state.index_open[i]) dos_close(state.index[i]->file.handle);
            state.index_open[i] = false;
        }
        free_file(state);
    }
    app_all_files_open = false;
}

void app_close_files() {
    for (int f = 1; f <= APP_FILE_COUNT; ++f) free_file(app_state[f]);
    app_all_files_open = false;
}

// Installed by app_main as the engine's fatal hook for the time the set is open.
void app_fatal_hook() { app_close_files(); }

// --- Locks ----------------------------------------------------------------------

int16_t app_wait_for_lock(int file, int32_t record, int kind) {
    if (!eng_shared_mode) return 0;
    for (;;) {
        int16_t code = rec_lock_region(app_state[file].data, record, 0);
        if (code != -1) return code;
        if (kind == APP_LOCK_LINKED_RECORD) msg_show(APP_TEXT_WARNING, APP_TEXT_RECORD_WAIT, 4);
        if (kind == APP_LOCK_STATUS_RECORD) msg_show(APP_TEXT_WARNING, APP_TEXT_STATUS_WAIT, 4);
    }
}

void app_unlock_record(int file, int32_t record) {
    // Record 0 is valid here and stands for the status lock, so only negative numbers are turned
    // away.
    if (!eng_shared_mode || record < 0) return;
    rec_lock_region(app_state[file].data, record, 1);
}

namespace {

// Accepts R or A as the first character.
int check_retry_answer(const char* text) { return text[0] == 'R' || text[0] == 'A'; }

constexpr int INDEX_TRIES = 1000;

}  // namespace

// The index must be open, as its file block is used unchecked. Refused tries are counted and
// spaced by the engine's retry pause. After an R the count starts again from 0; after an A
// app_abandon_change does not return, so the loop ends either in the lock call being granted or in
// the end of the program.
void app_lock_index(int file, int index, int unlock) {
    if (!eng_shared_mode) return;
    rec_file_block* block = &app_state[file].index[index - 1]->file;
    int count = 1;
    for (;;) {
        if (count >= INDEX_TRIES) {
            char answer[4];
            msg_prompt_value(answer, 'C', APP_TEXT_INDEX_QUESTION, "R", "U", "", check_retry_answer,
                             str_no_help);
            if (answer[0] == 'A') app_abandon_change();
            count = 0;
        }
        if (rec_lock_status(block, uint8_t(unlock)) == 0) return;
        ++count;
        if (eng_retry_pause_ms > 0) clock_sleep_ms(eng_retry_pause_ms);
    }
}

void app_journal_clear() { app_journal = app_change_journal{}; }

// Call this once the key is in the index, so that an abandoned change can take it out again. The
// journal has one slot per index, and further keys are not noted.
void app_journal_key_added(int index, const char* key, int32_t record) {
    if (app_journal.added_count >= APP_INDEX_COUNT) return;
    int n = app_journal.added_count++;
    app_journal.added_index[n] = index;
    std::snprintf(app_journal.added_key[n], APP_KEY_BUFFER, "%s", key);
    app_journal.added_record[n] = record;
}

// Looks from the newest entry back, drops the first match and moves the later ones down, so the
// entries stay in the order the keys were added. An index with no entry changes nothing.
void app_journal_key_removed(int index) {
    for (int n = app_journal.added_count - 1; n >= 0; --n) {
        if (app_journal.added_index[n] != index) continue;
        for (int m = n; m + 1 < app_journal.added_count; ++m) {
            app_journal.added_index[m] = app_journal.added_index[m + 1];
            std::memcpy(app_journal.added_key[m], app_journal.added_key[m + 1], APP_KEY_BUFFER);
            app_journal.added_record[m] = app_journal.added_record[m + 1];
        }
        --app_journal.added_count;
        return;
    }
}

// Undoes the change in reverse: newest keys first, then the record made for them, and last the
// locks. Each step is skipped when its lock is refused, as waiting would bring back the very
// situation the operator is leaving. The journal must therefore be up to date whenever
// app_lock_index can be called.
void app_abandon_change() {
    const int file = 1;
    app_file_state& state = app_state[file];
    if (state.data != nullptr) {
        // Keys already added go again when their index can be locked at once.
        for (int n = app_journal.added_count - 1; n >= 0; --n) {
            idx_file_block* index = state.index[app_journal.added_index[n] - 1];
            if (index == nullptr || rec_lock_status(&index->file, 0) != 0) continue;
            int32_t record = app_journal.added_record[n];
            idx_delete_key(index, &record, app_journal.added_key[n]);
            rec_lock_status(&index->file, 1);
        }
        // A record an add made goes back on the free chain.
        if (app_journal.new_record > 0 &&
            (app_journal.status_locked || rec_lock_region(state.data, 0, 0) == 0)) {
            rec_delete(state.data, app_journal.new_record);
            if (!app_journal.status_locked) rec_lock_region(state.data, 0, 1);
        }
        if (app_journal.record_locked > 0) app_unlock_record(file, app_journal.record_locked);
        if (app_journal.status_locked) app_unlock_record(file, 0);
    }
    app_journal_clear();
    app_drop_files();
    snd_beep(1);
    msg_show(APP_TEXT_ERROR, APP_TEXT_ABANDONED, 5);
    if (app_abandon_exit_hook != nullptr) app_abandon_exit_hook();
    // Reached when the hook is null or has returned, so the function keeps its promise not to
    // return.
    std::exit(APP_EXIT_ABANDONED);
}

// --- Keys -----------------------------------------------------------------------

void app_build_key(char* key, int file, int index) {
    (void)file;
    (void)index;
    const int length = app_file(1).indexes[0].key_length;
    std::memset(key, 0, APP_KEY_BUFFER);
    std::memcpy(key, app_first_name(), size_t(length));
    key[length] = '\0';
}

void app_key_post(char* key, int16_t file, int16_t index, char* key_text) {
    (void)file;
    (void)index;
    // The two pointers may be the same buffer or overlap, hence the test and memmove.
    if (key != key_text) std::memmove(key, key_text, std::strlen(key_text) + 1);
}

// --- Display ----------------------------------------------------------------------

win_record* app_file_window(int file) {
    return app_file_window_hook != nullptr ? app_file_window_hook(file) : nullptr;
}

void app_show_field(int screen_field, int row, bool active) {
    const fld_descriptor& field = app_fields[app_screen_field[screen_field - 1]];
    const app_field_place& place = app_field_places[screen_field - 1];
    uint8_t attribute = active ? cfg_attributes.active : cfg_attributes.inactive;
    // Row numbers count from the list's top: for list row 3 a field placed at window row 3 is
    // drawn at 3 + 3 - 1 = 5.
    fld_display(place.column, place.row + row - 1, field.value, field.type, field.picture, 0, 0,
                attribute, app_file_window(1));
}

void app_show_row(int row, bool active) {
    for (int n = 1; n <= APP_FIELD_COUNT; ++n) app_show_field(n, row, active);
}

void app_blank_row(int row) {
    win_record* window = app_file_window(1);
    for (int n = 1; n <= APP_FIELD_COUNT; ++n) {
        const fld_descriptor& field = app_fields[app_screen_field[n - 1]];
        const app_field_place& place = app_field_places[n - 1];
        char expanded[PIC_BUFFER];
        pic_expand(expanded, field.picture);
        char blanks[PIC_BUFFER];
        // Takes the length of the whole expanded picture, not the input places, so that the
        // slashes of a date are wiped too.
        str_fill(blanks, uint16_t(std::strlen(expanded)), ' ');
        win_write(blanks, cfg_attributes.inactive, place.column, place.row + row - 1, window);
    }
}

// --- Field check and field loop ---------------------------------------------------

bool app_check_field(int file, int screen_field) {
    // The first name is the key, so a blank one would leave the record without a usable place in
    // the index. No other field is checked.
    if (file == 1 && screen_field == 1 && str_is_blank(app_first_name())) {
        snd_beep(1);
        win_message_line(app_file_window(file), APP_TEXT_NO_FIRST_NAME);
        return false;
    }
    return true;
}

namespace {

// The per-field exit hook: true ends the edit as Esc would. No field of this
// set has one.
bool app_field_exit_hook(int screen_field) {
    (void)screen_field;
    return false;
}

bool check_field(int screen_field) { return app_check_field(1, screen_field); }

win_record* help_window(int screen_field) {
    return app_help_window_hook != nullptr ? app_help_window_hook(screen_field) : nullptr;
}

// The loop's show callback is given only the field number, so app_edit_fields leaves the row here
// before it starts the loop.
int shown_row = 1;  // list row of the record the loop edits
void show_field(int screen_field) { app_show_field(screen_field, shown_row, true); }

}  // namespace

// The descriptors are copied into screen order with their places. That array lives on this call's
// stack, which suffices because dep_edit_fields returns only when the edit is over. The edit
// changes app_record itself, so a caller that may have to undo it must keep its own copy
// beforehand.
uint8_t app_edit_fields(int first, int row) {
    dep_screen_field fields[APP_FIELD_COUNT];
    for (int n = 1; n <= APP_FIELD_COUNT; ++n) {
        fields[n - 1] = {&app_fields[app_screen_field[n - 1]], app_field_places[n - 1].column,
                         app_field_places[n - 1].row};
    }
    dep_field_loop loop;
    loop.fields = fields;
    loop.count = APP_FIELD_COUNT;
    loop.window = app_file_window(1);
    loop.row_offset = row - 1;
    loop.check = check_field;
    loop.help = help_window;
    loop.exit_hook = app_field_exit_hook;
    loop.show = show_field;
    shown_row = row;
    return dep_edit_fields(loop, first);
}
