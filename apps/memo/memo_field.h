// Memo fields in a form: start-up, showing a memo in a window, and editing
// it with the word-wrapping editor and storing it back into its chain.
//
// A memo field (type 'M') has a picture of the line width, '*' and the
// lines shown at once ("60*10"); its value in the owning record is the
// 4-byte number of the chain's first block (see memo_chain.h).
#pragma once

#include <cstdint>

#include "apps/memo/memo_chain.h"
#include "apps/memo/memo_limits.h"

struct fld_descriptor;
struct rec_file_block;
struct win_record;

// The editing and display state of the memo in hand.
struct memo_view_state {
    win_record* window;       // the memo's window (none: the screen)
    uint8_t colour;           // attribute of the text
    int column;               // window-relative column of the first character
    int row;                  // window-relative row of the first line
    win_record* scroll_bar;   // none while no bar is open
    int width;                // w
    int page_lines;           // P
    int mark_row;             // row of the scroll mark, from 1
    int length;               // T
    int first_line;           // the page's first line, kept across help calls
};
extern memo_view_state memo_view;
extern uint32_t memo_block_marker;

// Once: the string, keyboard, engine, library and video start-ups.
void memo_init();

// Shows the first lines of the memo at column, rows row to row + n - 1 of
// the window; returns n (0 for a picture that is not a memo picture).
// Colour 0: AV; 255: colour value 0; others as given.
int memo_display(int column, int row, uint8_t colour, int record_length,
                 const fld_descriptor* field, rec_file_block* block, win_record* window);

// Loads the memo, lets the user edit it and stores it unless the editor
// was left with Esc; fld_exit_key then holds the key that ended the editor
// and fld_went_back tells whether it was Ctrl+PgUp. The owning record is
// the caller's to write.
void memo_edit(int column, int row, uint8_t colour, int record_length, fld_descriptor* field,
               char* record, win_record* window, win_record* help, rec_file_block* block,
               int32_t record_number);

// The editor over a text of length characters in lines of width, shown
// page_chars / width lines at a time at the screen column and row; the
// cursor column and row (on the page) are in and out. Returns the key that
// ended it (also left in fld_exit_key).
uint8_t memo_editor(int screen_column, int screen_row, int width, int page_chars, int length,
                    int* cursor_column, int* cursor_row, win_record* window, char* text);

// Draws the page lines from first_line in the view's colour, then the mark.
void memo_draw_page(int first_line, const char* text);
// Moves the scroll mark for the page's first line (when the bar is open).
void memo_draw_mark(int first_line);
