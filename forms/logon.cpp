#include "forms/logon.h"

#include <algorithm>
#include <cstring>

#include "base/keyboard.h"
#include "base/shared_block.h"
#include "base/sound.h"
#include "base/strings.h"
#include "base/video.h"
#include "base/windows.h"
#include "forms/field_editor.h"
#include "forms/message_boxes.h"
#include "forms/settings_file.h"
#include "platform/dos_file.h"
#include "platform/dos_path.h"

namespace {

// Clears a buffer that held a typed password, in a way the compiler keeps.
void wipe(void* buffer, size_t n) {
    volatile auto* p = static_cast<volatile uint8_t*>(buffer);
    for (size_t i = 0; i < n; ++i) p[i] = 0;
}

void upper_field(char* field, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (field[i] >= 'a' && field[i] <= 'z') field[i] = static_cast<char>(field[i] - 'a' + 'A');
}

bool all_blanks(const char* field, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (field[i] != ' ') return false;
    return true;
}

int64_t file_length(int16_t handle) {
    int64_t here = 0, end = 0;
    if (dos_seek(handle, 0, DOS_SEEK_CUR, &here) != DOS_OK) return 0;
    if (dos_seek(handle, 0, DOS_SEEK_END, &end) != DOS_OK) end = 0;
    dos_seek(handle, here, DOS_SEEK_SET, &here);
    return end;
}

}  // namespace

bool sec_is_master(const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                   const sec_master_password& master) {
    if (!master.known || std::memcmp(name, SEC_MASTER_NAME, PWD_NAME_LENGTH) != 0) return false;
    char stored[SEC_PASSWORD_LENGTH];
    sec_scramble(stored, SEC_UNSCRAMBLE, master.scrambled, SEC_TOP_LEVEL);
    upper_field(stored, sizeof stored);
    if (all_blanks(stored, sizeof stored)) return false;
    char typed[SEC_PASSWORD_LENGTH];
    std::memcpy(typed, password, sizeof typed);
    upper_field(typed, sizeof typed);
    const bool same = std::memcmp(stored, typed, sizeof typed) == 0;
    wipe(stored, sizeof stored);
    wipe(typed, sizeof typed);
    return same;
}

bool sec_find_operator(int16_t handle, const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                       sec_logon_match* match, sec_stop_hook stop) {
    char typed[SEC_PASSWORD_LENGTH];
    std::memcpy(typed, password, sizeof typed);
    upper_field(typed, sizeof typed);
    const bool searched = handle >= 0 && file_length(handle) > static_cast<int64_t>(PWD_RECORD_SIZE);
    for (int64_t r = 1; searched; ++r) {
        uint8_t image[PWD_RECORD_SIZE];
        uint32_t done = 0;
        int64_t at = 0;
        if (dos_seek(handle, r * static_cast<int64_t>(PWD_RECORD_SIZE), DOS_SEEK_SET, &at) != DOS_OK) break;
        // A record that does not come back whole ends the search: nothing
        // may match on what an earlier read left in the buffer.
        if (dos_read(handle, image, sizeof image, &done) != DOS_OK || done != sizeof image) break;
        pwd_record record;
        sec_convert_record(image, &record);
        char stored[SEC_PASSWORD_LENGTH];
        sec_scramble(stored, SEC_UNSCRAMBLE, record.password, static_cast<uint8_t>(pwd_level(record)));
        upper_field(stored, sizeof stored);
        const bool stopped = stop != nullptr && stop();
        // A PASSWORD of blanks was never set: it unscrambles to characters
        // that could be typed, but the operator may not log on until the
        // operator-password program has set a password.
        const bool same = std::memcmp(stored, typed, sizeof typed) == 0 &&
                          !all_blanks(record.password, SEC_PASSWORD_LENGTH);
        wipe(stored, sizeof stored);
        if (pwd_is_live(record) && same && std::memcmp(record.operator_name, name, PWD_NAME_LENGTH) == 0) {
            std::memcpy(match->operator_name, record.operator_name, sizeof match->operator_name);
            match->level = pwd_level(record);
            wipe(typed, sizeof typed);
            return true;
        }
        if (stopped) break;
        if (r + 1 >= file_length(handle) / static_cast<int64_t>(PWD_RECORD_SIZE)) break;
    }
    wipe(typed, sizeof typed);
    return false;
}

int16_t sec_open_operator_file(const char* path) {
    int16_t handle = -1;
    if (dos_open(path, DOS_ACCESS_READ | DOS_SHARE_DENY_NONE, &handle) != DOS_OK) return -1;
    return handle;
}

bool sec_match_logon(const char name[PWD_NAME_LENGTH], const char password[SEC_PASSWORD_LENGTH],
                     const sec_master_password& master, int16_t handle, sec_logon_match* match, sec_stop_hook stop) {
    if (sec_is_master(name, password, master)) {
        std::memcpy(match->operator_name, SEC_MASTER_NAME, sizeof match->operator_name);
        match->level = SEC_TOP_LEVEL;
        return true;
    }
    return sec_find_operator(handle, name, password, match, stop);
}

