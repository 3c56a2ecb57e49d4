// The record commands of the operator-password program: first, last, next
// and previous operator, find by name, edit, add, delete, the index rebuild
// and the password change, on a one-line record window.
//
// Only an operator of level 9 (from the shared block) works on the whole
// file. Below 9 an operator sees and changes only the record of its own
// name: the browse commands stay on it, edit, add, delete and the rebuild
// are refused, and the password change works on its own record only. The
// program enforces this itself, whatever the menu file's item levels say.
#pragma once

#include <cstdint>
#include <string>

struct win_record;

constexpr char PW_TEXT_RECORD_TITLE[] = "\xB4 Password Operator Database \xC3";
constexpr char PW_TEXT_RECORD_LABELS[] = " OPERATOR           SECURITY LEVEL   ";
constexpr char PW_TEXT_NO_OPERATOR[] = "You must enter an Operator Name";
constexpr char PW_TEXT_BAD_LEVEL[] = "Please enter a Security Access Level from 1 to 9";
constexpr char PW_TEXT_LIST_HEADING[] = "Operator    Security";
constexpr char PW_TEXT_NO_DELETE[] = "No records may be deleted due to Security conditions";
constexpr char PW_TEXT_NO_REBUILD[] = "The index may not be rebuilt due to Security conditions";
constexpr char PW_TEXT_NOT_OWN[] = "Only your own password may be changed due to Security conditions";
constexpr char PW_TEXT_INDEX_MISMATCH[] = "Index File mismatch, Press any Key";
constexpr int PW_TOP_LEVEL = 9;

// Program-wide state.
// Record number shown per file number (entry 1, the operator file; 0:
// none); the record list steps it too.
extern int32_t pw_record_numbers[2];
extern int32_t& pw_current;
extern win_record* pw_window;     // the record window
extern bool pw_quit_now;          // the rebuild could not open the files again

// The operator's level and name (blank-padded to 8) from the shared block.
int pw_operator_level();
std::string pw_operator_name();
bool pw_full_access();

// Opens the record window and the two help windows (hidden); false when
// the record window could not be opened.
bool pw_open_windows();
void pw_close_windows();
void pw_show_record();

void pw_go_first();
void pw_go_last();
void pw_step_record(char direction);
void pw_find();
void pw_edit_record();
void pw_add_record();
void pw_delete_record();
void pw_rebuild_command();
void pw_change_password();

// Field check when a field is left (screen field 1 OPERATOR, 2 SECURITY).
bool pw_check_field(int screen_field);

// The record-list hooks.
void pw_read_current(int16_t file);
void pw_list_line(char* text, char kind, int16_t file, int16_t index);
