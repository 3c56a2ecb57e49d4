/*
 * Carries out the commands of the operator screen: browse, find, edit, add, delete, rebuild the
 * index and change a password. The commands share one record buffer, pw_record, and one record
 * number, pw_current, where 0 means that no record is shown; the field loop edits the buffer in
 * place, so commands read the record again to drop unwanted changes. Records are reached through
 * the index by operator name, so the data file and the index have to be changed together. Below
 * the top level a user can browse to their own record and change its password, but edit no fields.
 */
#include "apps/operators/operator_commands.h"

#include <cstdio>
#include <cstring>

#include "apps/entry/common/entry_texts.h"
#include "apps/entry/common/field_loop.h"
#include "apps/entry/common/index_steps.h"
#include "apps/operators/operator_set.h"
#include "base/keyboard.h"
#include "base/shared_block.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "engine/engine_state.h"
#include "forms/attribute_file.h"
#include "forms/field_editor.h"
#include "forms/password_scramble.h"
#include "forms/record_list.h"
#include "forms/screen_saver.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/engine/data_file.h"
#include "utilrt/engine/index_file.h"
#include "utilrt/forms/message_boxes.h"
#include "utilrt/forms/password_change.h"

int32_t pw_record_numbers[2] = {0, 0};
// Another name for element 1 of the array, so a change through either is seen by both.
int32_t& pw_current = pw_record_numbers[1];
// Null until pw_open_windows succeeds; pw_show_record does nothing while it is null.
win_record* pw_window = nullptr;
// Set when a rebuild of the index fails, as the sign that the program is to end.
bool pw_quit_now = false;

namespace {

constexpr uint8_t WINDOW_FILL = 31;
constexpr uint8_t WINDOW_BORDER = 30;
constexpr uint8_t SHADOW = 8;
constexpr uint8_t HELP_FILL = 47;
constexpr uint8_t HELP_BORDER = 46;
constexpr int OPERATOR_COLUMN = 11;
constexpr int SECURITY_COLUMN = 36;
constexpr uint8_t LIST_WINDOW[4] = {20, 10, 40, 11};
const uint8_t SINGLE[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};

win_record* help_windows[2] = {nullptr, nullptr};

// Kept outside edit_fields because show_field looks the fields up here by number.
dep_screen_field screen_fields[2];

rec_file_block* data() { return &pw_files.data; }
idx_file_block* index1() { return &pw_files.index; }

void message(const char* title, const char* text, int beep_kind) {
    if (beep_kind > 0) snd_beep(uint16_t(beep_kind));
    ut::msg_show(title, text, DEP_MESSAGE_SECONDS);
}

// The record of the key (exactly), or 0.
int32_t find_key(const char* text) {
    uint8_t key[PW_KEY_BUFFER] = {};
    pw_counted_key(text, key);
    int32_t record = 0;
    ut::idx_find_key(index1(), &record, key);
    // The result is taken before the error is cleared. Clearing it keeps a key that was merely not
    // found from looking like a failure to a later test of eng_ok.
    const bool found = eng_ok != 0;
    eng_clear_error();
    return found ? record : 0;
}

void delete_key(const char* text, int32_t record) {
    uint8_t key[PW_KEY_BUFFER];
    pw_counted_key(text, key);
    // The index call takes an address, so it gets a copy of the number.
    int32_t stored = record;
    ut::idx_delete_key(index1(), &stored, key);
    eng_clear_error();
}

// One step of the index ('N' next, 'P' previous) from where it stands;
// false when there is no key that way.
bool step_index(char direction, int32_t* record) {
    uint8_t key[PW_KEY_BUFFER] = {};
    if (direction == 'N') {
        ut::idx_next_key(index1(), record, key);
    } else {
        ut::idx_prev_key(index1(), record, key);
    }
    const bool found = eng_ok != 0;
    eng_clear_error();
    return found;
}

// The first ('N') or last ('P') key of the index.
bool end_of_index(char direction, int32_t* record) {
    // After the reset the index stands at neither end, so a step 'N' gives the first key and a
    // step 'P' the last.
    ut::idx_reset_position(index1());
    return step_index(direction, record);
}

// Shows the record that the last index step found, or an empty record.
void show_found(bool found, int32_t record) {
    if (found) {
        pw_current = record;
        pw_read(record);
    } else {
        // With nothing found the number and the buffer are emptied together, so the screen does
        // not show a record that is no longer current.
        pw_current = 0;
        pw_clear_record();
    }
    pw_show_record();
}

bool is_blank(const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != ' ') return false;
    }
    return true;
}

