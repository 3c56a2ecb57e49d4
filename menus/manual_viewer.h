// The on-line manual viewer: one manual per program, opened at start-up,
// loaded (and checked whole) the first time it is shown, read page by page
// in a text window with a status window below it. The overview (F8), the
// index (F9), the cross references of a page (F7) and printing (Ctrl-P)
// are in menus/manual_views.h.
//
// The manual file is opened read-only and never written. Every count,
// offset, chapter page and page number in it is checked when it is loaded;
// a manual that fails any check is "not available", as one that is not
// found.
//
// A program with a manual (the data-entry program opens "KINREC.MAN"):
//   man_init();                 once at start-up, after the library's start-up
//   man_open("KINREC.MAN");     state 2 when found (along the search list),
//                               3 when not; nothing is read yet
// The context help then offers "F1-Online Manual" while man_state is 1 or
// 2 and calls man_view through man_view_hook; the first view loads and
// checks the file (state 1, or 3 when it does not hold together). At the
// end of the program man_exit runs by itself.
#pragma once

#include <cstdint>
#include <string>

#include "base/windows.h"
#include "forms/context_help.h"
#include "menus/manual_file.h"
#include "menus/manual_layout.h"

// States of the manual (the state word man_state of forms/context_help.h).
enum : int16_t { MAN_NONE = 0, MAN_LOADED = 1, MAN_OPENED = 2, MAN_FAILED = 3 };

// Attributes of the viewer.
constexpr uint8_t MAN_WINDOW_ATTRIBUTE = 31;
constexpr uint8_t MAN_STATUS_ATTRIBUTE = 30;
constexpr uint8_t MAN_KEY_LINE_ATTRIBUTE = 28;

// The viewer's state (one manual per program).
struct man_viewer_record {
    int16_t handle = -1;
    std::string file_name;
    man_file manual;                 // the checked image, in state 1
    man_screen_table overview_pages;
    man_screen_table index_pages;
    int page = 1;                    // the current page, kept between uses
    int top_line = 1;                // first line shown
    int overview_page = 1, overview_line = 1;
    int index_page = 1, index_entry = 0, index_ref = 0;
    // Of the shown page: where each line starts (0 past its last line),
    // the attribute in force at its start, and its cross references.
    uint32_t line_offsets[MAN_PAGE_LINES + 1] = {};
    uint8_t line_attributes[MAN_PAGE_LINES + 1] = {};
    int line_count = 0;
    std::string cross_references;
    bool running = false;
    win_record* text_window = nullptr;
    win_record* status_window = nullptr;
};
extern man_viewer_record man_viewer;

// What a runtime's manual differs in, chosen once per process at start-up:
// the cross-reference picker's topics cut to xref_topic_max characters (0:
// not cut) before their letter is put in front, and the text with which
// the print dialog's device prompt refuses CON.
struct man_rules {
    size_t xref_topic_max;
    const char* con_refused;
};
extern const man_rules man_standard_rules;
extern const man_rules* man_rules_in_use;

// Module start-up, once: installs man_view as the on-line manual hook and
// man_exit to run at program end.
void man_init();
// By state: loaded, it is freed and the file opened again; opened, it is
// loaded; otherwise the file is looked for along the search list (then as
// given) and opened read-only.
void man_open(const char* name);
// True in states 1 and 2: the context help offers the manual.
bool man_available();
// The on-line manual hook: the viewer.
void man_view();
// At program end: frees the manual and closes its file.
void man_exit();

// The text window's rows and columns: (screen rows - 5) by (screen columns - 2).
int man_window_rows();
int man_window_columns();

// Shows the page from the line (from 1) in the text window.
void man_show_page(int page, int top_line);
// The status line: chapter, page and the more-text marks.
std::string man_status_text(int page, bool above, bool below, int width);
void man_status_line(int page, bool above, bool below);
// The key line of the status window.
void man_key_line();
// Writes one coded line cut (or filled with blanks) to the width, at
// (column, row) of the window (printing has its own writer: manual_print.h).
void man_put_line(const std::string& coded, uint8_t attribute, int column, int row, win_record* window);
// The attribute in force after a coded line written in the attribute.
uint8_t man_attribute_after(const std::string& coded, uint8_t attribute);
// A coded text cut to width visible cells, then filled with blanks to it.
std::string man_fit(const std::string& coded, int width);

// The print dialog's checks: a number from 1 to pages (chapters).
bool man_check_page(const char* text);
bool man_check_chapter(const char* text);
