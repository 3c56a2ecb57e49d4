// The Choose box: the operator picks one value from a short list of
// "|"-separated choices. It serves as the check routine of fields that only
// take listed values and as the 'C' parameter code.
//
// Lists are first made even (chs_split_list): every entry padded with
// blanks to the longest, joined again with "|", without a trailing "|", so
// cell n starts at (n - 1) * (cell width + 1). A box works on a value list
// (what is returned) and a display list (what is shown; the value list when
// empty) of the same number of entries.
//
// The box opens beside the cursor (right of a field of the value width, or
// left of it, or centred), holds one cell a row (at most screen rows - 2
// rows, scrolling by one with up and down marks on its bottom border) and
// ends on Enter or F10 with the current cell, or at once on the first
// letter of a cell. Esc ends it with nothing chosen only while
// chs_esc_allowed is set; otherwise Esc and every other key beep and the
// operator must choose.
//
// How a program uses it:
//   - a field that takes only listed values: its check routine calls
//     chs_in_list(list, value) and, when the value is not listed,
//     chs_choose_check(message, list, "", field, size), which puts the
//     chosen value into the field, sets the message "ERROR" and steps the
//     form's field counter (*chs_field_counter, fld_counter by default) back
//     by one, so that the same field is edited again holding the choice;
//   - a question with a title: chs_choose_titled(row, title, list, help,
//     result, size) with Esc allowed; 0 means Esc;
//   - a box of one's own: set chs_esc_allowed (and chs_help_hook) around
//     chs_choose and put them back afterwards; with Esc allowed the last
//     key is left in fld_exit_key, so Esc can be told from a choice.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int CHS_MAX_ENTRIES = 25;
constexpr int CHS_ENTRY_MAX = 79;
constexpr size_t CHS_LIST_MAX = 255;  // an even list
constexpr char CHS_TITLE[] = "Choose";
constexpr uint8_t CHS_FILL = 31;
constexpr uint8_t CHS_BORDER = 30;

// What a runtime may set differently for the boxes it opens: how many
// entries an even list keeps, whether a trailing "|" is dropped, how far
// left of the field the box goes and how a typed letter is upper-cased.
struct chs_rules {
    int max_entries = CHS_MAX_ENTRIES;
    bool drop_trailing_bar = false;
    int left_gap = 1;
    uint8_t (*upcase_key)(uint8_t key) = nullptr;  // null: only a to z
};
extern const chs_rules chs_default_rules;
extern const chs_rules* chs_active_rules;

// Module state: Esc ends a box only while chs_esc_allowed is set (else it
// beeps); F1 calls chs_help_hook.
extern uint8_t chs_esc_allowed;
extern void (*chs_help_hook)();
// The form loop's field counter that chs_choose_check steps back.
extern int16_t* chs_field_counter;

constexpr char CHS_CHECK_MESSAGE[] = "ERROR";
constexpr size_t CHS_MESSAGE_SIZE = 80;  // bytes of a check routine's message

// out: CHS_LIST_MAX + 1 bytes: the even form of list (a leading "|"
// ignored; at most CHS_MAX_ENTRIES entries of at most CHS_ENTRY_MAX
// characters, and as many entries as fit CHS_LIST_MAX).
void chs_split_list(char* out, const char* list);
// out: width + 1 bytes: cell n (from 1) of an even list; empty past the end.
void chs_column_text(char* out, const char* even_list, int width, int n);
// The first non-blank character of a cell, or NUL.
char chs_first_char(const char* cell);
// 1 when value, compared without regard to case, is one entry of the list
// made even (so the value carries the entry's padding).
int chs_in_list(const char* list, const char* value);

// The Choose box at the cursor. result (result_size bytes) receives the
// chosen cell of the value list at the value width, or is emptied after
// Esc. Returns the cell number, 0 when the result is empty. out is emptied.
int chs_choose(char* out, const char* values, const char* display, char* result,
               size_t result_size);
// Field check routine: the box with the field (field_size bytes) as
// result, then the message "ERROR" in out (CHS_MESSAGE_SIZE bytes) and the
// field counter one back, so that the field is edited again holding the
// chosen value. Returns 0: the value as it stood is refused.
int chs_choose_check(char* out, const char* values, const char* display, char* field,
                     size_t field_size);
// The box under a one-line title box centred on row, with Esc allowed and
// help as the F1 routine. Returns the cell number (0 after Esc).
int chs_choose_titled(int row, const char* title, const char* list, void (*help)(),
                      char* result, size_t result_size);
// The letter selection of the open box: the first cell from cell 1 whose
// first non-blank character is key becomes current; true when one did.
bool chs_select_by_letter(uint8_t key);
// Draws the visible cells of the open box from cell first on.
void chs_draw(int first);
// F1 in a box: the "Choose Help" window as context help.
void chs_default_help();
// Module start-up, once.
void chs_init();
