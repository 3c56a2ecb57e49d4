// The parts of a source that every kind storing windows shares: the checks
// of a line's values, and a stored window record (the screen-file window
// format) built from its body lines and printed back.
//
//   at X Y                 screen column and row of its first cell
//   size W H               width 1-80, height 1-50; before any text
//   fill AA                attribute of its blank cells; before any text
//   border-attr AA         attribute of border and title (default: the fill)
//   shadow AA | none
//   border single | double | none | "8 characters"
//   title POSITION "text"  position 0-11, at most 40 characters
//   text COLUMN ROW AA "text"
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/screen_format.h"
#include "base/windows.h"
#include "tools/qkfile/source_text.h"

// Checks of one line's values; each failure sets "LINE: message" and
// returns false.
class qkf_checker {
public:
    explicit qkf_checker(std::string* error) : error_(error) {}

    bool fail(const src_line& line, const std::string& message);
    bool fail_at(int line_number, const std::string& message);
    bool expect_count(const src_line& line, size_t count, const char* form);
    // Two hexadecimal digits, not 00 (which means "keep what is there").
    bool attribute(const src_line& line, size_t at, uint8_t* value, const char* what);
    bool decimal(const src_line& line, size_t at, long low, long high, long* value, const char* what);
    // A text the programs read as coded text: no 00h (ends it) or FFh (starts a code).
    bool storable_text(const src_line& line, const std::string& text);
    // A string in double quotes at the place.
    bool quoted(const src_line& line, size_t at, const char* what);

private:
    std::string* error_;
};

// A stored window being built: its record and its own cells.
struct qkf_window {
    win_record record{};
    std::vector<uint8_t> cells;
    bool sized = false;
    bool filled = false;
};

std::unique_ptr<qkf_window> qkf_new_window(uint8_t id);
// One line of a window's body (not its "end").
bool qkf_window_line(qkf_checker* check, const src_line& line, qkf_window* w);
// At the window's "end": its cells made and pointed to by the record.
bool qkf_finish_window(qkf_checker* check, const src_line& line, qkf_window* w);

// The window's source: "OPENING ID", its body indented two blanks more than
// indent, "end". Every field is written, and the texts as the writer stores
// them (a run per attribute, split after six blanks).
void qkf_dump_window(const scr_window_def& def, const std::string& opening, const std::string& indent,
                     std::string* out);