// The field number is ignored: either the whole screen can be edited or nothing can.
bool level_editable(int) { return pw_full_access(); }

// Screen fields count from 1 and the array from 0. The result is null when that help window could
// not be opened.
win_record* help_for(int screen_field) { return help_windows[screen_field - 1]; }

void show_field(int screen_field) {
    const dep_screen_field& f = screen_fields[screen_field - 1];
    fld_display(f.column, f.row, f.field->value, f.field->type, f.field->picture, 0, 0, cfg_attributes.active,
                pw_window);
}

uint8_t edit_fields(int first) {
    screen_fields[0] = {&pw_fields[0], OPERATOR_COLUMN, 1};
    // Screen field 2 is entry 2 of pw_fields; entry 1 is not on this screen. Screen field numbers
    // are therefore not positions in pw_fields.
    screen_fields[1] = {&pw_fields[2], SECURITY_COLUMN, 1};
    dep_field_loop loop;
    loop.fields = screen_fields;
    loop.count = 2;
    loop.window = pw_window;
    loop.check = pw_check_field;
    loop.help = help_for;
    loop.editable = level_editable;
    loop.show = show_field;
    // Gives the key that ended the editing; the callers treat KEY_ESC as abandoned.
    return dep_edit_fields(loop, first);
}

// A blank password field: none was ever set for the operator.
bool password_unset() { return is_blank(pw_record.password, SEC_PASSWORD_LENGTH); }

// The stored password scrambled again at the record's new level, so that it
// still unscrambles to the same text at the level the logon uses.
void rescramble(int old_level, int new_level) {
    // A blank password must stay blank: putting it through the scrambler would turn an unset
    // password into one that looks set.
    if (old_level == new_level || password_unset()) return;
    char plain[SEC_PASSWORD_LENGTH + 1] = {};
    // The level takes part in the scrambling. When an operator goes from level 3 to level 5, the
    // password is unscrambled at 3 and scrambled at 5.
    sec_scramble(plain, SEC_UNSCRAMBLE, pw_record.password, uint8_t(old_level));
    sec_scramble(pw_record.password, SEC_SCRAMBLE, plain, uint8_t(new_level));
    // The plain text is overwritten through a volatile pointer, so that the compiler keeps the
    // writes.
    volatile char* p = plain;
    for (size_t i = 0; i < sizeof plain; ++i) p[i] = 0;
}

// A key of the loop that needs the whole file: refused below level 9.
bool refuse_below_top(const char* text) {
    if (pw_full_access()) return false;
    ut::msg_alert(text);
    return true;
}

win_record* open_help(int column, int width, int height, const char* title, const char* const* lines) {
    if (!win_open(0, int16_t(column), 17, uint8_t(width), uint8_t(height), HELP_FILL, HELP_BORDER, SHADOW, SINGLE,
                  1, title)) {
        return nullptr;
    }
    // win_top is the window just opened, so it has to be taken before another one opens. The array
    // must hold as many lines as height says.
    win_record* window = win_top;
    for (int i = 0; i < height; ++i) win_write(lines[i], HELP_FILL, 1, i + 1, window);
    return window;
}

}  // namespace

int pw_operator_level() { return gv_level(); }