// ---- The master password in the settings file -------------------------

sec_master_password sec_load_master_password(const char* settings_path) {
    sec_master_password master;
    uint8_t block[EXE_PASSWORD_SIZE] = {};
    std::memcpy(block, EXE_PASSWORD_MARKER, EXE_MARKER_SIZE);
    if (exe_load_block_from(settings_path, block, sizeof block) != DOS_OK) return master;
    char stored[EXE_PASSWORD_MAX + 1] = {};
    if (!exe_decode_password(block, stored)) return master;
    // Exactly the field's 8 bytes: a shorter text leaves zero bytes, which
    // no typed password unscrambles to.
    std::memcpy(master.scrambled, stored, SEC_PASSWORD_LENGTH);
    master.known = true;
    wipe(block, sizeof block);
    return master;
}

void sec_encode_master_block(const char* plain, uint8_t block[EXE_PASSWORD_SIZE]) {
    const pwd_record record = pwd_make_record(SEC_MASTER_NAME, plain, SEC_TOP_LEVEL);
    char scrambled[SEC_PASSWORD_LENGTH + 1] = {};
    std::memcpy(scrambled, record.password, SEC_PASSWORD_LENGTH);
    exe_encode_password(scrambled, block);
    wipe(scrambled, sizeof scrambled);
}

// ---- The dialogs --------------------------------------------------------

uint8_t sec_width = 39;
const sec_dialog_rules* sec_dialog_rules_in_use = nullptr;

namespace {

const char* const LOGON_TITLE = "Security Logon (Esc-Abort)";
const char* const CHANGE_TITLE = "Change Password (Esc-Abort)";
const char* const OPERATOR_LABEL = "Operator : ";
const char* const PASSWORD_LABEL = "Password : ";
const char* const VERIFY_LABEL = "Verify   : ";
const char* const UPDATING = "Updating Master Values...";
const char* const STORE_FAILED = "Master Password NOT Stored -- DOS Error No. ";
const char* const NAME_PICTURE = "8U";
const char* const BLIND_PICTURE = "8B";
constexpr int16_t WINDOW_COLUMN = 18, WINDOW_ROW = 10;
constexpr uint8_t WINDOW_ATTRIBUTE = 78, WINDOW_SHADOW = 8;
constexpr uint16_t FAILED_HZ = 900, MISTYPED_HZ = 2000;
constexpr double TONE_SECONDS = 0.1;
const uint8_t SINGLE_BORDER[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};

bool initialised = false;
// The typed name and password (8 characters and a NUL each) and the
// operator file while a logon runs.
char typed_name[PWD_NAME_LENGTH + 1];
char typed_password[SEC_PASSWORD_LENGTH + 1];
int16_t operator_file = -1;

void blanks(char* field, size_t n) {
    std::memset(field, ' ', n);
    field[n] = '\0';
}

win_record* open_window(const char* title) {
    if (!msg_open_window(0, WINDOW_COLUMN, WINDOW_ROW, sec_width, 1, WINDOW_ATTRIBUTE, WINDOW_ATTRIBUTE,
                         WINDOW_SHADOW, SINGLE_BORDER, 1, title))
        return nullptr;
    win_record* w = win_top;
    win_set_visible(1, w);
    win_refresh(w);
    return w;
}

uint8_t edit(win_record* w, const char* label, char* field, const char* picture) {
    win_write(label, 0, 1, 1, w);
    fld_edit(static_cast<int>(std::strlen(label)) + 1, 1, field, 'C', picture, 0, WINDOW_ATTRIBUTE, w);
    return fld_exit_key;
}

// Reads a key that waits during the file search; Esc stops it.
bool esc_pressed() {
    if (kbd_poll_hook == nullptr || !kbd_poll_hook()) return false;
    const uint8_t key = kbd_read_hook();
    return key == KEY_ESC && kbd_last_extended == 0;
}

void write_logon(const sec_logon_match& match) {
    if (gv_current == nullptr) return;
    gv_set_text(gv_current + GV_OPERATOR, GV_OPERATOR_WIDTH, match.operator_name);
    gv_current[GV_LEVEL] = static_cast<uint8_t>(match.level);
}

void upper_entry(char* field) {
    if (sec_dialog_rules_in_use == nullptr || sec_dialog_rules_in_use->upcase == nullptr) {
        upper_field(field, SEC_PASSWORD_LENGTH);
        return;
    }
    for (size_t i = 0; i < SEC_PASSWORD_LENGTH; ++i)
        field[i] = static_cast<char>(sec_dialog_rules_in_use->upcase(static_cast<uint8_t>(field[i])));
}

void mistyped() {
    if (sec_dialog_rules_in_use != nullptr && sec_dialog_rules_in_use->mistyped != nullptr) {
        sec_dialog_rules_in_use->mistyped();
    } else {
        snd_tone_for(MISTYPED_HZ, TONE_SECONDS);
    }
}

}  // namespace

