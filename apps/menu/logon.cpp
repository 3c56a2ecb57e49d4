/*
 * Logs an operator on and starts password changes, with the security level in the shared block as
 * the link between the two. sec_logon clears the level, then repeats the password prompt until a
 * match is accepted or Esc is pressed, and write_logon stores the name and level found.
 * run_password_update reads that level to choose between an alert, the operator password program
 * and the master password dialog. Typed passwords are held in short-lived buffers that are
 * overwritten after use.
 */
#include "apps/menu/logon.h"

#include <cstring>
#include <string>

#include "apps/menu/program_state.h"
#include "apps/menu/run_programs.h"
#include "apps/menu/zn_settings.h"
#include "base/keyboard.h"
#include "base/shared_block.h"
#include "forms/field_editor.h"
#include "forms/logon.h"
#include "forms/password_scramble.h"
#include "platform/dos_file.h"
#include "platform/loop_area.h"
#include "utilrt/base/helpers.h"
#include "utilrt/base/shared_block.h"
#include "utilrt/base/windows.h"
#include "utilrt/forms/field_editor.h"
#include "utilrt/forms/message_boxes.h"
#include "utilrt/forms/password_change.h"
#include "utilrt/forms/settings_writer.h"

namespace {

constexpr char LOGON_TITLE[] = "Security Logon (Esc-Abort)";
constexpr char OPERATOR_LABEL[] = "Operator : ";
constexpr char PASSWORD_LABEL[] = "Password : ";
constexpr char NAME_PICTURE[] = "8U";
constexpr char BLIND_PICTURE[] = "8B";
constexpr char NOT_LOGGED_ON[] = "You must have Logged On before you can update your password.";
constexpr char UPDATE_CHOICE[] = "Enter  1-Update Password Database, 2-Update Master, [ESC to Abort]";
constexpr char UPDATING[] = "Updating Master Values...";
constexpr char PASSWORD_PROGRAM[] = "QK_PASW";
constexpr int16_t WINDOW_COLUMN = 18, WINDOW_ROW = 10;
constexpr uint8_t WINDOW_ATTRIBUTE = 78, WINDOW_SHADOW = 8;
constexpr uint16_t FAILED_HZ = 900;
constexpr double TONE_SECONDS = 0.1;
constexpr uint8_t SINGLE_BORDER[WIN_BORDER_CHARS] = {0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0xDA};

void wipe(void* p, size_t n) {
    // The writes go through a volatile pointer because a compiler may drop a plain memset on a
    // buffer that is not read again.
    volatile uint8_t* b = static_cast<volatile uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) b[i] = 0;
}

uint8_t edit(win_record* w, const char* label, ut::pstr* field, const char* picture) {
    ut::win_write(ut::pstr(label), 0, 1, 1, w);
    ut::fld_edit(static_cast<int>(std::strlen(label)) + 1, 1, field, 'C', ut::pstr(picture), 0, WINDOW_ATTRIBUTE, w);
    return fld_exit_key;
}

// An 8-byte field of the typed text, blank-padded.
void field_bytes(const ut::pstr& text, char out[8], bool upper_case) {
    std::memset(out, ' ', 8);
    // Text beyond 8 characters is cut, and shorter text keeps the blanks set above: "bob" in upper
    // case gives "BOB" and five blanks.
    for (int i = 0; i < text.size() && i < 8; ++i) {
        const uint8_t c = text.at(i);
        out[i] = static_cast<char>(upper_case ? kbd_upcase(c) : c);
    }
}

// A key waiting during the operator-file search: Esc stops it.
bool esc_pressed() {
    if (kbd_poll_hook == nullptr || !kbd_poll_hook()) return false;
    // The key must be read before its extended flag is tested. The flag tells Esc from an extended
    // key with the same code; another waiting key is taken out of the queue and dropped.
    return kbd_read_hook() == KEY_ESC && kbd_last_extended == 0;
}

std::string operator_file_name() {
    const std::string program = ut::gv_text(GV_PROGRAM, GV_PROGRAM_WIDTH).str();
    return pwd_file_name(ut::gv_own_dir.str().c_str(), program.c_str());
}

void write_logon(const sec_logon_match& match) {
    if (ut::gv_current == nullptr) return;
    uint8_t* field = ut::gv_current + GV_OPERATOR;
    std::string name = match.operator_name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The field holds a length byte, the name without its padding, then zeros: "BOB" is stored as
    // 3, B, O, B. Clearing first removes the rest of a longer earlier name. Name and length byte
    // together must fit GV_OPERATOR_WIDTH.
    std::memset(field, 0, GV_OPERATOR_WIDTH);
    field[0] = static_cast<uint8_t>(name.size());
    std::memcpy(field + 1, name.data(), name.size());
    ut::gv_current[GV_LEVEL] = static_cast<uint8_t>(match.level);
}

} // namespace