std::string pw_operator_name() {
    std::string name = ut::gv_text(GV_OPERATOR, GV_OPERATOR_WIDTH).str();
    for (char& c : name) c = char(kbd_upcase(uint8_t(c)));
    // Padded or cut to the width of the name in the record, so that pw_change_password can compare
    // the two directly.
    name.resize(PWD_NAME_LENGTH, ' ');
    return name;
}

bool pw_full_access() { return pw_operator_level() >= PW_TOP_LEVEL; }

bool pw_open_windows() {
    if (!win_open(0, 22, 12, 37, 1, WINDOW_FILL, WINDOW_BORDER, SHADOW, SINGLE, 1, PW_TEXT_RECORD_TITLE)) return false;
    pw_window = win_top;
    win_write(PW_TEXT_RECORD_LABELS, WINDOW_FILL, 1, 1, pw_window);
    static const char* const operator_help[] = {
        " Enter the OPERATOR name here.  It can be up to eight  ",
        " characters in length, and may not be left blank. The  ",
        " OPERATOR name may not be duplicated,  an  attempt to  ",
        " duplicate an OPERATOR will not be permitted.         "};
    static const char* const security_help[] = {" Enter the  Security Level to assign to ",
                                                " this  operator.  This must be a number ",
                                                " between 0 and 9,  9 being the highest. "};
    help_windows[0] = open_help(14, 54, 4, "\xB4 Operator \xC3", operator_help);
    help_windows[1] = open_help(21, 40, 3, "\xB4 Security Level \xC3", security_help);
    // The record window is the one made visible here; the help windows stay as opened, for the
    // field loop to use. A help window that fails to open leaves a null pointer and does not make
    // the start fail.
    win_set_visible(1, pw_window);
    return true;
}

void pw_close_windows() {
    // The loop variable is a reference, so win_close gets the address of the array element itself
    // and not of a copy.
    for (win_record*& w : help_windows) {
        if (w != nullptr) win_close(&w);
    }
    if (pw_window != nullptr) win_close(&pw_window);
}

void pw_show_record() {
    if (pw_window == nullptr) return;
    fld_display(OPERATOR_COLUMN, 1, pw_record.operator_name, FLD_TYPE_CHARACTERS, "8U", 0, 0,
                cfg_attributes.active, pw_window);
    fld_display(SECURITY_COLUMN, 1, pw_record.security, FLD_TYPE_CHARACTERS, "#", 0, 0, cfg_attributes.active,
                pw_window);
}

bool pw_check_field(int screen_field) {
    const char* text = nullptr;
    if (screen_field == 1 && is_blank(pw_record.operator_name, PWD_NAME_LENGTH)) text = PW_TEXT_NO_OPERATOR;
    if (screen_field == 2 && !(pw_record.security[0] >= '1' && pw_record.security[0] <= '9')) text = PW_TEXT_BAD_LEVEL;
    // No text means that the field passed. Otherwise the reason is shown on the message line and
    // the field loop gets false.
    if (text == nullptr) return true;
    snd_beep(1);
    win_message_line(pw_window, text);
    return false;
}

// With full access this is the first record in index order. Otherwise it is the user's own, found
// by the name from the shared block; if there is none, an empty record is shown.
void pw_go_first() {
    if (!pw_full_access()) {
        const std::string own = pw_operator_name();
        const int32_t record = find_key(own.c_str());
        show_found(record > 0, record);
        return;
    }
    int32_t record = 0;
    const bool found = end_of_index('N', &record);
    show_found(found, record);
}

void pw_go_last() {
    if (!pw_full_access()) {
        pw_go_first();
        return;
    }
    int32_t record = 0;
    if (!end_of_index('P', &record)) {
        // An index without a last key is taken to pw_go_first, which then shows the empty record.
        pw_go_first();
        return;
    }
    show_found(true, record);
}