void sec_window_width() {
    size_t longest = 0;
    for (const char* text : {PASSWORD_LABEL, LOGON_TITLE, CHANGE_TITLE, VERIFY_LABEL, UPDATING, OPERATOR_LABEL})
        longest = std::max(longest, std::strlen(text));
    sec_width = static_cast<uint8_t>(longest + 12);
}

void sec_init() {
    if (initialised) return;
    initialised = true;
    str_init();
    gv_attach();
    kbd_init();
    vid_init();
    sec_window_width();
}

std::string sec_operator_file_name() {
    const char* program = gv_current != nullptr ? reinterpret_cast<const char*>(gv_current + GV_PROGRAM) : "";
    return pwd_file_name(gv_own_dir, program);
}

std::string sec_settings_file_name() {
    char path[DOS_PATH_MAX] = {};
    exe_settings_path(path, sizeof path, gv_own_path);
    return path;
}

bool sec_check_logon() {
    const sec_master_password master = sec_load_master_password(sec_settings_file_name().c_str());
    sec_logon_match match{};
    const bool ok = sec_match_logon(typed_name, typed_password, master, operator_file, &match, esc_pressed);
    if (ok) write_logon(match);
    return ok;
}

void sec_logon() {
    if (gv_current != nullptr) gv_current[GV_LEVEL] = 0;
    win_record* w = open_window(LOGON_TITLE);
    if (w == nullptr) return;
    operator_file = sec_open_operator_file(sec_operator_file_name().c_str());
    blanks(typed_name, PWD_NAME_LENGTH);
    edit(w, OPERATOR_LABEL, typed_name, NAME_PICTURE);
    for (;;) {
        blanks(typed_password, SEC_PASSWORD_LENGTH);
        const uint8_t key = edit(w, PASSWORD_LABEL, typed_password, BLIND_PICTURE);
        const bool ok = sec_check_logon();
        if (!ok) snd_tone_for(FAILED_HZ, TONE_SECONDS);
        if (key == KEY_ESC || (ok && (key == KEY_ENTER || key == KEY_F10))) break;
    }
    wipe(typed_password, sizeof typed_password);
    if (operator_file >= 0) dos_close(operator_file);
    operator_file = -1;
    win_close(&w);
}

bool sec_ask_new_password(char result[SEC_PASSWORD_LENGTH], const char old_scrambled[SEC_PASSWORD_LENGTH],
                          uint8_t level) {
    win_record* w = open_window(CHANGE_TITLE);
    if (w == nullptr) return false;
    char entered[SEC_PASSWORD_LENGTH + 1], verify[SEC_PASSWORD_LENGTH + 1];
    uint8_t key = 0;
    for (;;) {
        blanks(entered, SEC_PASSWORD_LENGTH);
        blanks(verify, SEC_PASSWORD_LENGTH);
        key = edit(w, PASSWORD_LABEL, entered, BLIND_PICTURE);
        upper_entry(entered);
        if (key == KEY_ESC) break;
        key = edit(w, VERIFY_LABEL, verify, BLIND_PICTURE);
        upper_entry(verify);
        const bool blank = all_blanks(entered, SEC_PASSWORD_LENGTH);
        const bool same = std::memcmp(entered, verify, SEC_PASSWORD_LENGTH) == 0;
        if (blank || !same) mistyped();
        if (key == KEY_ESC || (!blank && same)) break;
    }
    char scrambled[SEC_PASSWORD_LENGTH];
    sec_scramble(scrambled, SEC_SCRAMBLE, entered, level);
    const bool changed = key != KEY_ESC && std::memcmp(scrambled, old_scrambled, SEC_PASSWORD_LENGTH) != 0;
    if (changed) std::memcpy(result, scrambled, SEC_PASSWORD_LENGTH);
    wipe(entered, sizeof entered);
    wipe(verify, sizeof verify);
    wipe(scrambled, sizeof scrambled);
    win_close(&w);
    return changed;
}

uint16_t sec_change_master_password_in(const char* settings_path) {
    const sec_master_password master = sec_load_master_password(settings_path);
    char scrambled[SEC_PASSWORD_LENGTH + 1] = {};
    if (!sec_ask_new_password(scrambled, master.scrambled, SEC_TOP_LEVEL)) return DOS_OK;
    uint8_t block[EXE_PASSWORD_SIZE] = {};
    exe_encode_password(scrambled, block);
    win_message_line(nullptr, UPDATING);
    uint16_t rc = exe_store_block_to(settings_path, block, sizeof block);
    // The file now holds a scrambled password: owner and group only.
    if (rc == DOS_OK) rc = pwd_keep_private(settings_path);
    win_message_line(nullptr, "");
    wipe(scrambled, sizeof scrambled);
    wipe(block, sizeof block);
    if (rc != DOS_OK) {
        if (exe_report_hook != nullptr) {
            exe_report_hook(rc, settings_path);
        } else {
            msg_alert((STORE_FAILED + std::to_string(rc)).c_str());
        }
    }
    return rc;
}

uint16_t sec_change_master_password() {
    return sec_change_master_password_in(sec_settings_file_name().c_str());
}
