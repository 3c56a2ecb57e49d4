// The record commands of the family-member program: first, last, next and
// previous record, pages of the six-row list, search by key, edit, add,
// copy and delete. Every change takes its region locks in one order: the
// data file's status lock (add, delete), then the record lock, then per key
// the index's STATUS lock, released before the next key. A change finds its
// record again by key before it starts and, once the record is locked,
// checks that it is still the live record its key leads to.
#pragma once

#include <cstdint>

#include "apps/entry/common/entry_texts.h"

// Texts of the commands.
constexpr char APP_TEXT_SOMEONE_ELSE[] = "I'm Afraid Someone Else On The System Just Deleted Your Record";
constexpr char APP_TEXT_EDIT_IN_USE[] = "Record In Use By Another User - Edit Record Aborted";
constexpr char APP_TEXT_DELETE_IN_USE[] = "Record In Use By Another User - Delete Record Aborted";
constexpr char APP_TEXT_STATUS_IN_USE[] = "Unable to Lock Status Record - Delete Record Aborted";
constexpr const char* APP_TEXT_KEY_EXISTS = DEP_TEXT_KEY_EXISTS;
constexpr const char* APP_TEXT_MISMATCH = DEP_TEXT_MISMATCH;
constexpr const char* APP_TEXT_BAD_INDEX = DEP_TEXT_BAD_INDEX;
constexpr const char* APP_TEXT_CONFIRM_DELETE = DEP_TEXT_CONFIRM_DELETE;
constexpr const char* APP_TEXT_DELETING = DEP_TEXT_DELETING;
constexpr const char* APP_TEXT_MAXIMUM = DEP_TEXT_MAXIMUM;
constexpr const char* APP_TEXT_NOT_FOUND = DEP_TEXT_NOT_FOUND;
constexpr const char* APP_TEXT_ENTER_KEY = DEP_TEXT_ENTER_KEY;
constexpr const char* APP_TEXT_SEARCH_PROMPT = DEP_TEXT_SEARCH_PROMPT;
constexpr char APP_TEXT_LIST_HEADING[] = "Displayed in Sequence :";
constexpr double APP_MESSAGE_SECONDS = DEP_MESSAGE_SECONDS;

// Program-wide state.
extern int app_current_file;   // always 1 here
extern int app_screen_page;
extern char app_mode;          // 'E', 'D', 'A', 'C' during a command, else 0

// Called just before a record's lock is asked for: by edit and delete after
// the record was found by its key, by add after the new record was written.
// None by default (tests put another station's work there).
extern void (*app_before_lock_hook)(int32_t record);

void app_reset_state();
bool app_has_records(int file);
// The record-list read hook: the current record into the buffer when the
// last index step found one, else a cleared buffer.
void app_read_current(int16_t file);
void app_write_current();
// Puts the index position on the entry of key and record; true when found
// (eng_ok says the same).
bool app_find_record(const char* key, int32_t record);
// One index step, 'N' or 'P'; false (the position kept on the last key)
// when there is no key that way. record receives the entry's number.
bool app_step_index(char direction, int32_t* record);
void app_check_position(int32_t record);
void app_show_page();
void app_position_page();

void app_go_first();
void app_go_last();
void app_step_record(char direction);
void app_page_step(char direction);
void app_search();
void app_edit_record();
void app_delete_record();
void app_add_record(char mode);
// Next ('N'), previous ('P') or numbered file of the set.
void app_switch_file(char direction, int number);

// The record-list heading and row builder.
void app_list_heading(char* text, char kind, int16_t file, int16_t index);
// Finds the record in the buffer again by its key; goes first when it is
// gone (after edit, add and copy).
void app_refind_current();