void pw_step_record(char direction) {
    if (!pw_full_access()) {
        // Below level 9 the browse commands stay on the operator's own record.
        pw_go_first();
        return;
    }
    if (ut::rec_used_count(data()) <= 0 || pw_current <= 0) {
        snd_beep(2);
        pw_go_first();
        return;
    }
    char text[PW_KEY_BUFFER];
    pw_build_key(text);
    // The search also places the index on the current key, from where the step is taken. With A, B
    // and C on file and B current, 'N' gives C and 'P' gives A. If the key does not lead back to
    // the current record, browsing starts over at the first one.
    if (find_key(text) != pw_current) {
        pw_go_first();
        return;
    }
    int32_t record = 0;
    if (!step_index(direction, &record)) {
        // At either end there is a beep and the record on the screen stays.
        snd_beep(2);
        return;
    }
    show_found(true, record);
}

void pw_read_current(int16_t) {
    // After an engine error, or without a current record, the buffer is blanked so that old
    // contents are not taken for the record.
    if (eng_ok && pw_current > 0) {
        pw_read(pw_current);
    } else {
        pw_clear_record();
    }
}

void pw_list_line(char* text, char kind, int16_t, int16_t) {
    if (kind == BRW_HEADING) {
        std::snprintf(text, BRW_TEXT_SIZE, "%s", PW_TEXT_LIST_HEADING);
        return;
    }
    char row[BRW_TEXT_SIZE];
    // Prints from pw_record, so the record of the row must have been read before. The row is then
    // padded to 255 characters.
    std::snprintf(row, sizeof row, "%s        %s", pw_record.operator_name, pw_record.security);
    str_pad(text, row, 255, 1);
}

void pw_find() {
    if (!pw_full_access()) {
        pw_go_first();
        return;
    }
    if (ut::rec_used_count(data()) <= 0) {
        snd_beep(2);
        return;
    }
    char title[WIN_TITLE_MAX + 1];
    std::snprintf(title, sizeof title, " %s : %s ", DEP_TEXT_ENTER_KEY, PW_INDEX_DISPLAY_NAME);
    if (!win_open(0, 2, int16_t(vid_rows - 2), 78, 1, WINDOW_FILL, WINDOW_FILL, SHADOW, SINGLE, 1, title)) return;
    win_record* window = win_top;
    win_set_visible(1, window);
    win_write(DEP_TEXT_SEARCH_PROMPT, WINDOW_FILL, 4, 1, window);
    const int column = 4 + int(std::strlen(DEP_TEXT_SEARCH_PROMPT));
    char value[PW_KEY_BUFFER];
    str_fill(value, 41, ' ');
    fld_edit(column, 1, value, FLD_TYPE_CHARACTERS, "41X", 0, 0, window);
    // fld_exit_key is a global that other input can change, so its value is kept before the window
    // is closed.
    const uint8_t exit_key = fld_exit_key;
    win_close(&window);
    if (exit_key == KEY_ESC) return;

    char typed[PW_KEY_BUFFER] = {};
    // The field takes 41 characters, of which the first PW_KEY_LENGTH are searched for. The zeroed
    // buffer ends the text.
    std::memcpy(typed, value, PW_KEY_LENGTH);
    str_trim_right(typed, typed);
    int32_t record = 0;
    const dep_prefix_match match = dep_search_prefix(index1(), typed, &record);
    eng_clear_error();
    // This branch does not return: after the message the record list opens, just as it does for
    // several matches. A single match is shown at once without the list.
    if (match == dep_prefix_match::none) {
        char text[120];
        std::snprintf(text, sizeof text, "%s%s", DEP_TEXT_NOT_FOUND, typed);
        message("", text, 2);
    }
    if (match == dep_prefix_match::one) {
        show_found(true, record);
        return;
    }
    const int32_t before = pw_current;
    // The list starts from pw_current, so the number is lent to it and put back if nothing is
    // chosen.
    pw_current = record;
    const int32_t chosen = brw_list_records(1, 1, typed, index1(), LIST_WINDOW);
    eng_clear_error();
    if (chosen > 0) {
        show_found(true, chosen);
        return;
    }
    pw_current = before;
    // The record is read again because the list may have left another one in the buffer.
    show_found(before > 0, before);
}

