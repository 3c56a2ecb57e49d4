// Text services. Texts are NUL-ended character strings (code page 437);
// an operation that makes a text writes it into the caller's destination
// (256 bytes unless stated) and returns it. Positions count from 0.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/charset.h"

// Longest text a work area holds (256 bytes with the NUL).
constexpr int STR_MAX = 255;

// Default callbacks for the prompt dialogs.
int str_accept_any(const char* text);          // always 1
void str_no_help();                            // nothing
int str_check_yes_no(const char* text);        // 1 when it starts with 'Y' or 'N'

// The field editor's exit keys (extended key codes that end an edit). The
// field editor seeds it; the string module's start-up adds Ctrl+Enter (10),
// Tab (9) and Shift+Tab (143); programs may add their own.
extern char_set fld_exit_keys;

// Once: starts the keyboard module and adds 10, 9 and 143 to fld_exit_keys.
void str_init();

char* str_fill(char* dst, uint16_t count, char c);
char* str_complement(char* dst, const char* src);
char* str_remove_blanks(char* dst, const char* src);  // dst may be src
char* str_trim_right(char* dst, const char* src);     // dst may be src
char* str_trim_left(char* dst, const char* src);      // dst may be src
// Pads to width: src then blanks with left_justify set, else blanks then
// src. A src of width characters or more is copied unchanged.
char* str_pad(char* dst, const char* src, int width, int left_justify);
// Centres src in width; an odd blank goes to the left side.
char* str_centre(char* dst, const char* src, int width);
int str_is_blank(const char* text);
int str_has_no_blank(const char* text);
// Inserts c before the first non-blank character (the text grows by one).
char* str_shift_in(char c, char* text);
// count characters of src from start (fewer at the end; empty past it).
char* str_copy_part(char* dst, const char* src, int start, int count);
// The texts joined in order (up to a null pointer), at most 255 characters.
char* str_concat_list(char* dst, std::initializer_list<const char*> texts);
// Removes count characters at position (fewer at the end).
char* str_delete(char* text, int position, int count);
// Inserts sub at position (past the end: appends).
char* str_insert(const char* sub, char* text, int position);
int str_find(const char* sub, const char* text);   // position or -1
int str_find_char(char c, const char* text);       // position or -1
char* str_of_char(char* dst, char c);
char* str_append_char(char* text, char c);
// A length-prefixed string turned in place into a NUL-ended text.
char* str_from_counted(char* buffer);
// Characters of src from offset until its end or count of them (0: to the
// end); an offset at or past the end gives an empty text.
char* str_copy_from(char* dst, const char* src, int offset, int count);

// Byte-wise comparisons.
int str_greater(const char* a, const char* b);
int str_less(const char* a, const char* b);
int str_not_less(const char* a, const char* b);
int str_not_greater(const char* a, const char* b);
int str_differs(const char* a, const char* b);
