// The memo text as the word-wrapping editor changes it: lines of exactly
// width characters with no line ends, padded with blanks, positions
// counted from 1 to the text length. One key at a time; the editor around
// it reads the keys, draws the page and keeps the cursor on it.
#pragma once

#include <cstdint>

struct memo_text {
    char* text;      // length characters
    int width;       // w: characters of a line
    int page_lines;  // P: lines shown at once
    int length;      // T: a whole number of lines
    int position;    // cursor, 1 to length
    int first_line;  // first line of the page, from 1
};

// What a key did.
enum : int {
    MEMO_KEY_IGNORED = 0,
    MEMO_KEY_MOVED = 1,    // the cursor moved, the text is unchanged
    MEMO_KEY_CHANGED = 2,  // the text changed: redraw the page
    MEMO_KEY_ECHO = 3,     // one character replaced at the old position
};

int memo_line_of(const memo_text& t, int position);
int memo_column_of(const memo_text& t, int position);
int memo_line_count(const memo_text& t);

// Applies an editing key (a plain character when extended is false, else
// an extended key code). Keys that end the editor and Ins are the
// editor's; here they are ignored.
int memo_apply_key(memo_text* t, uint8_t key, bool extended, bool insert_mode);

// Moves the page one line towards the cursor when the cursor left it;
// true when it moved.
bool memo_follow_cursor(memo_text* t);

// The row of the scroll mark for the page's first line.
int memo_mark_row(int first_line, int page_lines, int length, int width);

// Word characters: digits, letters and the codes 128 to 167.
bool memo_is_word_char(uint8_t c);