void pw_edit_record() {
    if (!pw_full_access()) {
        // The field loop refuses: no field may be edited below level 9.
        edit_fields(1);
        return;
    }
    if (pw_current <= 0) {
        snd_beep(2);
        return;
    }
    const int32_t number = pw_current;
    pw_read(number);
    char old_key[PW_KEY_BUFFER];
    // The old key and level are taken before editing, since the field loop writes straight into
    // pw_record.
    pw_build_key(old_key);
    const int old_level = pwd_level(pw_record);
    uint8_t last = edit_fields(1);
    bool changed = false;
    while (last != KEY_ESC) {
        char new_key[PW_KEY_BUFFER];
        pw_build_key(new_key);
        changed = std::strcmp(new_key, old_key) != 0;
        // The new key goes in before the old one is removed. If OP1 is renamed to OP2 and OP2
        // exists, the add fails, OP1 is still in the index, and the operator edits again or leaves
        // with Esc. An unchanged key is not added, as it would collide with itself.
        if (!changed || pw_add_key(number)) break;
        char text[120];
        std::snprintf(text, sizeof text, "%s(%s)", DEP_TEXT_KEY_EXISTS, PW_INDEX_DISPLAY_NAME);
        message(DEP_TEXT_ERROR, text, 1);
        last = edit_fields(1);
    }
    if (last != KEY_ESC) {
        if (changed) delete_key(old_key, number);
        // Must come before the write, so that the new level and the password scrambled for it
        // reach the file together.
        rescramble(old_level, pwd_level(pw_record));
        pw_write(number);
        pw_flush();
    }
    // After Esc this brings back the stored values in place of the edited ones.
    pw_read(number);
    pw_show_record();
}

void pw_add_record() {
    if (!pw_full_access()) {
        // The field loop refuses: no field may be edited below level 9.
        edit_fields(1);
        return;
    }
    if (ut::rec_used_count(data()) >= PW_MAX_RECORDS) {
        message("", DEP_TEXT_MAXIMUM, 0);
        return;
    }
    // Restored when the entry is abandoned, so that the screen goes back to the record shown
    // before.
    const int32_t remembered = pw_current;
    pw_clear_record();
    pw_show_record();
    uint8_t last = edit_fields(1);
    if (last != KEY_ESC) {
        // The record is added before its key, because the index entry needs the record number.
        const int32_t number = pw_add();
        for (;;) {
            if (pw_add_key(number)) break;
            char text[120];
            std::snprintf(text, sizeof text, "%s(%s)", DEP_TEXT_KEY_EXISTS, PW_INDEX_DISPLAY_NAME);
            message(DEP_TEXT_ERROR, text, 1);
            last = edit_fields(1);
            if (last == KEY_ESC) {
                // Takes the new record out again, since it would otherwise stay in the file with
                // no key leading to it.
                ut::rec_delete(data(), number);
                break;
            }
            // The name was edited again after pw_add, so the record is written anew before the
            // next try with the key.
            pw_write(number);
        }
        if (last != KEY_ESC) {
            pw_write(number);
            pw_current = number;
        }
        // Done after an abandoned entry too, because the record was added and deleted in the file
        // by then.
        pw_flush();
    }
    if (last == KEY_ESC) pw_current = remembered;
    show_found(pw_current > 0, pw_current);
}