namespace zn {

void sec_logon() {
    // The level drops before the window opens, so a window that cannot open or a logon given up
    // without a match leaves the operator logged off.
    if (ut::gv_current != nullptr) ut::gv_current[GV_LEVEL] = 0;
    if (!ut::win_open(0, WINDOW_COLUMN, WINDOW_ROW, ::sec_width, 1, WINDOW_ATTRIBUTE, WINDOW_ATTRIBUTE, WINDOW_SHADOW,
                      SINGLE_BORDER, 1, ut::pstr(LOGON_TITLE))) {
        return;
    }
    win_record* w = win_top;
    ut::win_set_visible(1, w);
    sec_master_password master;
    // Whether a master password could be loaded travels with it in known, so the match can tell a
    // missing one from a stored one.
    master.known = zn_load_master_password(zn_settings_file(), reinterpret_cast<uint8_t*>(master.scrambled));
    const int16_t file = sec_open_operator_file(operator_file_name().c_str());
    ut::pstr name(std::string(8, ' '));
    edit(w, OPERATOR_LABEL, &name, NAME_PICTURE);
    char typed_name[8], typed_password[8];
    field_bytes(name, typed_name, true);
    // The operator name is asked once, before the loop; a failed password asks for the password
    // again under the same name.
    for (;;) {
        ut::pstr password(std::string(8, ' '));
        const uint8_t key = edit(w, PASSWORD_LABEL, &password, BLIND_PICTURE);
        field_bytes(password, typed_password, true);
        wipe(password.bytes, sizeof password.bytes);
        sec_logon_match match{};
        const bool ok = sec_match_logon(typed_name, typed_password, master, file, &match, esc_pressed);
        wipe(typed_password, sizeof typed_password);
        if (ok) write_logon(match);
        if (!ok) ut::snd_tone_for(FAILED_HZ, TONE_SECONDS);
        // A match ends the dialog on Enter or F10; leaving the field by another key, Esc apart,
        // shows the prompt again even after a match.
        if (key == KEY_ESC || (ok && (key == KEY_ENTER || key == KEY_F10))) break;
    }
    wipe(&master, sizeof master);
    if (file >= 0) dos_close(file);
    ut::win_close(&w);
}

void sec_change_master_password() {
    const std::string file = zn_settings_file();
    uint8_t old[SEC_PASSWORD_LENGTH] = {};
    // A failed load may have filled part of the buffer, so it is zeroed again before the dialog
    // gets it.
    if (!zn_load_master_password(file, old)) std::memset(old, 0, sizeof old);
    const ut::pstr fresh =
        ut::sec_ask_new_password(ut::pstr(std::string_view(reinterpret_cast<const char*>(old), sizeof old)), 9);
    wipe(old, sizeof old);
    // An answer of another length than a full password means that there is nothing to store, and
    // the old one stays.
    if (fresh.size() != static_cast<int>(SEC_PASSWORD_LENGTH)) return;
    ut::win_message_line(nullptr, ut::pstr(UPDATING));
    // A store that fails is shown by the writer itself.
    ut::exe_store_password_to(file.c_str(), fresh);
    ut::win_message_line(nullptr, ut::pstr(""));
}

void run_password_update() {
    const int level = ut::gv_current != nullptr ? ut::gv_current[GV_LEVEL] : 0;
    if (level == 0) {
        ut::msg_alert(ut::pstr(NOT_LOGGED_ON));
        return;
    }
    // One key typed ahead is dropped here, so that it does not answer the prompt below.
    if (kbd_poll_hook != nullptr && kbd_poll_hook()) kbd_read_hook();
    std::string choice = "1";
    // Levels 1 to 8 are not asked and go straight to the operator password program; the prompt
    // belongs to level 9.
    if (level == 9) {
        ut::pstr answer;
        ut::msg_prompt_value(&answer, 'C', ut::pstr(UPDATE_CHOICE), ut::pstr(""), ut::pstr("#"), ut::pstr(""),
                             ut::str_accept_any, ut::str_no_help);
        // Esc becomes an empty choice, which the tests below treat like an unknown digit: nothing
        // happens.
        choice = fld_exit_key == KEY_ESC ? std::string() : answer.str();
    }
    if (!choice.empty() && choice[0] == '2') {
        sec_change_master_password();
        return;
    }
    if (choice.empty() || choice[0] != '1') return;
    // The program is looked up while the menus are still open, so if it is not found the operator
    // stays where he was.
    const std::string program = run_find_program(PASSWORD_PROGRAM);
    if (program.empty()) return;
    // The command tail is the program's own directory, a blank and the shared block argument.
    const std::string tail = ut::gv_own_dir.str() + " " + run_block_argument();
    run_close_menus();
    run_by_exit(program, tail, LOOP_RUN_PROGRAM, PASSWORD_PROGRAM, true);
}

} // namespace zn