void pw_delete_record() {
    if (refuse_below_top(PW_TEXT_NO_DELETE)) return;
    if (pw_current <= 0 || ut::rec_used_count(data()) <= 0) {
        snd_beep(2);
        return;
    }
    const int32_t number = pw_current;
    // Read again and shown, so that the question is asked about what the file holds now.
    pw_read(number);
    pw_show_record();
    uint8_t answer = 0;
    // Any other key brings the question up again; 'y' is accepted through the upper-casing.
    while (answer != 'Y' && answer != KEY_ESC) {
        ut::msg_show(DEP_TEXT_WARNING, DEP_TEXT_CONFIRM_DELETE, 0);
        answer = kbd_upcase(kbd_read_hook());
    }
    if (answer != 'Y') return;
    char key[PW_KEY_BUFFER];
    pw_build_key(key);
    // The key must lead to this very record; otherwise the deletion would remove the index entry
    // of another one.
    if (find_key(key) != number) {
        message(DEP_TEXT_ERROR, DEP_TEXT_BAD_INDEX, 1);
        pw_show_record();
        return;
    }
    win_message_line(pw_window, DEP_TEXT_DELETING);
    delete_key(key, number);
    ut::rec_delete(data(), number);
    pw_flush();
    win_message_line(nullptr, "");
    // The next operator in index order becomes current (the last one when
    // the deleted one was last).
    uint8_t next[PW_KEY_BUFFER] = {};
    // The deleted key is the starting point of the search. With A, B and C on file, deleting B
    // shows C; deleting C finds nothing further, and pw_go_last shows B.
    pw_counted_key(key, next);
    int32_t record = 0;
    ut::idx_search_key(index1(), &record, next);
    const bool found = eng_ok != 0;
    eng_clear_error();
    if (found) {
        show_found(true, record);
    } else {
        pw_go_last();
    }
}

void pw_rebuild_command() {
    if (refuse_below_top(PW_TEXT_NO_REBUILD)) return;
    win_message_line(pw_window, PW_TEXT_INITIALIZING);
    const int16_t delay = ssv_delay;
    // The saver delay is 0 while the index is rebuilt and is put back before the result is looked
    // at, so both outcomes leave it as it was.
    ssv_delay = 0;
    bool ok = false;
    const std::vector<pw_dropped> dropped = pw_rebuild_index(&ok);
    win_message_line(nullptr, "");
    ssv_delay = delay;
    if (!ok) {
        ut::msg_alert(PW_TEXT_INDEX_MISMATCH);
        // Without a usable index the commands cannot find records, so the program is told to end.
        pw_quit_now = true;
        return;
    }
    // Operators that the rebuild dropped are named to the user, and browsing then starts afresh at
    // the first record.
    if (!dropped.empty()) ut::msg_alert(ut::pstr(PW_TEXT_DROPPED_TITLE + std::string(": ") + pw_dropped_text(dropped)));
    pw_go_first();
}

void pw_change_password() {
    if (pw_current <= 0) {
        snd_beep(2);
        return;
    }
    pw_read(pw_current);
    // The name is taken at its full fixed width, blanks included, to match the padded result of
    // pw_operator_name.
    if (!pw_full_access() && std::string(pw_record.operator_name, PWD_NAME_LENGTH) != pw_operator_name()) {
        ut::msg_alert(PW_TEXT_NOT_OWN);
        return;
    }
    const ut::pstr old(std::string_view(pw_record.password, SEC_PASSWORD_LENGTH));
    ut::pstr fresh = ut::sec_ask_new_password(old, uint8_t(pwd_level(pw_record)));
    // An empty result means that no new password was given, and the record is then not written.
    if (!fresh.empty()) {
        // The new password is stored as it comes back, already in the form the record keeps for
        // its level.
        std::memcpy(pw_record.password, fresh.data(), SEC_PASSWORD_LENGTH);
        pw_write(pw_current);
        pw_flush();
        // The local copy is cleared once the record has been written.
        std::memset(fresh.bytes, 0, sizeof fresh.bytes);
    }
    pw_show_record();
}
